#pragma once
// What the channel's web view reports of its page.

#include <cstdint>
#include <string>

namespace channel {

class ChannelWebViewListener
{
public:
    virtual ~ChannelWebViewListener() = default;
    // The title is the page's document title; empty for a failed load.
    virtual void onPageLoaded(bool ok, const std::string& title) = 0;
    // 0 blocks the link, 2 opens it outside the application, anything else loads it.
    virtual int32_t shouldLoadUrl(const std::string& url) = 0;
    // The percent-decoded text the page sent.
    virtual void onJavaScriptCall(const std::string& message) = 0;
};

}
