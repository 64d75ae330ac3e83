#include "Runtime/WebRequest/WWW.h"

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/DownloadCache/DiskCacheStreams.h"
#include "Runtime/WebRequest/CurlWWW.h"
#include "Runtime/WebRequest/WebRequestUrl.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "Runtime/WebStream/StreamDownloadList.h"
#include "Runtime/WebStream/WebStreamHeader.h"

const char kEngineVersionHeader[] = "X-Zelvo-Version";
const char kEngineVersion[] = "4.6.9f1";

namespace
{
WWW* CreateCurlRequest(const std::string& url, const uint8_t* postData, int postLength, const WWW::HeaderMap& headers,
                       bool cached, int cacheVersion, uint32_t expectedCrc)
{
    return new CurlWWW(url, postData, postLength, headers, cached, cacheVersion, expectedCrc);
}

std::atomic<PlatformWWWFactory> g_Factory{CreateCurlRequest};
}

void SetPlatformWWWFactory(PlatformWWWFactory factory)
{
    g_Factory.store(factory != nullptr ? factory : CreateCurlRequest);
}

WWW* WWW::Create(const std::string& url, const uint8_t* postData, int postLength, const HeaderMap& headers,
                 bool cached, int cacheVersion, uint32_t expectedCrc)
{
    HeaderMap copy = headers;
    // Compared exactly, so "https" matches too and "HTTP" does not.
    if (url.size() > 3 && url.compare(0, 4, "http") == 0)
        copy[kEngineVersionHeader] = kEngineVersion;
    if (cached)
        InstallDiskCacheStreams();
    return g_Factory.load()(url, postData, postLength, copy, cached, cacheVersion, expectedCrc);
}

WWW::WWW(bool cached, int cacheVersion, uint32_t expectedCrc)
    : m_Cached(cached), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc)
{
}

WWW::~WWW()
{
    // The decoder thread keeps running until the download's last reference goes.
    if (StreamDownload* download = GetStreamDownload())
        download->Release();
}

void WWW::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void WWW::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

uint64_t WWW::GetExpectedSize()
{
    return GetExpectedStreamSize(*this);
}

std::string WWW::GetError()
{
    std::string requestError = GetRequestError();
    if (!requestError.empty())
        return requestError;
    if (!m_Error.empty())
        return m_Error;
    StreamDownload* download = GetStreamDownload();
    if (download == nullptr || !download->IsFailed())
        return std::string();
    // The host only: the path and query of the URL may hold a token.
    m_Error = download->GetError() + " URL: " + GetUrlHost(GetUrl());
    return m_Error;
}

bool WWW::IsCached()
{
    StreamDownload* download = GetStreamDownload();
    if (download == nullptr)
        return m_Cached;
    // Before its stream exists the download caches exactly when the request asked;
    // a cache that failed on the first bytes left a memory stream instead.
    Mutex::AutoLock lock(GetDownloadListMutex());
    FileStream* stream = download->GetFileStream();
    if (stream == nullptr)
        return m_Cached;
    FileStreamKind kind = stream->GetKind();
    return kind == kFileStreamCompressedDiskCache || kind == kFileStreamUncompressedDiskCache;
}

void WWW::SetThreadPriority(int priority)
{
    std::lock_guard<std::mutex> lock(m_PriorityMutex);
    m_DecoderThreadPriority = priority;
    if (StreamDownload* download = GetStreamDownload())
        download->SetDecoderThreadPriority(priority);
}

bool WWW::IsDone()
{
    StreamDownload* download = GetStreamDownload();
    return download != nullptr ? IsDownloadDone(*download) : IsRequestDone();
}

void FeedWebStreamData(WWW& request, bool allReceived)
{
    if (!request.m_StreamKindDecided)
    {
        WebStreamHeader header;
        request.LockPartialData();
        const uint8_t* bytes = request.GetPartialData();
        WebStreamHeaderResult result =
            bytes != nullptr ? ParseWebStreamHeader(header, bytes, bytes + request.GetPartialSize())
                             : kWebStreamHeaderNeedsMoreBytes;
        request.UnlockPartialData();
        if (result == kWebStreamHeaderNotAWebStream)
        {
            request.m_StreamKindDecided = true;
        }
        else if (result == kWebStreamHeaderParsed)
        {
            StreamDownload* download =
                request.m_Cached ? new StreamDownload(request.GetUrl(), request.m_CacheVersion, request.m_ExpectedCrc)
                                 : new StreamDownload(std::string(), 0, request.m_ExpectedCrc);
            download->Retain();
            std::lock_guard<std::mutex> lock(request.m_PriorityMutex);
            download->SetDecoderThreadPriority(request.m_DecoderThreadPriority);
            request.m_StreamDownload.store(download, std::memory_order_release);
            request.m_StreamKindDecided = true;
        }
    }

    StreamDownload* download = request.GetStreamDownload();
    if (download == nullptr)
        return;
    request.LockPartialData();
    const uint8_t* bytes = request.GetPartialData();
    size_t size = request.GetPartialSize();
    if (size > request.m_BytesHandedOver || allReceived)
    {
        size_t from = request.m_BytesHandedOver < size ? request.m_BytesHandedOver : size;
        QueueDownloadedBytes(*download, bytes + from, size - from, allReceived);
        request.m_BytesHandedOver = size;
    }
    request.UnlockPartialData();
}

uint64_t GetExpectedStreamSize(WWW& request)
{
    StreamDownload* download = request.GetStreamDownload();
    if (download == nullptr || !download->IsHeaderSkipped())
        return 0;
    return download->GetHeader().fileSize;
}

double EstimateTimeRemaining(uint64_t received, uint64_t expected, double startTime)
{
    double elapsed = GetTimeSinceStartup() - startTime;
    if (elapsed < 0.1)
        elapsed = 0.1;
    if (received >= expected)
        return 0.0;
    double rate = static_cast<double>(received) / elapsed;
    return static_cast<double>(expected - received) / rate;
}
