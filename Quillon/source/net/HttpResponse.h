#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace net {

// What one exchange brought back; copyable.
struct HttpResponse
{
    int32_t statusCode = 0;            // of the last response; 0 when the exchange failed
    std::string body;                  // empty when a write callback took the bytes
    std::string url;                   // the final URL, after redirects
    std::vector<std::string> headers;  // "Name: value", in arrival order, without the status line
    // Stored cookies that apply to the final URL: domain, "TRUE", path, "TRUE" or
    // "FALSE" for secure, expiry in seconds since 1970 (empty for a session
    // cookie), name, value; joined by tabs.
    std::vector<std::string> cookies;
};

}
