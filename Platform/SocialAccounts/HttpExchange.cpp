#include "Platform/SocialAccounts/HttpExchange.h"

#include <curl/curl.h>

#include <mutex>

namespace socialaccounts
{
namespace
{
const size_t kMaxBody = 4u << 20;

struct Received
{
    std::string body;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user)
{
    auto* received = static_cast<Received*>(user);
    const size_t length = size * count;
    if (received->body.size() + length > kMaxBody)
    {
        received->tooLarge = true;
        return 0;
    }
    received->body.append(data, length);
    return length;
}

void InitialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

bool ExchangeHttp(const std::string& method, const std::string& url, const std::vector<std::string>& headerLines,
                  const std::string& body, HttpAnswer& answer, std::string& error)
{
    InitialiseCurl();
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
    {
        error = "no HTTP session";
        return false;
    }
    curl_slist* headers = nullptr;
    for (const std::string& line : headerLines)
        headers = curl_slist_append(headers, line.c_str());
    Received received;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &received);
    if (method == "POST")
    {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(handle);
    if (received.tooLarge)
    {
        error = "the answer is larger than 4 MiB";
        return false;
    }
    if (code != CURLE_OK)
    {
        error = curl_easy_strerror(code);
        return false;
    }
    answer.status = static_cast<int>(status);
    answer.body = std::move(received.body);
    return true;
}
}  // namespace socialaccounts
