/*
 * Runs one blocking fetch and turns however it ends into a FetchResult. Building the PageTransfer
 * makes the origin's check, and a refusal ends the fetch there; after that either the installed
 * source answers or libcurl runs with Receive gathering the body. Both ways keep to the same byte
 * budget. The limits and the source are process-wide, the first behind a mutex and the second
 * atomic, so they can be changed while another thread fetches.
 */
#include "Platform/WebPage/PageFetcher.h"

#include <curl/curl.h>
#include <atomic>
#include <mutex>

#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageTransfer.h"
#include "Platform/WebPage/URLErrors.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
namespace
{
// Guards g_Limits as a whole, so a reader cannot get the budget of one setting with the timeout of
// another.
std::mutex g_LimitsMutex;
FetchLimits g_Limits;
std::atomic<PageSource> g_Source{nullptr};

// The answer's body as it comes, within its budget.
struct Body
{
    std::string bytes;
    size_t budget = 0;
    // Tells a stop made by Receive from any other failed write, since libcurl reports both as the
    // same write error.
    bool overBudget = false;
};

// Any return value other than the number of bytes offered makes libcurl end the transfer. With a
// budget of 10 and 8 bytes held, a chunk of 2 is taken and a chunk of 3 stops the fetch, with none
// of it kept.
size_t Receive(char* data, size_t size, size_t count, void* user)
{
    Body& body = *static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body.bytes.size() + bytes > body.budget)
    {
        body.overBudget = true;
        return 0;
    }
    body.bytes.append(data, bytes);
    return bytes;
}

// Asked only after FetchPage has ruled out success and a body over its budget, so the write error
// that Receive causes does not end up as a lost connection.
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
    // Stays the answer if any step below fails; the chain stops at the first failure and text is
    // then still null, which curl_free accepts.
    std::string cleaned = url;
    char* text = nullptr;
    // Setting a part to null removes it. The flag lets libcurl parse URLs whose scheme it cannot
    // fetch itself.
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
    TransferLimits limits;
    // The timeout comes from the shared limits even when the caller brings its own body budget.
    limits.totalSeconds = GetFetchLimits().timeoutSeconds;
    // What libcurl opens is what the origin's check passed: a local file by the path it resolved.
    PageTransfer transfer(givenURL, origin, limits);
    if (!transfer.GetRefusal().empty())
    {
        PageLog("Page " + (origin.program ? std::string("load") : origin.documentURL) + ": " +
                RemoveURLCredentials(givenURL) + " refused: " + transfer.GetRefusal());
        result.errorCode = SchemeOf(givenURL) == "file" ? kErrorNoPermissionsToReadFile : kErrorUnsupportedURL;
        result.errorText = transfer.GetRefusal();
        return result;
    }
    // Loaded once, so the source that was tested is the one called even if SetPageSource runs
    // meanwhile. A refused URL does not get this far.
    if (PageSource source = g_Source.load())
    {
        result = source(givenURL);
        if (result.ok && result.body.size() > maxBodyBytes)
        {
            // Starts from a blank result so that no status, redirect or body of the oversized
            // answer is left beside the error. A body of exactly the budget passes, as it does in
            // Receive.
            result = FetchResult();
            result.errorCode = kErrorDataLengthExceedsMaximum;
            result.errorText = "page larger than " + std::to_string(maxBodyBytes) + " bytes";
        }
        return result;
    }
    CURL* handle = transfer.GetHandle();
    if (handle == nullptr)
    {
        result.errorCode = kErrorNetworkConnectionLost;
        result.errorText = "no transfer handle";
        return result;
    }
    Body body;
    body.budget = maxBodyBytes;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    // The address of a local is enough because curl_easy_perform returns only when the transfer is
    // over.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    const CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OK)
    {
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
        char* location = nullptr;
        // libcurl gives the redirect target as an absolute URL, in memory that belongs to the
        // handle, so it is copied into the result before the transfer goes away.
        if (result.status >= 300 && result.status < 400 &&
            curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
            result.redirect = location;
        // Not tied to the status: a completed transfer counts as ok, and the caller judges the
        // status itself.
        result.ok = true;
        result.body.swap(body.bytes);
    }
    else if (body.overBudget)
    {
        result.errorCode = kErrorDataLengthExceedsMaximum;
        result.errorText = "page larger than " + std::to_string(maxBodyBytes) + " bytes";
    }
    else
    {
        result.errorCode = ErrorCodeFor(code);
        result.errorText = curl_easy_strerror(code);
    }
    return result;
}
}  // namespace webpage
