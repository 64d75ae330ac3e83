#pragma once
// The engine's request over libcurl, one transfer on a thread of its own:
// "http" and "https" (server certificates checked against the system's
// authorities), and "file" URLs for data that ships with the player.
// Redirects are followed to "http" and "https" only.
//
// An HTTP status outside 200 to 299 ends the request with the error
// "<status>: <reason>" and no body; network failures (names that do not
// resolve, refused connections, a server that stops sending) end it with
// libcurl's description. A cancelled transfer stops without becoming done.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/WebRequest/WWW.h"

class CurlWWW : public WWW
{
public:
    CurlWWW(const std::string& url, const uint8_t* postData, int postLength, const HeaderMap& headers, bool cached,
            int cacheVersion, uint32_t expectedCrc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    size_t GetSize() override;
    size_t GetPartialSize() override { return GetSize(); }
    double GetETA() override;
    void LockPartialData() override { m_DataMutex.Lock(); }
    void UnlockPartialData() override { m_DataMutex.Unlock(); }
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    std::string GetUrl() override { return m_DisplayUrl; }
    std::string GetResponseHeaders() override;
    bool IsDownloadingDone() override { return IsRequestDone(); }
    // Waits for the transfer, then for the stream download when there is one.
    void BlockUntilDone() override;
    int GetType() override { return 1; }
    bool IsRequestDone() override { return m_Done.load(std::memory_order_acquire); }
    uint64_t GetExpectedSize() override;

    // HTTP status of the final response; 0 before it (and for file URLs).
    int GetStatus() const { return m_Status.load(std::memory_order_acquire); }

protected:
    // Cancels the transfer and waits for its thread.
    ~CurlWWW() override;
    std::string GetRequestError() override;

private:
    struct Transfer;

    static void* RequestThread(void* request);
    void Perform();
    void SetUpTransfer(Transfer& transfer);
    // Performs the exchange and each redirect that follows it.
    int PerformWithRedirects(Transfer& transfer);
    void PrepareExchange(Transfer& transfer, const std::string& url, bool post, bool sameOrigin, bool first);
    std::string GetTransferError(Transfer& transfer, int result);
    void Finish(const std::string& error);
    bool OnHeaderLine(Transfer& transfer, const char* line, size_t length);
    bool OnHeadersEnd(Transfer& transfer);
    bool OnBody(Transfer& transfer, const char* bytes, size_t length);

    std::string m_Url;
    std::string m_DisplayUrl;
    std::vector<uint8_t> m_PostData;
    bool m_IsPost = false;
    HeaderMap m_Headers;
    double m_StartTime = 0.0;

    Mutex m_DataMutex;   // guards everything below up to the atomics
    std::vector<uint8_t> m_Data;
    std::string m_ResponseHeaderText;
    std::string m_RequestError;

    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_ResponseReceived{false};
    std::atomic<bool> m_Abort{false};
    std::atomic<int> m_Status{0};
    std::atomic<uint64_t> m_ExpectedLength{0};
    std::atomic<double> m_EstimatedTimeLeft{0.0};
    std::atomic<double> m_UploadProgress{0.0};
    Thread m_Thread;
};

// Seconds a connection may take to open, and a transfer may go without a byte,
// before the request fails (60 by default).
void SetWebRequestTimeout(double seconds);
// The largest response body a request takes; past it the request fails. 0
// restores the default.
inline constexpr uint64_t kDefaultWebRequestBodyLimit = 1ull << 30;
void SetWebRequestBodyLimit(uint64_t bytes);
// A file of extra trusted authorities (PEM) for https; empty uses the system's only.
void SetWebRequestCertificateAuthorityFile(const std::string& path);
