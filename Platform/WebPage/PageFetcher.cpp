#include "Platform/WebPage/PageFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "Platform/WebPage/PageURL.h"

namespace webpage
{
namespace fetcher_detail
{
std::atomic<uint64_t> g_BodyLimit{kDefaultPageBodyLimit};
std::atomic<double> g_Timeout{30.0};
std::mutex g_CertificateMutex;
std::string g_CertificateFile;

struct Exchange
{
    const std::atomic<bool>* cancelled = nullptr;
    uint64_t limit = 0;
    bool tooLarge = false;
    std::string location;
    std::string body;
};

size_t OnBody(char* bytes, size_t size, size_t count, void* data)
{
    auto& exchange = *static_cast<Exchange*>(data);
    const size_t length = size * count;
    if (exchange.cancelled->load() || length > exchange.limit - std::min<uint64_t>(exchange.body.size(), exchange.limit))
    {
        exchange.tooLarge = !exchange.cancelled->load();
        return 0;
    }
    exchange.body.append(bytes, length);
    return length;
}

// Only the Location header matters: the page's type is left to the reader.
size_t OnHeader(char* bytes, size_t size, size_t count, void* data)
{
    auto& exchange = *static_cast<Exchange*>(data);
    const size_t length = size * count;
    std::string line(bytes, length);
    if (line.compare(0, 5, "HTTP/") == 0)
        exchange.location.clear();
    const size_t colon = line.find(':');
    if (colon != std::string::npos)
    {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (name == "location")
        {
            std::string value = line.substr(colon + 1);
            const size_t first = value.find_first_not_of(" \t");
            const size_t last = value.find_last_not_of(" \t\r\n");
            exchange.location = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        }
    }
    return length;
}

int OnProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Exchange*>(data)->cancelled->load() ? 1 : 0;
}

class CurlPageFetcher : public PageFetcher
{
public:
    CurlPageFetcher() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    PageResponse Fetch(const PageRequest& request, bool firstHop, const std::atomic<bool>& cancelled) override
    {
        PageResponse response;
        CURL* handle = curl_easy_init();
        if (handle == nullptr)
        {
            response.error = "The page could not be requested.";
            return response;
        }
        Exchange exchange;
        exchange.cancelled = &cancelled;
        exchange.limit = GetPageBodyLimit();
        char errorBuffer[CURL_ERROR_SIZE] = {};
        const std::string url = RemoveURLCredentials(request.url);
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        // A server's redirect may not name a local file.
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, firstHop ? "http,https,file" : "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(exchange.limit));
        const double timeout = g_Timeout.load();
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout * 1000.0));
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(timeout)));
        {
            std::lock_guard<std::mutex> lock(g_CertificateMutex);
            if (!g_CertificateFile.empty())
                curl_easy_setopt(handle, CURLOPT_CAINFO, g_CertificateFile.c_str());
        }
        curl_slist* headers = nullptr;
        if (request.method == "POST")
        {
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
            if (!request.contentType.empty())
                headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        }
        const CURLcode result = curl_easy_perform(handle);
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);

        if (exchange.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            response.error = "The page is larger than the limit of " + std::to_string(exchange.limit) + " bytes.";
        else if (cancelled.load())
            response.error = "cancelled";
        else if (result != CURLE_OK)
            response.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
        response.ok = response.error.empty();
        response.status = int(status);
        if (response.status >= 300 && response.status < 400)
            response.location = exchange.location;
        response.body = std::move(exchange.body);
        return response;
    }
};

CurlPageFetcher& CurlFetcher()
{
    static CurlPageFetcher* s_Fetcher = new CurlPageFetcher();
    return *s_Fetcher;
}

std::atomic<PageFetcher*> g_Fetcher{nullptr};
}  // namespace fetcher_detail

using namespace fetcher_detail;

void SetPageFetcher(PageFetcher* fetcher)
{
    g_Fetcher.store(fetcher);
}

PageFetcher& GetPageFetcher()
{
    PageFetcher* fetcher = g_Fetcher.load();
    return fetcher != nullptr ? *fetcher : CurlFetcher();
}

void SetPageBodyLimit(uint64_t bytes)
{
    g_BodyLimit.store(bytes > 0 ? bytes : kDefaultPageBodyLimit);
}

uint64_t GetPageBodyLimit()
{
    return g_BodyLimit.load();
}

void SetPageTimeout(double seconds)
{
    g_Timeout.store(seconds > 0.0 ? seconds : 30.0);
}

void SetPageCertificateAuthorityFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_CertificateMutex);
    g_CertificateFile = path;
}
}  // namespace webpage
