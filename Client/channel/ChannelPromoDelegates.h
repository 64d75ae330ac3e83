#pragma once
// How the promotion overlay reports: its view to its controller
// (ChannelPromoViewDelegate), the controller to the overlay's owner
// (ChannelPromoViewControllerDelegate). Main thread.

#include <string>

namespace channel {

class ChannelPromoViewDelegate
{
public:
    virtual ~ChannelPromoViewDelegate() = default;
    virtual void promoViewDidShown(const std::string& name) = 0;
    virtual void promoViewClicked(const std::string& name) = 0;
    virtual void promoViewDidClose() = 0;
    virtual void sentPromoLogEvent(const std::string& name, const std::string& action) = 0;
};

class ChannelPromoViewControllerDelegate
{
public:
    virtual ~ChannelPromoViewControllerDelegate() = default;
    virtual void promoViewDidShown(const std::string& name) = 0;
    virtual void promoViewClicked(const std::string& name) = 0;
    virtual void promoViewDidClose() = 0;
    virtual void sentPromoLogEvent(const std::string& name, const std::string& action) = 0;
};

}
