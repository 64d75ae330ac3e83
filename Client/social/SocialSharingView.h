#pragma once
// Shows the sharing dialog over the running game for one sharing request and
// reports how it ended: sharing started, and sharing finished with one
// response per network (each CANCELLED, in the manager's order, when the
// player closed the dialog). The dialog shows as soon as the object is made,
// over the top view controller; destroying the object takes it away at once,
// and nothing is reported after that. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "Client/social/Social.h"

namespace svc {

class SocialSharingViewImpl;

class SocialSharingView
{
public:
    using StartedCallback = std::function<void()>;
    using FinishedCallback = std::function<void(const std::vector<Social::SharingResponse>&)>;

    // The rectangle in screen pixels.
    SocialSharingView(int x, int y, int width, int height, const Social::SharingRequest& request);
    virtual ~SocialSharingView();
    SocialSharingView(const SocialSharingView&) = delete;
    SocialSharingView& operator=(const SocialSharingView&) = delete;

    // Either may be empty; an empty one is skipped when its moment comes.
    void setCallbacks(StartedCallback started, FinishedCallback finished);

    // The controller and dialog on screen, for tests and the presenter.
    SocialSharingViewImpl& impl() { return *m_impl; }

private:
    std::unique_ptr<SocialSharingViewImpl> m_impl;
};

}
