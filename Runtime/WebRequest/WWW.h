#pragma once
// WWW: one web request of a URL (a download, or an upload with a body). The
// base holds what every platform shares: creation with the engine's version
// header, the reference count, the error text, and the bridge to stream
// downloads: when the first bytes form a web-file stream header, the request
// gets a StreamDownload and hands it every byte as it arrives, so that an
// asset bundle can be opened from the request. A platform request derives
// from it and does the networking.
//
// Create returns the request with one reference; the last Release destroys it.
// Done, error and bundle queries run on the main thread; bytes arrive on the
// platform request's own thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class Object;
class StreamDownload;

extern const char kEngineVersionHeader[];   // "X-Zelvo-Version"
extern const char kEngineVersion[];         // "4.6.9f1"

class WWW
{
public:
    typedef std::map<std::string, std::string> HeaderMap;

    // postLength is -1 without post data. The request keeps copies of
    // everything; an "http" or "https" URL gets the engine's version header in
    // place of any value the caller gave for it.
    static WWW* Create(const std::string& url, const uint8_t* postData, int postLength, const HeaderMap& headers,
                       bool cached, int cacheVersion, uint32_t expectedCrc);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // Any thread.
    void Retain();
    void Release();

    // ---- the platform request's operations ----
    // All received bytes, and their count.
    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    // Estimated seconds until done.
    virtual double GetETA() = 0;
    // Held around every read of the partial bytes while more may arrive.
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    // 0 to 1.
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // The URL without user name or password, fit for messages.
    virtual std::string GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaders; }
    virtual bool IsDownloadingDone() = 0;
    virtual void BlockUntilDone() = 0;
    // 1: script code may read the data.
    virtual int GetSecurityPolicy() { return 1; }
    // 1: a network request.
    virtual int GetType() = 0;
    // The network exchange has ended: every byte received, or failed.
    virtual bool IsRequestDone() = 0;
    // The announced length of the response; without one the stream's file size, or 0.
    virtual uint64_t GetExpectedSize();

    // ---- the base's operations ----
    // The platform's own error text when it has one (network, HTTP status);
    // otherwise the text stored with SetError; otherwise, once the stream
    // download failed (bad length, CRC, decompression, ...), its message with
    // " URL: " and the URL. Empty when there is no error.
    std::string GetError();
    void SetError(const std::string& text) { m_Error = text; }
    // The stream download, or null while the bytes have not shown a stream header.
    StreamDownload* GetStreamDownload() const { return m_StreamDownload.load(std::memory_order_acquire); }
    // With a stream download: whether it writes into the disk cache; without:
    // whether the request asked for the cache.
    bool IsCached();
    // For the stream download's decoder thread, now or when it starts.
    void SetThreadPriority(int priority);
    // With a stream download, its done test (which can come before the network
    // request has ended); without, the request's.
    bool IsDone();

    bool IsCacheRequested() const { return m_Cached; }
    int GetCacheVersion() const { return m_CacheVersion; }
    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }

    // Calls callback (object, userData) once, from the delayed calls of a later
    // frame, when the request is done; the request is retained until then. The
    // cleanup runs with the user data when the call is dropped, also when the
    // object is destroyed first. False (cleanup run at once) without a
    // delayed-call manager.
    typedef void (*DoneCallback)(Object* object, void* userData);
    typedef void (*DoneCleanup)(void* userData);
    static bool CallWhenDone(WWW& request, DoneCallback callback, Object* object, void* userData,
                             DoneCleanup cleanup);
    // The delayed call that polls a waited-for request (cancelling it by function drops every wait).
    static DoneCallback GetDonePollingCallback();

protected:
    WWW(bool cached, int cacheVersion, uint32_t expectedCrc);
    // Releases the stream download.
    virtual ~WWW();

    // The platform's own error text; empty when none.
    virtual std::string GetRequestError() { return std::string(); }
    void SetResponseHeaders(const std::string& headers) { m_ResponseHeaders = headers; }

private:
    friend void FeedWebStreamData(WWW& request, bool allReceived);

    std::atomic<StreamDownload*> m_StreamDownload{nullptr};
    bool m_StreamKindDecided = false;   // delivery thread only
    size_t m_BytesHandedOver = 0;       // delivery thread only
    std::string m_Error;
    bool m_Cached;
    int m_CacheVersion;
    uint32_t m_ExpectedCrc;
    int m_DecoderThreadPriority = 2;
    // Orders a priority change against the creation of the stream download.
    std::mutex m_PriorityMutex;
    std::string m_ResponseHeaders;
    std::atomic<int32_t> m_ReferenceCount{1};
};

// Called by the platform request on its delivery thread whenever new bytes
// have arrived, and once more when the request has ended (allReceived).
// Classifies the first bytes and hands every new byte to the stream download.
// May wait while the download holds its limit of chunk buffers.
void FeedWebStreamData(WWW& request, bool allReceived);
// The stream's file size once its decoder has parsed the header; 0 before.
uint64_t GetExpectedStreamSize(WWW& request);
// Seconds left at the rate so far: at least 0.1 seconds count as elapsed, and
// more bytes than expected leave 0.
double EstimateTimeRemaining(uint64_t received, uint64_t expected, double startTime);

// Makes the platform request for WWW::Create. The default makes requests over
// libcurl; a platform shell may install its own.
typedef WWW* (*PlatformWWWFactory)(const std::string& url, const uint8_t* postData, int postLength,
                                   const WWW::HeaderMap& headers, bool cached, int cacheVersion,
                                   uint32_t expectedCrc);
// Null restores the default.
void SetPlatformWWWFactory(PlatformWWWFactory factory);
