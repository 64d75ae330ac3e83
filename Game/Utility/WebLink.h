#pragma once
// WebLink: opening a web page through the system's URL opener. Only http and https addresses are
// passed on; any other scheme (or none) is refused with a log line, since a link may come from
// outside the game and another scheme would start whatever handles it.
#include <string>

#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/String.h"

namespace Game
{
class WebLink final : public managed::Object
{
    MANAGED_CLASS(WebLink, managed::Object)
public:
    // The scene's holder of the notice that says a page cannot be opened here: its child kNoticeChild
    // (inactive until needed) is the notice.
    static constexpr const char* kPageNoticeName = "PageNotice";
    static constexpr const char* kNoticeChild = "Notice";
    static constexpr float kFailureWatchSeconds = 10.0f;

    // True when the address was handed to the opener. When the system has no program that opens
    // web pages (a headless run, a desktop without a handler), or the one it names ends in failure
    // within kFailureWatchSeconds (no browser there, or one that cannot start), the scene's page
    // notice says so.
    static bool Open(managed::Ref<managed::String> url);
    static bool IsWebAddress(const managed::Ref<managed::String>& url);

private:
    // Whether a program of the system answers to the address's scheme.
    static bool SystemOpensPages(const std::string& url);
    static void ShowPageNotice();
    // Every frame, in real time, until the handler of the address failed (the notice then) or the
    // watch is over.
    static managed::IEnumerator WatchForFailure(std::string url);
};
}  // namespace Game
