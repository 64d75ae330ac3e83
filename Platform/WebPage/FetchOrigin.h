#pragma once
// Who asks for a fetch, and what it may reach. The program itself (a view's
// own load of a URL or of HTML it was given) may name any http, https or file
// URL. A page asks by its document's URL: a page from the web, or from HTML
// without a file for its base (about:blank), never reaches a local file by
// any road (its scripts, links, forms, frames, redirects, style sheets,
// pictures); a page the program loaded from a local file reads only files
// below its own folder. A local file is checked as it is opened
// (LocalFilePath.h: its dots removed, then its links resolved), and the
// fetch opens the path that was checked. Every transfer of the page layer has
// this check as its gate (PageTransfer.h), and the views ask it before they
// offer a page's navigation to their delegate, so that a refused one never
// starts.

#include <string>

namespace webpage
{
struct FetchOrigin
{
    static FetchOrigin Program() { return FetchOrigin{true, std::string(), false}; }
    static FetchOrigin Page(const std::string& documentURL) { return FetchOrigin{false, documentURL, false}; }
    // The program fetching an address that a server's answer named (an ad's video): it reaches what
    // a page from the web may.
    static FetchOrigin Web() { return FetchOrigin{false, std::string(), true}; }

    bool program = false;
    std::string documentURL;
    bool web = false;
};

// Empty when the origin may fetch the URL; otherwise why not, for the log.
std::string FetchRefusal(const std::string& url, const FetchOrigin& origin);
// The same, with the address a fetch opens when it may: a local file's URL made of the path that was
// checked, any other URL as it is.
std::string FetchRefusal(const std::string& url, const FetchOrigin& origin, std::string& checkedURL);
// The same as a yes.
inline bool MayFetch(const std::string& url, const FetchOrigin& origin) { return FetchRefusal(url, origin).empty(); }
// A page's navigation to a local file it may not read: true, and logged. Other schemes are the
// view's and its delegate's to answer (the bridges' own).
bool RefusesNavigation(const std::string& url, const FetchOrigin& origin);
// Why a redirect from the page at from to next is refused, logged; empty when it may be followed.
std::string RedirectRefusal(const std::string& next, const std::string& from);
}  // namespace webpage
