#pragma once
// What the sharing controller tells the library side: the player closed the
// dialog without sharing; the player pressed share (the dialog has left the
// screen, the requests are under way); every chosen network has answered.

#include <vector>

#include "Client/social/Social.h"

namespace svc {

class SharingViewControllerDelegate
{
public:
    virtual ~SharingViewControllerDelegate() = default;
    virtual void sharingViewDidClose() = 0;
    virtual void sharingViewStartSharing() = 0;
    // One response per network.
    virtual void sharingViewDidShare(const std::vector<Social::SharingResponse>& responses) = 0;
};

}
