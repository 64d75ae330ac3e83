/*
 * Decides whether a stored cookie would be sent to a URL and, if so, rewrites its line for the
 * response. The URL is first reduced to a target of host, path and a secure flag, with libcurl
 * doing the parsing. Each store line is then split and tested against that target and the current
 * time, and the output is written only after every test has passed.
 */
#include "Quillon/source/net/CookieLine.h"

#include <curl/curl.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "Quillon/source/lang/StringUtil.h"

namespace net {

namespace {

const char HttpOnlyPrefix[] = "#HttpOnly_";

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool domainMatches(const std::string& domain, bool subdomains, const std::string& host)
{
    const std::string bare = lang::toLower(!domain.empty() && domain[0] == '.' ? domain.substr(1) : domain);
    if (bare.empty())
        return false;
    if (host == bare)
        return true;
    return subdomains && endsWith(host, "." + bare);
}

bool pathMatches(const std::string& cookiePath, const std::string& requestPath)
{
    if (cookiePath.empty() || requestPath.compare(0, cookiePath.size(), cookiePath) != 0)
        return false;
    // A prefix counts only at a segment border: /docs covers /docs and /docs/a but not /docsx. The
    // last index is valid because the request path is longer than the cookie path by then.
    return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' ||
           requestPath[cookiePath.size()] == '/';
}

// Whole seconds; false for anything but digits and for more than 64 bits hold.
bool readExpiry(const std::string& text, int64_t& seconds)
{
    if (text.empty())
        return false;
    seconds = 0;
    for (char c : text)
    {
        // The bound is tested before multiplying, so the sum on the next line cannot overflow.
        if (c < '0' || c > '9' || seconds > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
            return false;
        seconds = seconds * 10 + (c - '0');
    }
    return true;
}

std::string urlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
        return std::string();
    // libcurl allocated the text, so it is copied and then given back with curl_free.
    std::string copy(text);
    curl_free(text);
    return copy;
}

}

bool cookieTargetFromUrl(const std::string& url, CookieTarget& target)
{
    CURLU* parsed = curl_url();
    if (parsed == nullptr)
        return false;
    const bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    if (ok)
    {
        target.host = lang::toLower(urlPart(parsed, CURLUPART_HOST));
        target.path = urlPart(parsed, CURLUPART_PATH);
        if (target.path.empty())
            target.path.assign(1, '/');
        target.secure = lang::toLower(urlPart(parsed, CURLUPART_SCHEME)) == "https";
    }
    curl_url_cleanup(parsed);
    return ok;
}

bool cookieLineForTarget(const std::string& storeLine, const CookieTarget& target, int64_t nowSeconds,
                         std::string& line)
{
    std::vector<std::string> fields = lang::split(storeLine, "\t");
    if (fields.size() != 7)
        return false;
    std::string domain = fields[0];
    // The size of the array includes the terminating null, hence the minus one.
    if (domain.compare(0, sizeof(HttpOnlyPrefix) - 1, HttpOnlyPrefix) == 0)
        domain.erase(0, sizeof(HttpOnlyPrefix) - 1);
    const bool subdomains = fields[1] == "TRUE";
    const std::string& path = fields[2];
    const bool secure = fields[3] == "TRUE";
    int64_t expiry = 0;
    if (!readExpiry(fields[4], expiry))
        return false;

    if (!domainMatches(domain, subdomains, target.host) || !pathMatches(path, target.path))
        return false;
    if (secure && !target.secure)
        return false;
    // Zero marks a session cookie, which does not expire; an expiry equal to the current second
    // already counts as past.
    if (expiry != 0 && expiry <= nowSeconds)
        return false;

    std::string expiryText;
    if (expiry != 0)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%.0f", static_cast<double>(expiry));
        expiryText = buffer;
    }
    // The second field is TRUE even when the store line said FALSE, and the domain keeps its
    // leading dot if it had one.
    line = domain + "\tTRUE\t" + path + "\t" + (secure ? "TRUE" : "FALSE") + "\t" + expiryText + "\t" + fields[5] +
           "\t" + fields[6];
    return true;
}

}
