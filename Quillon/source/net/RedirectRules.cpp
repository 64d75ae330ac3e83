/*
 * Decides how a redirect hop changes a request: whether it is followed, which request type it
 * takes and which header names may go to another origin. sameOrigin has libcurl parse both URLs
 * into lower-case scheme, host and port, so two spellings of one origin compare equal. No state is
 * kept between calls.
 */
#include "Quillon/source/net/RedirectRules.h"

#include <curl/curl.h>

#include "Quillon/source/lang/StringUtil.h"

namespace net {

namespace {

struct Origin
{
    std::string scheme;
    std::string host;
    std::string port;
};

// libcurl allocates the text, so it is copied and then given back with curl_free. On failure the
// output stays as it was.
bool urlPart(CURLU* parsed, CURLUPart part, unsigned int flags, std::string& text)
{
    char* value = nullptr;
    if (curl_url_get(parsed, part, &value, flags) != CURLUE_OK || value == nullptr)
        return false;
    text = lang::toLower(value);
    curl_free(value);
    return true;
}

bool originOf(const std::string& url, Origin& origin)
{
    CURLU* parsed = curl_url();
    if (parsed == nullptr)
        return false;
    const bool read = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                      urlPart(parsed, CURLUPART_SCHEME, 0, origin.scheme) &&
                      urlPart(parsed, CURLUPART_HOST, 0, origin.host) &&
                      urlPart(parsed, CURLUPART_PORT, CURLU_DEFAULT_PORT, origin.port);
    // Runs after failed reads too, since they are folded into one result instead of returning
    // early.
    curl_url_cleanup(parsed);
    return read;
}

}

bool isFollowedRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int32_t requestTypeAfterRedirect(int32_t requestType, long status)
{
    const int32_t Get = 0;
    const int32_t Post = 1;
    if (status == 303 || ((status == 301 || status == 302) && requestType == Post))
        return Get;
    return requestType;
}

bool sameOrigin(const std::string& first, const std::string& second)
{
    Origin a;
    Origin b;
    return originOf(first, a) && originOf(second, b) && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

bool mayCrossOrigins(const std::string& lowerCaseName)
{
    static const char* const described[] = {"accept", "accept-language", "content-language", "content-type",
                                            "expect", "user-agent"};
    for (const char* name : described)
        if (lowerCaseName == name)
            return true;
    return false;
}

}
