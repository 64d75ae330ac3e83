#pragma once
// One libcurl transfer as the page layer makes them, for a whole answer
// (PageFetcher.h) and for one that comes piece by piece (ProgressiveFetch.h):
// the origin's check is its gate (FetchOrigin.h), and libcurl gets the address
// the check passed (a local file by the path that was checked), without a user
// name and password, with only the schemes of that address, no redirect
// followed and the limits of time. libcurl's global set-up runs once for the
// program. The caller sets what receives the answer and runs the transfer.

#include <string>

#include "Platform/WebPage/FetchOrigin.h"

typedef void CURL;

namespace webpage
{
// Seconds; 0 for none.
struct TransferLimits
{
    long totalSeconds = 0;
    long connectSeconds = 0;
    // A transfer that moves no byte for this long fails.
    long stallSeconds = 0;
};

class PageTransfer
{
public:
    PageTransfer(const std::string& url, const FetchOrigin& origin, const TransferLimits& limits);
    ~PageTransfer();
    PageTransfer(const PageTransfer&) = delete;
    PageTransfer& operator=(const PageTransfer&) = delete;

    // Why the origin's check refused the address; empty when it passed.
    const std::string& GetRefusal() const { return m_Refusal; }
    // Null when refused, or when libcurl made no handle.
    CURL* GetHandle() const { return m_Handle; }
    // What libcurl opens.
    const std::string& GetURL() const { return m_URL; }

private:
    std::string m_Refusal;
    std::string m_URL;
    CURL* m_Handle = nullptr;
};
}  // namespace webpage
