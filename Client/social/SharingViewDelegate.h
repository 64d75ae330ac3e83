#pragma once
// What the sharing dialog tells its owner: closed without sharing, sharing
// started (the requests go out next), and every chosen network's answer.

#include <vector>

#include "Client/social/SocialServiceResponse.h"

namespace svc {

class SharingView;

class SharingViewDelegate
{
public:
    virtual ~SharingViewDelegate() = default;
    virtual void sharingViewDidClose(SharingView& view) = 0;
    virtual void sharingViewStartSharing(SharingView& view) = 0;
    // One answer per network, in the order they came.
    virtual void sharingViewDidShare(SharingView& view, const std::vector<SocialServiceResponsePtr>& responses) = 0;
};

}
