/*
 * Plays the part of a web page's script in tests. A loopback server delivers an empty front page,
 * poll notices when the bridge has been put into it and sends the opening messages, and send
 * passes commands to the native side as js-call navigations. In the other direction, the scripts
 * evaluated in the views are scanned for API calls, which are kept in order of discovery.
 */
#include "TestSupport/ChannelPage/ChannelTestPage.h"

#include <algorithm>

#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/URLText.h"

namespace testsupport {

namespace {

const char* const kFrontPath = "/front";
const char* const kApiPrefix = "Tamber.Front.Channel.API.";
// What the native side wraps each page call in.
const char* const kAsyncTail = "}; setTimeout(webViewAsyncExecute";
// The bridge the web view puts into every page it trusts.
const char* const kBridgeMarker = "function callNativeFunction(";

std::string percentEncoded(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type keeps bytes from 0x80 up positive, so the shift gives a valid index. A
    // quote (0x22) becomes %22, and UTF-8 text is encoded byte by byte.
    for (unsigned char c : text)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
        {
            encoded += static_cast<char>(c);
        }
        else
        {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

// Only compares addresses, so it can be asked about a view that has already been destroyed.
bool isLive(const webpage::PageView* view)
{
    const std::vector<webpage::PageView*>& views = webpage::PageView::GetAllPageViews();
    return std::find(views.begin(), views.end(), view) != views.end();
}

}

const char* const ChannelTestPage::CommandPrefix = "Tamber.Platform.Channel.";

ChannelTestPage::ChannelTestPage()
{
    // The page's script is this object's.
    webpage::PageView::SetScriptsPlayed(true);
    m_server.route("GET", kFrontPath,
                   {LoopbackReply::text(200, "<html><head><title>Channel</title></head><body></body></html>")});
}

// The setting is static, so it is switched off here to keep it from outlasting the page.
ChannelTestPage::~ChannelTestPage() { webpage::PageView::SetScriptsPlayed(false); }

std::string ChannelTestPage::frontUrl() const
{
    return m_server.url(kFrontPath);
}

size_t ChannelTestPage::frontRequestCount() const
{
    return m_server.requestCount(kFrontPath);
}

std::string ChannelTestPage::lastFrontQuery() const
{
    const std::vector<RecordedRequest> requests = m_server.requests();
    // Walks backwards so that the latest front request wins; the result is empty when there was
    // none.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        if (it->path == kFrontPath)
            return it->query;
    return std::string();
}

std::string ChannelTestPage::command(const std::string& name)
{
    return CommandPrefix + name;
}

std::string ChannelTestPage::textCommand(const std::string& name, const std::string& text)
{
    // The text goes between the quotes unchanged, so quotes and backslashes in it must arrive
    // already escaped.
    return CommandPrefix + name + "(\"" + text + "\")";
}

std::string ChannelTestPage::jsonCommand(const std::string& name, const std::string& json)
{
    return CommandPrefix + name + "(" + json + ")";
}

size_t ChannelTestPage::bridgeCount(const webpage::PageView& view) const
{
    // Only the beginning of the URL is compared, so a front page with a query string still
    // matches. Any other page counts as having no bridge.
    if (view.GetDocumentURL().compare(0, frontUrl().size(), frontUrl()) != 0)
        return 0;
    const std::vector<std::string>& scripts = view.GetEvaluatedScripts();
    return static_cast<size_t>(std::count_if(scripts.begin(), scripts.end(), [](const std::string& script) {
        return script.find(kBridgeMarker) != std::string::npos;
    }));
}

webpage::PageView* ChannelTestPage::view() const
{
    const std::vector<webpage::PageView*>& views = webpage::PageView::GetAllPageViews();
    // Searches from the end of the list, so the last bridged view is chosen when there are
    // several.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (bridgeCount(**it) > 0)
            return *it;
    return nullptr;
}

// Handles at most one newly bridged page per call and returns true for it; further pages wait for
// the next call.
bool ChannelTestPage::poll()
{
    harvestCalls();
    for (webpage::PageView* page : webpage::PageView::GetAllPageViews())
    {
        const size_t bridges = bridgeCount(*page);
        // A view not met before starts at 0, so its first bridge already counts as a load.
        size_t& seen = m_bridges[page];
        // A smaller count is a new view at a dead one's address.
        if (bridges < seen)
            seen = 0;
        if (bridges == seen)
            continue;
        // Stored before anything is sent, so the same bridge does not trigger the opening messages
        // again.
        seen = bridges;
        if (m_sendsReady)
            send(command("ready"));
        for (const std::string& message : m_onLoad)
            send(message);
        return true;
    }
    return false;
}

bool ChannelTestPage::send(const std::string& message)
{
    webpage::PageView* page = view();
    if (page == nullptr)
        return false;
    // The message is logged with the page's origin before navigating, so the record reflects the
    // URL at the time of sending.
    m_messages.push_back(Message{webpage::OriginOf(page->GetDocumentURL()), message});
    // Encoding keeps quotes, brackets and spaces in the message from disturbing the URL.
    page->Navigate("js-call:" + percentEncoded(message), webpage::kNavigationTypeOther);
    return true;
}

void ChannelTestPage::harvestCalls()
{
    // Positions kept for destroyed views are dropped first, since a later view may be given the
    // same address. Erasing returns the next iterator, so the loop advances only in the other
    // case.
    for (auto it = m_scriptsRead.begin(); it != m_scriptsRead.end();)
        it = isLive(it->first) ? std::next(it) : m_scriptsRead.erase(it);
    for (webpage::PageView* page : webpage::PageView::GetAllPageViews())
    {
        const std::vector<std::string>& scripts = page->GetEvaluatedScripts();
        size_t& read = m_scriptsRead[page];
        // Reading resumes where the last harvest stopped, so no script is taken twice. The min
        // pulls the position back if the list has become shorter.
        for (read = std::min(read, scripts.size()); read < scripts.size(); ++read)
        {
            const std::string& script = scripts[read];
            const size_t start = script.find(kApiPrefix);
            if (start == std::string::npos)
                continue;
            const size_t from = start + std::string(kApiPrefix).size();
            // Searching from the end finds the wrapper's own tail even if an argument contains the
            // same text. A script holding the prefix, then show(1), then the tail yields
            // "show(1)"; without a tail, the rest of the script is kept.
            const size_t tail = script.rfind(kAsyncTail);
            m_calls.push_back(script.substr(from, tail == std::string::npos || tail < from ? std::string::npos
                                                                                            : tail - from));
        }
    }
}

const std::vector<std::string>& ChannelTestPage::apiCalls()
{
    // Harvesting on demand brings the list up to date even if poll has not run.
    harvestCalls();
    return m_calls;
}

size_t ChannelTestPage::countCallsStartingWith(const std::string& prefix)
{
    harvestCalls();
    return static_cast<size_t>(std::count_if(m_calls.begin(), m_calls.end(), [&prefix](const std::string& call) {
        // A call shorter than the prefix compares unequal, and an empty prefix matches every call.
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

}
