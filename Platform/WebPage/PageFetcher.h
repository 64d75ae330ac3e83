#pragma once
// Fetches one page through libcurl: http and https (certificates checked) and
// file URLs, as far as the origin that asks may reach them (FetchOrigin.h;
// a refusal is logged; a local file is read by the path the check resolved);
// other schemes are refused. Redirects are not followed here: they
// come back as the answer, so the page view can offer each hop to its
// delegate. A body beyond the budget, a server that does not answer in time or
// a file that cannot be read fails with the URL error code a browser gives.
// A user name and password written in the URL are never sent.

#include <cstddef>
#include <string>

#include "Platform/WebPage/FetchOrigin.h"

namespace webpage
{
struct FetchResult
{
    bool ok = false;
    // The URL error code when not ok.
    int errorCode = 0;
    std::string errorText;
    long status = 0;
    // The Location of a 3xx answer; empty otherwise.
    std::string redirect;
    std::string body;
};

struct FetchLimits
{
    size_t maxBodyBytes = 8u << 20;
    long timeoutSeconds = 30;
};

void SetFetchLimits(const FetchLimits& limits);
FetchLimits GetFetchLimits();

FetchResult FetchPage(const std::string& url, const FetchOrigin& origin);
// The same with a budget of its own (a page's image or style sheet).
FetchResult FetchPage(const std::string& url, const FetchOrigin& origin, size_t maxBodyBytes);

// What answers FetchPage in place of libcurl (tests and fuzzing), after the origin's check; null
// puts libcurl back.
typedef FetchResult (*PageSource)(const std::string& url);
void SetPageSource(PageSource source);

// The URL without its user name and password; the URL itself when libcurl cannot parse it.
std::string RemoveURLCredentials(const std::string& url);
}  // namespace webpage
