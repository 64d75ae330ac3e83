#include "Quillon/source/net/TransferRun.h"

#include <mutex>
#include <set>

#include "Quillon/source/net/HttpRequest.h"

namespace net {

namespace {

// A wait ends at least this often even unwoken, as libcurl's own wait does.
const int LongestWaitMillis = 1000;

std::mutex g_runningLock;
std::set<CURLM*> g_running;

// The multi is known to wakeTransfers while it runs.
class Running
{
public:
    explicit Running(CURLM* multi) : m_multi(multi)
    {
        std::lock_guard<std::mutex> lock(g_runningLock);
        g_running.insert(m_multi);
    }
    ~Running()
    {
        std::lock_guard<std::mutex> lock(g_runningLock);
        g_running.erase(m_multi);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    CURLM* m_multi;
};

// The finished transfer's result, when it has finished.
bool finished(CURLM* multi, CURLcode& result)
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE)
        {
            result = message->data.result;
            return true;
        }
    return false;
}

CURLcode run(CURLM* multi)
{
    const Running running(multi);
    for (;;)
    {
        // Checked after the multi is known to wakeTransfers: an end that comes later wakes the wait.
        if (getExchangesEnded())
            return CURLE_ABORTED_BY_CALLBACK;
        int active = 0;
        if (curl_multi_perform(multi, &active) != CURLM_OK)
            return CURLE_OUT_OF_MEMORY;
        CURLcode result = CURLE_OK;
        if (finished(multi, result))
            return result;
        if (curl_multi_poll(multi, nullptr, 0, LongestWaitMillis, nullptr) != CURLM_OK)
            return CURLE_OUT_OF_MEMORY;
    }
}

}

CURLcode runTransfer(CURLM* multi, CURL* handle)
{
    if (multi == nullptr)
        return curl_easy_perform(handle);
    if (curl_multi_add_handle(multi, handle) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    const CURLcode result = run(multi);
    curl_multi_remove_handle(multi, handle);
    return result;
}

void wakeTransfers()
{
    std::lock_guard<std::mutex> lock(g_runningLock);
    for (CURLM* multi : g_running)
        curl_multi_wakeup(multi);
}

}
