#include "Platform/WebPage/ProgressiveFetch.h"

#include <curl/curl.h>

#include <mutex>

#include "Platform/WebPage/FetchOrigin.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageTransfer.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
// Named, not anonymous: the library's files share one unit, and PageFetcher.cpp has its own Receive.
namespace progressivefetch
{
// What the owner sets to stop the fetch, and the transfer it wakes so that the stop is seen at once.
struct Stop
{
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    CURLM* waiting = nullptr;

    void Request()
    {
        stopped.store(true);
        std::lock_guard<std::mutex> lock(mutex);
        if (waiting != nullptr)
            curl_multi_wakeup(waiting);
    }
    void Publish(CURLM* multi)
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting = multi;
    }
};

// One answer of the fetch (a redirect, or the body).
struct Answer
{
    ProgressiveReceiver& receiver;
    Stop& stop;
    uint64_t budget;
    CURL* handle;
    bool looked = false;
    long status = 0;
    // The body goes to the receiver (a redirect's is dropped).
    bool passedOn = false;
    uint64_t received = 0;
    // Why the body was refused part of the way.
    std::string refusal;
};

std::string OverBudget(uint64_t budget) { return "the body is larger than " + std::to_string(budget) + " bytes"; }

// At the answer's first bytes: whether they go on, from its status and declared length.
bool Look(Answer& answer)
{
    answer.looked = true;
    curl_easy_getinfo(answer.handle, CURLINFO_RESPONSE_CODE, &answer.status);
    if (answer.status >= 300 && answer.status < 400)
        return true;
    if (answer.status != 200)
    {
        answer.refusal = "the server answered " + std::to_string(answer.status);
        return false;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(answer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0 && uint64_t(length) > answer.budget)
    {
        answer.refusal = OverBudget(answer.budget);
        return false;
    }
    if (length >= 0)
        answer.receiver.BodyLength(uint64_t(length));
    answer.passedOn = true;
    return true;
}

size_t Receive(char* data, size_t size, size_t count, void* user)
{
    Answer& answer = *static_cast<Answer*>(user);
    const size_t bytes = size * count;
    if (!answer.looked && !Look(answer))
        return 0;
    if (!answer.passedOn)
        return bytes;
    if (bytes > answer.budget - answer.received)
    {
        answer.refusal = OverBudget(answer.budget);
        return 0;
    }
    answer.received += bytes;
    answer.receiver.BodyBytes(reinterpret_cast<const uint8_t*>(data), bytes);
    return bytes;
}

// Runs the transfer until it ends or the owner stops it; the transfer's own result.
CURLcode Perform(CURL* handle, Stop& stop)
{
    CURLM* multi = curl_multi_init();
    if (multi == nullptr)
        return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, handle);
    stop.Publish(multi);
    int running = 1;
    while (running > 0 && !stop.stopped.load())
    {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE)
            code = message->data.result;
    stop.Publish(nullptr);
    curl_multi_remove_handle(multi, handle);
    curl_multi_cleanup(multi);
    return code;
}

std::string TransferError(CURLcode code, const Answer& answer, const ProgressiveLimits& limits)
{
    switch (code)
    {
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return "the connection broke after " + std::to_string(answer.received) + " bytes of the body";
    case CURLE_OPERATION_TIMEDOUT:
        return "the server sent nothing for " + std::to_string(limits.stallSeconds) + " s";
    default:
        return curl_easy_strerror(code);
    }
}

// The next address after one answer; empty with the error set when the fetch ends there. The
// address is fetched as the origin may reach it.
std::string FetchOnce(const std::string& url, const FetchOrigin& origin, const ProgressiveLimits& limits,
                      ProgressiveReceiver& receiver, Stop& stop, std::string& error, bool& ended)
{
    ended = true;
    TransferLimits times;
    times.connectSeconds = limits.connectSeconds;
    times.stallSeconds = limits.stallSeconds;
    PageTransfer transfer(url, origin, times);
    CURL* handle = transfer.GetHandle();
    if (handle == nullptr)
    {
        error = transfer.GetRefusal().empty() ? std::string("no transfer handle") : transfer.GetRefusal();
        return std::string();
    }
    Answer answer{receiver, stop, limits.maxBodyBytes, handle};
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
    const CURLcode code = Perform(handle, stop);
    if (!answer.looked)
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    std::string next;
    char* location = nullptr;
    if (code == CURLE_OK && answer.status >= 300 && answer.status < 400 &&
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
        next = RemoveURLCredentials(location);

    if (stop.stopped.load())
        return std::string();
    if (!answer.refusal.empty())
        error = answer.refusal;
    else if (code != CURLE_OK)
        error = TransferError(code, answer, limits);
    else if (answer.status >= 300 && answer.status < 400 && next.empty())
        error = "a redirect without a location";
    else if (!next.empty())
    {
        if (OriginOf(next) != OriginOf(url))
            error = "a redirect to another origin is not followed";
        ended = !error.empty();
    }
    else if (answer.status != 200)
        error = "the server answered " + std::to_string(answer.status);
    return ended ? std::string() : next;
}

// The stream comes from the web: its first address is asked as an address the web named, each
// redirect as the page it came from would ask, so that no road reaches a local file.
void Fetch(std::string url, const ProgressiveLimits& limits, ProgressiveReceiver& receiver, Stop& stop)
{
    FetchOrigin origin = FetchOrigin::Web();
    for (int hop = 0; hop <= limits.maxRedirects; ++hop)
    {
        std::string error;
        bool ended = true;
        const std::string next = FetchOnce(url, origin, limits, receiver, stop, error, ended);
        if (stop.stopped.load())
            return;
        if (ended)
        {
            receiver.Ended(error);
            return;
        }
        origin = FetchOrigin::Page(url);
        url = next;
    }
    receiver.Ended("more than " + std::to_string(limits.maxRedirects) + " redirects");
}
}  // namespace progressivefetch

ProgressiveFetch::ProgressiveFetch(const std::string& url, const ProgressiveLimits& limits,
                                   std::shared_ptr<ProgressiveReceiver> receiver)
    : m_Stop(std::make_unique<progressivefetch::Stop>())
{
    progressivefetch::Stop* stop = m_Stop.get();
    m_Thread = std::thread([url, limits, receiver, stop]() { progressivefetch::Fetch(url, limits, *receiver, *stop); });
}

ProgressiveFetch::~ProgressiveFetch()
{
    m_Stop->Request();
    if (m_Thread.joinable())
        m_Thread.join();
}
}  // namespace webpage
