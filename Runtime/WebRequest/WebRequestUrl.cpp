#include "Runtime/WebRequest/WebRequestUrl.h"

#include <curl/curl.h>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/WebRequest/WWW.h"

namespace
{
// Owns a parsed URL of libcurl's URL interface.
class ParsedUrl
{
public:
    explicit ParsedUrl(const std::string& url) : m_Handle(curl_url())
    {
        m_Valid = m_Handle != nullptr && curl_url_set(m_Handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    }
    ~ParsedUrl() { curl_url_cleanup(m_Handle); }
    ParsedUrl(const ParsedUrl&) = delete;
    ParsedUrl& operator=(const ParsedUrl&) = delete;

    bool IsValid() const { return m_Valid; }

    // False when the part is missing.
    bool Get(CURLUPart part, unsigned int flags, std::string& value) const
    {
        char* text = nullptr;
        if (!m_Valid || curl_url_get(m_Handle, part, &text, flags) != CURLUE_OK || text == nullptr)
            return false;
        value = text;
        curl_free(text);
        return true;
    }

private:
    CURLU* m_Handle;
    bool m_Valid = false;
};

const char* const kHeadersKeptAcrossOrigins[] = {
    "Accept",           "Accept-Charset",    "Accept-Encoding", "Accept-Language",   "Cache-Control",
    "Content-Language", "Content-Type",      "If-Match",        "If-Modified-Since", "If-None-Match",
    "If-Unmodified-Since", "Pragma",         "Range",           "User-Agent",        kEngineVersionHeader,
};
}  // namespace

std::string RemoveUserInfoFromUrl(const std::string& url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    size_t hostStart = scheme + 3;
    size_t authorityEnd = url.find_first_of("/?#", hostStart);
    if (authorityEnd == std::string::npos)
        authorityEnd = url.size();
    size_t at = url.rfind('@', authorityEnd - 1);
    if (at == std::string::npos || at < hostStart || authorityEnd == hostStart)
        return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

bool ReadUrlCredentials(const std::string& url, std::string& user, std::string& password)
{
    ParsedUrl parsed(url);
    user.clear();
    password.clear();
    if (!parsed.Get(CURLUPART_USER, CURLU_URLDECODE, user))
        return false;
    parsed.Get(CURLUPART_PASSWORD, CURLU_URLDECODE, password);
    return true;
}

std::string GetUrlOrigin(const std::string& url)
{
    ParsedUrl parsed(url);
    std::string scheme;
    std::string host;
    std::string port;
    if (!parsed.Get(CURLUPART_SCHEME, 0, scheme) || !parsed.Get(CURLUPART_HOST, 0, host) ||
        !parsed.Get(CURLUPART_PORT, CURLU_DEFAULT_PORT, port))
        return std::string();
    return ToLowerCopy(scheme + "://" + host + ":" + port);
}

std::string GetUrlHost(const std::string& url)
{
    ParsedUrl parsed(url);
    std::string host;
    return parsed.Get(CURLUPART_HOST, 0, host) ? ToLowerCopy(host) : std::string();
}

std::string GetUrlScheme(const std::string& url)
{
    ParsedUrl parsed(url);
    std::string scheme;
    return parsed.Get(CURLUPART_SCHEME, 0, scheme) ? ToLowerCopy(scheme) : std::string();
}

bool IsHeaderKeptAcrossOrigins(const std::string& name)
{
    for (const char* kept : kHeadersKeptAcrossOrigins)
        if (StrICmp(name.c_str(), kept) == 0)
            return true;
    return false;
}
