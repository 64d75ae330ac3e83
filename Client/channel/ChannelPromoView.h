#pragma once
// The promotion overlay of one video, as the channel core holds it: made
// from the "mainView" element (its frame), put over the top-most view
// controller's view, fed one element at a time. It reports which element
// showed, which was tapped (also logged as a promotion event) and when it
// closed. Destroying it takes it off the screen. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "Client/channel/VideoInfo.h"

namespace channel {

class ChannelPromoViewController;
class ChannelPromoViewImpl;

class ChannelPromoView
{
public:
    using Callback = std::function<void()>;
    using NameCallback = std::function<void(const std::string& name)>;

    ChannelPromoView(const PromoViewParams& container, const Callback& onCreated, const NameCallback& onShown,
                     const NameCallback& onClicked, const Callback& onClosed, const std::string& videoId,
                     const std::string& videoName, const std::string& groupId);
    virtual ~ChannelPromoView();
    ChannelPromoView(const ChannelPromoView&) = delete;
    ChannelPromoView& operator=(const ChannelPromoView&) = delete;

    virtual void addPromoElement(const PromoViewParams& element);
    ChannelPromoViewController* getController() const;

private:
    std::unique_ptr<ChannelPromoViewImpl> m_impl;
};

}
