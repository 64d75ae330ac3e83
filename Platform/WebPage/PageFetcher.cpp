#include "Platform/WebPage/PageFetcher.h"

#include <curl/curl.h>
#include <atomic>
#include <mutex>

#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/URLErrors.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
namespace
{
std::mutex g_LimitsMutex;
FetchLimits g_Limits;
std::atomic<PageSource> g_Source{nullptr};

struct Transfer
{
    std::string body;
    size_t budget = 0;
    bool overBudget = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.budget)
    {
        transfer.overBudget = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int ErrorCodeFor(CURLcode code)
{
    switch (code)
    {
    case CURLE_OPERATION_TIMEDOUT: return kErrorTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST: return kErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT: return kErrorCannotConnectToHost;
    case CURLE_FILE_COULDNT_READ_FILE: return kErrorFileDoesNotExist;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return kErrorUnsupportedURL;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR: return kErrorSecureConnectionFailed;
    default: return kErrorNetworkConnectionLost;
    }
}

void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

void SetFetchLimits(const FetchLimits& limits)
{
    std::lock_guard<std::mutex> lock(g_LimitsMutex);
    g_Limits = limits;
}

FetchLimits GetFetchLimits()
{
    std::lock_guard<std::mutex> lock(g_LimitsMutex);
    return g_Limits;
}

void SetPageSource(PageSource source) { g_Source.store(source); }

std::string RemoveURLCredentials(const std::string& url)
{
    CURLU* parsed = curl_url();
    if (parsed == nullptr)
        return url;
    std::string cleaned = url;
    char* text = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_set(parsed, CURLUPART_USER, nullptr, 0) == CURLUE_OK &&
        curl_url_set(parsed, CURLUPART_PASSWORD, nullptr, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_URL, &text, 0) == CURLUE_OK)
        cleaned = text;
    curl_free(text);
    curl_url_cleanup(parsed);
    return cleaned;
}

FetchResult FetchPage(const std::string& url, const FetchOrigin& origin)
{
    return FetchPage(url, origin, GetFetchLimits().maxBodyBytes);
}

FetchResult FetchPage(const std::string& givenURL, const FetchOrigin& origin, size_t maxBodyBytes)
{
    FetchResult result;
    std::string checkedURL;
    const std::string refusal = FetchRefusal(givenURL, origin, checkedURL);
    if (!refusal.empty())
    {
        PageLog("Page " + (origin.program ? std::string("load") : origin.documentURL) + ": " +
                RemoveURLCredentials(givenURL) + " refused: " + refusal);
        result.errorCode = SchemeOf(givenURL) == "file" ? kErrorNoPermissionsToReadFile : kErrorUnsupportedURL;
        result.errorText = refusal;
        return result;
    }
    if (PageSource source = g_Source.load())
    {
        result = source(givenURL);
        if (result.ok && result.body.size() > maxBodyBytes)
        {
            result = FetchResult();
            result.errorCode = kErrorDataLengthExceedsMaximum;
            result.errorText = "page larger than " + std::to_string(maxBodyBytes) + " bytes";
        }
        return result;
    }
    // What libcurl opens is what was checked: a local file by its resolved path.
    const std::string scheme = SchemeOf(checkedURL);
    const std::string url = scheme == "file" ? checkedURL : RemoveURLCredentials(checkedURL);
    InitialiseCurlOnce();
    const FetchLimits limits = GetFetchLimits();
    Transfer transfer;
    transfer.budget = maxBodyBytes;
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
    {
        result.errorCode = kErrorNetworkConnectionLost;
        result.errorText = "no transfer handle";
        return result;
    }
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Only the scheme the origin's check passed, so that libcurl reads no other way.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, scheme == "file" ? "file" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    const CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OK)
    {
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
        char* location = nullptr;
        if (result.status >= 300 && result.status < 400 &&
            curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
            result.redirect = location;
        result.ok = true;
        result.body.swap(transfer.body);
    }
    else if (transfer.overBudget)
    {
        result.errorCode = kErrorDataLengthExceedsMaximum;
        result.errorText = "page larger than " + std::to_string(maxBodyBytes) + " bytes";
    }
    else
    {
        result.errorCode = ErrorCodeFor(code);
        result.errorText = curl_easy_strerror(code);
    }
    curl_easy_cleanup(handle);
    return result;
}
}  // namespace webpage
