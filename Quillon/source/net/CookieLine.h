#pragma once
// The response's cookie lines from the lines of the cookie store. The store
// lists every cookie it holds as seven tab-separated fields (domain, with
// "#HttpOnly_" before it for an HTTP-only cookie and a leading dot when it also
// matches subdomains; "TRUE" when it matches subdomains; path; secure flag;
// expiry in seconds, 0 for a session cookie; name; value). A response carries
// only those that a request to its URL would send back.

#include <cstdint>
#include <string>

namespace net {

struct CookieTarget
{
    std::string host;  // lower case
    std::string path;  // "/" at the least, no query
    bool secure = false;
};

// False for a URL that cannot be read.
bool cookieTargetFromUrl(const std::string& url, CookieTarget& target);

// The response's line for a store line: domain, "TRUE", path, "TRUE" or
// "FALSE", expiry "%.0f" (empty for a session cookie), name, value. False when
// the line is malformed, expired at `nowSeconds` or does not apply to the target.
bool cookieLineForTarget(const std::string& storeLine, const CookieTarget& target, int64_t nowSeconds,
                         std::string& line);

}
