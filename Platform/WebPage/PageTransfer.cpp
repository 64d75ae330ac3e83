/*
 * Prepares a libcurl easy handle in the constructor and frees it in the destructor. The steps stop
 * early on a refusal or a failed handle, so a caller checks GetHandle before adding its own
 * options.
 */
#include "Platform/WebPage/PageTransfer.h"

#include <curl/curl.h>

#include <mutex>

#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
PageTransfer::PageTransfer(const std::string& url, const FetchOrigin& origin, const TransferLimits& limits)
{
    std::string checked;
    m_Refusal = FetchRefusal(url, origin, checked);
    if (!m_Refusal.empty())
        return;
    const bool file = SchemeOf(checked) == "file";
    // From here on the checked address is used, not the caller's text, so what was judged is what
    // is opened.
    m_URL = file ? checked : RemoveURLCredentials(checked);
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Handle = curl_easy_init();
    if (m_Handle == nullptr)
        return;
    curl_easy_setopt(m_Handle, CURLOPT_URL, m_URL.c_str());
    // Only the scheme the check passed, so that libcurl reads no other way.
    curl_easy_setopt(m_Handle, CURLOPT_PROTOCOLS_STR, file ? "file" : "http,https");
    // A redirect would lead to an address that FetchRefusal has not seen.
    curl_easy_setopt(m_Handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl's timeouts from using signals, which are unsuitable in a program with several
    // threads.
    curl_easy_setopt(m_Handle, CURLOPT_NOSIGNAL, 1L);
    if (limits.totalSeconds > 0)
        curl_easy_setopt(m_Handle, CURLOPT_TIMEOUT, limits.totalSeconds);
    if (limits.connectSeconds > 0)
        curl_easy_setopt(m_Handle, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    if (limits.stallSeconds > 0)
    {
        // Below one byte a second for the whole of stallSeconds, libcurl ends the transfer.
        curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    }
}

PageTransfer::~PageTransfer()
{
    if (m_Handle != nullptr)
        curl_easy_cleanup(m_Handle);
}
}  // namespace webpage
