#pragma once
// What the channel core reports to its owner, and the state it asks it to
// keep ("channel.data").

#include <cstdint>
#include <string>

namespace channel {

class ChannelListener
{
public:
    virtual ~ChannelListener() = default;
    virtual void onChannelFailed() = 0;
    virtual void onChannelOpened() = 0;
    virtual void onShowCredits() = 0;
    virtual void onChannelClosed() = 0;
    virtual void onChannelCancelled() = 0;
    virtual void onChannelRedirected() = 0;
    virtual void onNewContentCount(int32_t count) = 0;
    virtual std::string loadState() = 0;
    virtual void saveState(const std::string& state) = 0;
};

}
