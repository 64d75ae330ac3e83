#pragma once
// The channel page of the video channel's tests, served on 127.0.0.1 at
// frontUrl(). Once a web view has loaded it and the native bridge is in the
// page, poll() sends "Tamber.Platform.Channel.ready" and then the commands
// the test queued with onLoad, as a real page's script would; later commands
// go with send*. Every message is recorded with the origin of the page it
// came from; apiCalls() gives the calls of "Tamber.Front.Channel.API.*" the
// native side ran in the page, in order. Main thread.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace webpage {
class PageView;
}

namespace testsupport {

class ChannelTestPage
{
public:
    static const char* const CommandPrefix;  // "Tamber.Platform.Channel."

    struct Message
    {
        std::string origin;
        std::string text;
    };

    // While it exists the web views' pages count as running their scripts (it plays them).
    ChannelTestPage();
    ~ChannelTestPage();
    ChannelTestPage(const ChannelTestPage&) = delete;
    ChannelTestPage& operator=(const ChannelTestPage&) = delete;

    // The address to configure as "channel.front_url".
    std::string frontUrl() const;
    size_t frontRequestCount() const;
    // The raw query of the latest request for the page; empty before the first.
    std::string lastFrontQuery() const;

    // Messages sent after ready on every later load (full texts, e.g. from command()).
    void onLoad(const std::vector<std::string>& messages) { m_onLoad = messages; }
    // A page that never sends ready (its script stalled).
    void setSendsReady(bool sendsReady) { m_sendsReady = sendsReady; }

    // Looks for a newly loaded page and runs its load script; true when it did.
    bool poll();
    // The web view showing the page; null when none does.
    webpage::PageView* view() const;

    // The three forms of a command: "name", "name(\"text\")", "name(json)";
    // the name without the prefix.
    static std::string command(const std::string& name);
    static std::string textCommand(const std::string& name, const std::string& text);
    static std::string jsonCommand(const std::string& name, const std::string& json);
    // From the loaded page; false when none is loaded.
    bool send(const std::string& message);

    const std::vector<Message>& messages() const { return m_messages; }
    // "name(arguments)", the "Tamber.Front.Channel.API." prefix taken off.
    const std::vector<std::string>& apiCalls();
    size_t countCallsStartingWith(const std::string& prefix);

private:
    size_t bridgeCount(const webpage::PageView& view) const;
    void harvestCalls();

    LoopbackServer m_server;
    std::vector<std::string> m_onLoad;
    bool m_sendsReady = true;
    // Per view: bridges seen, scripts read.
    std::map<const webpage::PageView*, size_t> m_bridges;
    std::map<const webpage::PageView*, size_t> m_scriptsRead;
    std::vector<Message> m_messages;
    std::vector<std::string> m_calls;
};

}
