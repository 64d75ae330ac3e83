#pragma once
// One exchange of a web view's load: a request for a URL answered by the page, a redirect (the
// status and where it points) or a failure's description. The fetcher follows no redirect itself:
// the web view asks its delegate before each hop. The installed fetcher is libcurl's (http, https
// and file URLs for the first hop, http and https after a redirect; server certificates checked;
// no credentials, cookies or authentication sent; the body budget and the time-outs below);
// tests may install another. Fetch runs on a worker thread.

#include <atomic>
#include <cstdint>
#include <string>

namespace webpage
{
struct PageRequest
{
    std::string url;
    // "GET" or "POST".
    std::string method = "GET";
    std::string body;
    std::string contentType;
};

struct PageResponse
{
    // False: the exchange failed; error says why.
    bool ok = false;
    std::string error;
    // HTTP status (0 for file URLs); a redirect has its Location in location.
    int status = 0;
    std::string location;
    std::string body;
};

class PageFetcher
{
public:
    virtual ~PageFetcher() = default;
    // firstHop: the URL came from the caller, not from a server's redirect. A set cancelled flag
    // ends the exchange early.
    virtual PageResponse Fetch(const PageRequest& request, bool firstHop, const std::atomic<bool>& cancelled) = 0;
};

// The installed fetcher; null puts libcurl's back. Not owned: it must outlive its loads.
void SetPageFetcher(PageFetcher* fetcher);
PageFetcher& GetPageFetcher();

// The largest page body a load takes; past it the load fails. 0 restores the default.
constexpr uint64_t kDefaultPageBodyLimit = 16ull << 20;
void SetPageBodyLimit(uint64_t bytes);
uint64_t GetPageBodyLimit();
// Seconds a connection may take to open, and a transfer may go without a byte (30 by default).
void SetPageTimeout(double seconds);
// A file of extra trusted authorities (PEM) for https; empty uses the system's only.
void SetPageCertificateAuthorityFile(const std::string& path);
}  // namespace webpage
