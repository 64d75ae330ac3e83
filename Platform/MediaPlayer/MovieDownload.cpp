/*
 * Runs one libcurl transfer per object on a worker thread and hands the outcome to the main run
 * loop as a task. Fetch does the blocking work while libcurl calls Receive to collect bytes and
 * Progress to ask whether to stop. Worker, posted task and owner share one Shared block, whose
 * cancelled flag the destructor sets before it joins.
 */
#include "Platform/MediaPlayer/MovieDownload.h"

#include <curl/curl.h>

#include <mutex>

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace mediaplayer
{
namespace
{
constexpr long kTimeoutSeconds = 60;

struct Transfer
{
    std::vector<uint8_t>* bytes;
    const std::atomic<bool>* cancelled;
    bool overBudget = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before the append, so the vector never passes 64 MiB; exactly 67108864 bytes still
    // fit. Returning 0 for a non-empty block makes libcurl end the transfer with a write error.
    if (transfer.bytes->size() + bytes > MovieDownload::kMaxBytes)
    {
        transfer.overBudget = true;
        return 0;
    }
    transfer.bytes->insert(transfer.bytes->end(), data, data + bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero answer makes libcurl abort, which is how the destructor's flag reaches a running
    // transfer.
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

bool Unreachable(CURLcode code)
{
    return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
           code == CURLE_OPERATION_TIMEDOUT || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR;
}

// Any user name and password of the address stay here.
std::string WithoutCredentials(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const size_t hostStart = scheme + 3;
    const size_t pathStart = url.find_first_of("/?#", hostStart);
    const size_t at = url.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
    if (at == std::string::npos || at < hostStart)
        return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

DownloadResult Fetch(const std::string& url, const std::atomic<bool>& cancelled)
{
    // Fetch runs on a thread per download, so two may get here together; the global set-up must
    // happen once.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    DownloadResult result;
    Transfer transfer{&result.bytes, &cancelled};
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
    {
        result.error = "no transfer handle";
        return result;
    }
    const std::string address = WithoutCredentials(url);
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which does not suit a transfer off the
    // main thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(handle);
    if (code == CURLE_OK && status == 200)
    {
        result.ok = true;
        return result;
    }
    // A failed result carries no partial bytes. The budget is tested first because libcurl reports
    // it only as a write error.
    result.bytes.clear();
    if (transfer.overBudget)
        result.error = "the movie is larger than " + std::to_string(MovieDownload::kMaxBytes >> 20) + " MiB";
    else if (code != CURLE_OK)
        result.error = curl_easy_strerror(code);
    else
        result.error = "the server answered " + std::to_string(status);
    result.unreachable = code != CURLE_OK && Unreachable(code);
    return result;
}
}  // namespace

struct MovieDownload::Shared
{
    std::atomic<bool> cancelled{false};
    std::function<void(DownloadResult)> done;
};

bool MovieDownload::Takes(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

MovieDownload::MovieDownload(const std::string& url, std::function<void(DownloadResult)> done)
    : m_Shared(std::make_shared<Shared>())
{
    m_Shared->done = std::move(done);
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    std::shared_ptr<Shared> shared = m_Shared;
    m_Thread = std::thread([url, loop, shared]() {
        DownloadResult result = Fetch(url, shared->cancelled);
        // Without a main run loop the result is dropped and done is not called.
        if (shared->cancelled.load() || loop == nullptr)
            return;
        auto boxed = std::make_shared<DownloadResult>(std::move(result));
        loop->Post([shared, boxed]() {
            // Tested again on the loop, as the owner may have gone while the task was queued.
            if (!shared->cancelled.load() && shared->done)
                shared->done(std::move(*boxed));
        });
    });
}

MovieDownload::~MovieDownload()
{
    // Set before the join, which would otherwise wait for the transfer to run its course.
    m_Shared->cancelled.store(true);
    if (m_Thread.joinable())
        m_Thread.join();
}
}  // namespace mediaplayer
