#include "Runtime/WebRequest/CurlWWW.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <curl/curl.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/WebRequest/HttpStatusText.h"
#include "Runtime/WebStream/StreamDownload.h"

namespace
{
std::atomic<double> g_TimeoutSeconds{60.0};
std::mutex g_CertificateMutex;
std::string g_CertificateAuthorityFile;

// A known length is reserved up front, but never more than this on the
// server's word alone.
const size_t kMaximumReservation = 64u << 20;
const long kMaximumRedirects = 10;

// One share for every request, so that a request reuses the connection, the
// resolved name and the TLS session an earlier one left open.
class CurlShare
{
public:
    CurlShare()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_Share = curl_share_init();
        curl_share_setopt(m_Share, CURLSHOPT_LOCKFUNC, &CurlShare::Lock);
        curl_share_setopt(m_Share, CURLSHOPT_UNLOCKFUNC, &CurlShare::Unlock);
        curl_share_setopt(m_Share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(m_Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(m_Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    CURLSH* Get() const { return m_Share; }

private:
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* share)
    {
        static_cast<CurlShare*>(share)->m_Locks[data].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* share)
    {
        static_cast<CurlShare*>(share)->m_Locks[data].unlock();
    }

    CURLSH* m_Share = nullptr;
    std::mutex m_Locks[CURL_LOCK_DATA_LAST];
};

// Lives until the process ends: requests of any thread may still hold it.
CURLSH* GetCurlShare()
{
    static CurlShare* share = new CurlShare();
    return share->Get();
}

bool StartsWithWebScheme(const std::string& url)
{
    return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

// A header that could end its line early would let the caller's text add
// headers or a body of its own: such headers are left out.
bool IsSafeHeader(const std::string& name, const std::string& value)
{
    if (name.empty() || name.find_first_of(":\r\n \t", 0) != std::string::npos)
        return false;
    for (char c : name + value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

std::string TrimLineEnd(const char* line, size_t length)
{
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    return std::string(line, length);
}

std::string StatusError(int status)
{
    return FormatString("%d: %s", status, GetHttpStatusText(status));
}
}  // namespace

void SetWebRequestTimeout(double seconds)
{
    g_TimeoutSeconds.store(seconds > 0.0 ? seconds : 60.0);
}

void SetWebRequestCertificateAuthorityFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_CertificateMutex);
    g_CertificateAuthorityFile = path;
}

std::string RemoveUserInfoFromUrl(const std::string& url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    size_t hostStart = scheme + 3;
    size_t authorityEnd = url.find_first_of("/?#", hostStart);
    if (authorityEnd == std::string::npos)
        authorityEnd = url.size();
    size_t at = url.rfind('@', authorityEnd - 1);
    if (at == std::string::npos || at < hostStart || authorityEnd == hostStart)
        return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

struct CurlWWW::Transfer
{
    CurlWWW* owner = nullptr;
    CURL* handle = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool webScheme = false;
    bool firstBody = true;
    // The lines of the response being received; a redirect starts a new one.
    std::string headerBlock;
    bool blockHasLocation = false;
    // The final response's status failed the request.
    bool statusRefused = false;

    ~Transfer()
    {
        curl_slist_free_all(headerList);
        if (handle != nullptr)
            curl_easy_cleanup(handle);
    }

    static size_t OnHeader(char* line, size_t size, size_t count, void* transfer)
    {
        Transfer* self = static_cast<Transfer*>(transfer);
        return self->owner->OnHeaderLine(*self, line, size * count) ? size * count : 0;
    }

    static size_t OnBody(char* bytes, size_t size, size_t count, void* transfer)
    {
        Transfer* self = static_cast<Transfer*>(transfer);
        if (self->firstBody)
        {
            self->firstBody = false;
            curl_off_t length = -1;
            curl_easy_getinfo(self->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (length > 0 && self->owner->m_ExpectedLength.load() == 0)
                self->owner->m_ExpectedLength.store(static_cast<uint64_t>(length));
            self->owner->m_ResponseReceived.store(true, std::memory_order_release);
        }
        // Returning a short count makes libcurl stop the transfer.
        return self->owner->OnBody(bytes, size * count) ? size * count : 0;
    }

    static int OnProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
    {
        CurlWWW* owner = static_cast<Transfer*>(transfer)->owner;
        if (uploadTotal > 0)
            owner->m_UploadProgress.store(static_cast<double>(uploaded) / static_cast<double>(uploadTotal));
        return owner->m_Abort.load(std::memory_order_acquire) ? 1 : 0;
    }
};

CurlWWW::CurlWWW(const std::string& url, const uint8_t* postData, int postLength, const HeaderMap& headers,
                 bool cached, int cacheVersion, uint32_t expectedCrc)
    : WWW(cached, cacheVersion, expectedCrc), m_Url(url), m_DisplayUrl(RemoveUserInfoFromUrl(url)), m_Headers(headers)
{
    // A body of length 0 makes a plain download.
    if (postData != nullptr && postLength > 0)
    {
        m_PostData.assign(postData, postData + postLength);
        m_IsPost = true;
    }
    m_StartTime = GetTimeSinceStartup();
    m_Thread.SetName("WebRequest");
    if (!m_Thread.Run(&CurlWWW::RequestThread, this))
        Finish("Could not start the web request thread.");
}

CurlWWW::~CurlWWW()
{
    m_Abort.store(true, std::memory_order_release);
    m_Thread.WaitForExit();
}

void* CurlWWW::RequestThread(void* request)
{
    static_cast<CurlWWW*>(request)->Perform();
    return nullptr;
}

void CurlWWW::Perform()
{
    CURLSH* share = GetCurlShare();
    Transfer transfer;
    transfer.owner = this;
    transfer.webScheme = StartsWithWebScheme(m_Url);
    transfer.handle = curl_easy_init();
    if (transfer.handle == nullptr)
    {
        Finish("Could not start the web request.");
        return;
    }
    CURL* handle = transfer.handle;
    curl_easy_setopt(handle, CURLOPT_SHARE, share);
    curl_easy_setopt(handle, CURLOPT_URL, m_Url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send the request on to another server, never to a local file.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaximumRedirects);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    double timeout = g_TimeoutSeconds.load();
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout * 1000.0));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(timeout)));
    {
        std::lock_guard<std::mutex> lock(g_CertificateMutex);
        if (!g_CertificateAuthorityFile.empty())
            curl_easy_setopt(handle, CURLOPT_CAINFO, g_CertificateAuthorityFile.c_str());
    }

    for (const auto& header : m_Headers)
    {
        if (!IsSafeHeader(header.first, header.second))
        {
            WarningString("Web request header '" + header.first + "' was left out: names and values may not break lines.");
            continue;
        }
        // "Name;" is libcurl's way of sending a header with an empty value.
        std::string line = header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
        transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
    }
    if (transfer.headerList != nullptr)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headerList);
    if (m_IsPost)
    {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_PostData.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_PostData.data());
    }

    CURLcode result = curl_easy_perform(handle);
    // Cancelled (or destroyed): the request stops where it is.
    if (m_Abort.load(std::memory_order_acquire) && !transfer.statusRefused)
        return;

    std::string error;
    if (transfer.statusRefused)
    {
        error = StatusError(GetStatus());
    }
    else if (result != CURLE_OK)
    {
        error = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
    }
    else if (transfer.webScheme)
    {
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        m_Status.store(static_cast<int>(status), std::memory_order_release);
        if (status < 200 || status > 299)
            error = StatusError(static_cast<int>(status));
    }
    Finish(error);
}

bool CurlWWW::OnHeaderLine(Transfer& transfer, const char* line, size_t length)
{
    if (!transfer.webScheme)
        return true;
    std::string text = TrimLineEnd(line, length);
    if (text.compare(0, 5, "HTTP/") == 0)
    {
        transfer.headerBlock.clear();
        transfer.blockHasLocation = false;
        return true;
    }
    if (!text.empty())
    {
        size_t colon = text.find(':');
        if (colon == std::string::npos)
            return true;
        std::string name = text.substr(0, colon);
        size_t valueStart = text.find_first_not_of(" \t", colon + 1);
        std::string value = valueStart == std::string::npos ? std::string() : text.substr(valueStart);
        transfer.headerBlock += name + ": " + value + "\n";
        if (StrICmp(name.c_str(), "location") == 0)
            transfer.blockHasLocation = true;
        return true;
    }

    // The blank line ending a response's headers.
    long status = 0;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    bool interim = status < 200 || (status >= 300 && status < 400 && transfer.blockHasLocation);
    if (interim)
        return true;
    m_Status.store(static_cast<int>(status), std::memory_order_release);
    curl_off_t announced = -1;
    curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    m_ExpectedLength.store(announced > 0 ? static_cast<uint64_t>(announced) : 0);
    {
        Mutex::AutoLock lock(m_DataMutex);
        m_ResponseHeaderText = transfer.headerBlock;
    }
    m_ResponseReceived.store(true, std::memory_order_release);
    if (status > 299)
    {
        transfer.statusRefused = true;
        return false;
    }
    return true;
}

bool CurlWWW::OnBody(const char* bytes, size_t length)
{
    if (m_Abort.load(std::memory_order_acquire))
        return false;
    size_t received = 0;
    {
        Mutex::AutoLock lock(m_DataMutex);
        if (m_Data.empty())
            m_Data.reserve(std::min<uint64_t>(std::max<uint64_t>(m_ExpectedLength.load(), 1024), kMaximumReservation));
        m_Data.insert(m_Data.end(), bytes, bytes + length);
        received = m_Data.size();
    }
    m_EstimatedTimeLeft.store(EstimateTimeRemaining(received, m_ExpectedLength.load(), m_StartTime));
    FeedWebStreamData(*this, false);
    return true;
}

void CurlWWW::Finish(const std::string& error)
{
    if (!error.empty())
    {
        Mutex::AutoLock lock(m_DataMutex);
        m_RequestError = error;
    }
    m_Done.store(true, std::memory_order_release);
    FeedWebStreamData(*this, true);
}

const uint8_t* CurlWWW::GetData()
{
    Mutex::AutoLock lock(m_DataMutex);
    return m_Data.empty() ? nullptr : m_Data.data();
}

size_t CurlWWW::GetSize()
{
    Mutex::AutoLock lock(m_DataMutex);
    return m_Data.size();
}

double CurlWWW::GetETA()
{
    return IsRequestDone() ? 0.0 : m_EstimatedTimeLeft.load();
}

void CurlWWW::Cancel()
{
    if (!IsRequestDone())
        m_Abort.store(true, std::memory_order_release);
}

float CurlWWW::GetProgress()
{
    if (IsRequestDone())
        return 1.0f;
    uint64_t expected = m_ExpectedLength.load();
    if (expected == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(GetSize()) / static_cast<double>(expected));
}

float CurlWWW::GetUploadProgress()
{
    return m_ResponseReceived.load(std::memory_order_acquire) ? 1.0f : static_cast<float>(m_UploadProgress.load());
}

std::string CurlWWW::GetResponseHeaders()
{
    Mutex::AutoLock lock(m_DataMutex);
    return m_ResponseHeaderText;
}

std::string CurlWWW::GetRequestError()
{
    Mutex::AutoLock lock(m_DataMutex);
    return m_RequestError;
}

uint64_t CurlWWW::GetExpectedSize()
{
    uint64_t announced = m_ExpectedLength.load();
    return announced != 0 ? announced : GetExpectedStreamSize(*this);
}

void CurlWWW::BlockUntilDone()
{
    m_Thread.WaitForExit();
    // A cancelled request never delivered its end, so its download would never finish.
    StreamDownload* download = GetStreamDownload();
    if (download != nullptr && IsRequestDone())
        WaitForDownload(*download);
}
