#pragma once
// Opening a URL with the system's handler. On a desktop the handler program
// ("xdg-open") is started directly with the URL as its one argument, never
// through a shell; without a window system nothing is started and the URL is
// recorded instead, so that tests and servers can see what was asked. Whether
// a URL can be opened is the desktop's answer for its scheme ("xdg-mime query
// default x-scheme-handler/<scheme>"), or without a window system the scripted
// schemes' (the question is recorded then). A handler that ends in failure (the
// desktop names a browser that is not there, or one that cannot start) leaves
// its URL among the failed ones, for the caller to tell the user.

#include <string>
#include <vector>

namespace uikit
{
class URLOpener
{
public:
    // False for an empty URL, one that the handler would read as an option
    // (a leading '-'), or when the handler could not be started.
    static bool Open(const std::string& url, bool hasWindowSystem);
    // The URLs recorded without a window system, oldest first.
    static std::vector<std::string> GetRecordedURLs();
    static void ClearRecordedURLs();
    // The program started for a URL; "xdg-open" unless a test changed it (empty restores it).
    static void SetHandlerProgram(const std::string& program);
    // Whether a handler started for the URL has ended in failure since the last call for it
    // (which forgets it). Any thread.
    static bool TakeFailure(const std::string& url);

    // False for a URL without a well-formed scheme.
    static bool CanOpen(const std::string& url, bool hasWindowSystem);
    // The scheme of "scheme:..." when it is well formed (a letter, then letters, digits, '+', '-', '.').
    static bool SchemeOf(const std::string& url, std::string& scheme);
    static std::vector<std::string> GetRecordedQueries();
    // The schemes that have a handler without a window system; clears the recorded questions.
    static void SetScriptedSchemes(const std::vector<std::string>& schemes);
};
}  // namespace uikit
