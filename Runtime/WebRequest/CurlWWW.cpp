/*
 * Carries out one web request on its own thread with libcurl and keeps the result for other
 * threads to read. The constructor starts the thread; Perform sets up a Transfer, runs one
 * exchange per redirect, and ends in Finish. During an exchange libcurl calls back into
 * OnHeaderLine, OnBody and OnProgress on that same thread. The body, header text and error are
 * shared under m_DataMutex, while flags and counters are atomics. Cancel and the destructor only
 * raise m_Abort, which the callbacks poll, and the destructor then waits for the thread.
 */
#include "Runtime/WebRequest/CurlWWW.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <curl/curl.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/WebRequest/HttpStatusText.h"
#include "Runtime/WebRequest/WebRequestUrl.h"
#include "Runtime/WebStream/StreamDownload.h"

namespace
{
// Settings for the whole process. SetUpTransfer reads them once per request, so a change does not
// affect a request already set up.
std::atomic<double> g_TimeoutSeconds{60.0};
std::atomic<uint64_t> g_BodyLimit{kDefaultWebRequestBodyLimit};
std::mutex g_CertificateMutex;
std::string g_CertificateAuthorityFile;

// A known length is reserved up front, but never more than this on the
// server's word alone.
const size_t kMaximumReservation = 64u << 20;
// Ten redirects are followed, which allows eleven exchanges; a redirect in the eleventh fails the
// request.
const long kMaximumRedirects = 10;
const char kAbortedError[] = "aborted";

// One share for every request, so that a request reuses the connection, the
// resolved name and the TLS session an earlier one left open.
class CurlShare
{
public:
    // Runs once, as the initialiser of the static in GetCurlShare, which the language guards when
    // several request threads arrive together. The lock functions are set before any data is
    // shared.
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
        // One mutex per kind of data, so a name lookup does not wait for a TLS session. The access
        // mode is ignored: readers exclude each other too.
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
    // A colon in the name would move the border between name and value: "X:Y" would be sent as a
    // header X. Values may hold colons and spaces.
    if (name.empty() || name.find_first_of(":\r\n \t", 0) != std::string::npos)
        return false;
    // A null character is refused because the line goes to libcurl as a C string and would be cut
    // off there.
    for (char c : name + value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

std::string TrimLineEnd(const char* line, size_t length)
{
    // Removes the line ending that libcurl passes along. The blank line closing a header block
    // becomes an empty string, which OnHeaderLine takes as the end of the headers.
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
    // Zero, negative and not-a-number values restore the 60 seconds.
    g_TimeoutSeconds.store(seconds > 0.0 ? seconds : 60.0);
}

void SetWebRequestBodyLimit(uint64_t bytes)
{
    // Zero means the default limit, not an unlimited body.
    g_BodyLimit.store(bytes > 0 ? bytes : kDefaultWebRequestBodyLimit);
}

void SetWebRequestCertificateAuthorityFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_CertificateMutex);
    g_CertificateAuthorityFile = path;
}

// The state of one request across all its exchanges. It lives on the stack of Perform and only the
// request thread touches it, so it needs no locks.
struct CurlWWW::Transfer
{
    CurlWWW* owner = nullptr;
    CURL* handle = nullptr;
    // Every header of the caller, and those that may go to another origin.
    curl_slist* headerList = nullptr;
    curl_slist* crossOriginHeaderList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // False for a file URL, which has no HTTP status: header lines are then ignored and the final
    // status check is skipped.
    bool webScheme = false;
    bool firstBody = true;
    uint64_t bodyLimit = 0;
    // The URL's user name and password, when it has both.
    bool hasCredentials = false;
    std::string user;
    std::string password;
    // This exchange may answer a challenge with them; it has answered one.
    bool credentialsOffered = false;
    bool challengeAnswered = false;
    // The lines of the response being received; a redirect starts a new one.
    std::string headerBlock;
    bool blockHasLocation = false;
    bool blockHasChallenge = false;
    // The response being received is not the final one: its body is dropped.
    bool skipBody = false;
    // The exchange ended in a redirect to follow.
    bool redirectPending = false;
    std::string redirectError;
    // The final response's status failed the request.
    bool statusRefused = false;
    bool bodyTooLarge = false;

    // The handle is cleaned up in the destructor's body, while errorBuffer, which the handle
    // points to, still exists.
    ~Transfer()
    {
        curl_slist_free_all(headerList);
        curl_slist_free_all(crossOriginHeaderList);
        if (handle != nullptr)
            curl_easy_cleanup(handle);
    }

    static size_t OnHeader(char* line, size_t size, size_t count, void* transfer)
    {
        Transfer* self = static_cast<Transfer*>(transfer);
        // A header line has at least one byte, so a result of 0 differs from the count offered and
        // makes libcurl stop.
        return self->owner->OnHeaderLine(*self, line, size * count) ? size * count : 0;
    }

    static size_t OnBody(char* bytes, size_t size, size_t count, void* transfer)
    {
        Transfer* self = static_cast<Transfer*>(transfer);
        // Claiming the bytes lets the exchange finish normally. A short count would make it fail,
        // and PerformWithRedirects would not follow the redirect.
        if (self->skipBody)
            return size * count;
        if (self->firstBody)
        {
            // A web response has already published its length and arrival in OnHeadersEnd. For a
            // file URL this first block of data is where both become known; a length of -1 means
            // unknown.
            self->firstBody = false;
            curl_off_t length = -1;
            curl_easy_getinfo(self->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (length > 0 && self->owner->m_ExpectedLength.load() == 0)
                self->owner->m_ExpectedLength.store(static_cast<uint64_t>(length));
            self->owner->m_ResponseReceived.store(true, std::memory_order_release);
        }
        // Returning a short count makes libcurl stop the transfer.
        return self->owner->OnBody(*self, bytes, size * count) ? size * count : 0;
    }

    // libcurl calls this while no data moves as well, so an abort also ends a stalled transfer. A
    // non-zero result stops it.
    static int OnProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
    {
        CurlWWW* owner = static_cast<Transfer*>(transfer)->owner;
        // A plain download has no upload total, and dividing by it must be avoided.
        if (uploadTotal > 0)
            owner->m_UploadProgress.store(static_cast<double>(uploaded) / static_cast<double>(uploadTotal));
        return owner->m_Abort.load(std::memory_order_acquire) ? 1 : 0;
    }
};

// The thread starts last, since it uses the members set before it. If it cannot start, Finish runs
// on the caller's thread, so the request still ends as done with an error.
CurlWWW::CurlWWW(const std::string& url, const uint8_t* postData, int postLength, const HeaderMap& headers,
                 bool cached, int cacheVersion, uint32_t expectedCrc)
    : WWW(cached, cacheVersion, expectedCrc), m_Url(url), m_DisplayUrl(RemoveUserInfoFromUrl(url)), m_Headers(headers)
{
    // A body of length 0 makes a plain download.
    if (postData != nullptr && postLength > 0)
    {
        // libcurl is given a pointer to this copy and not to the caller's bytes, which need not
        // outlive the constructor.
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
    // The flag goes up before the wait, which would otherwise last until the transfer ended by
    // itself. Without the wait the thread would go on using a destroyed object.
    m_Abort.store(true, std::memory_order_release);
    m_Thread.WaitForExit();
}

void* CurlWWW::RequestThread(void* request)
{
    static_cast<CurlWWW*>(request)->Perform();
    return nullptr;
}

// Both ways out go through Finish, so the request is marked done even when no handle could be
// made.
void CurlWWW::Perform()
{
    // First: it also runs libcurl's global set-up.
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
    curl_easy_setopt(transfer.handle, CURLOPT_SHARE, share);
    SetUpTransfer(transfer);
    int result = PerformWithRedirects(transfer);
    Finish(GetTransferError(transfer, result));
}

// Sets what holds for the whole request. The handle keeps its options from one exchange to the
// next, and PrepareExchange sets those that change.
void CurlWWW::SetUpTransfer(Transfer& transfer)
{
    CURL* handle = transfer.handle;
    // Redirects are followed here, one exchange at a time, so that each one
    // decides which headers and credentials go along.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Credentials come from ReadUrlCredentials alone: a URL that still holds
    // any is refused rather than sent with them unasked.
    curl_easy_setopt(handle, CURLOPT_DISALLOW_USERNAME_IN_URL, 1L);
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Progress reports are off by default; without this line OnProgress would not run.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    // The timeout limits connecting and stalling, not the whole transfer: a long download
    // continues as long as data keeps moving.
    double timeout = g_TimeoutSeconds.load();
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout * 1000.0));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds only, and 0 would turn the stall check off, hence the minimum of 1. A timeout
    // of 0.5 gives 500 ms to connect and 1 second of stalling.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(timeout)));
    {
        // libcurl copies the path, so the lock is needed only during the call.
        std::lock_guard<std::mutex> lock(g_CertificateMutex);
        if (!g_CertificateAuthorityFile.empty())
            curl_easy_setopt(handle, CURLOPT_CAINFO, g_CertificateAuthorityFile.c_str());
    }
    // Taken once, so the header check, the body check and the error text all use the same limit.
    transfer.bodyLimit = g_BodyLimit.load();

    for (const auto& header : m_Headers)
    {
        if (!IsSafeHeader(header.first, header.second))
        {
            WarningString("Web request header '" + header.first + "' was left out: names and values may not break lines.");
            continue;
        }
        // "Name;" is libcurl's way of sending a header with an empty value.
        std::string line = header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
        // The list copies the text, so the local string may go. A header that may cross origins is
        // put in both lists.
        transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
        if (IsHeaderKeptAcrossOrigins(header.first))
            transfer.crossOriginHeaderList = curl_slist_append(transfer.crossOriginHeaderList, line.c_str());
    }

    if (ReadUrlCredentials(m_Url, transfer.user, transfer.password))
    {
        transfer.hasCredentials = !transfer.user.empty() && !transfer.password.empty();
        if (transfer.hasCredentials && GetUrlScheme(m_Url) != "https")
            WarningString("The user name and password of the URL " + m_DisplayUrl +
                          " were left out: they are sent over https only.");
    }
}

// Returns the libcurl code of the last exchange, or a code of its own with redirectError set.
// Example: a POST to origin A is answered with 302 to origin B, so the second exchange is a GET
// with the cross-origin headers and no credentials. If B redirects back to A, the third one still
// gets none.
int CurlWWW::PerformWithRedirects(Transfer& transfer)
{
    std::string url = RemoveUserInfoFromUrl(m_Url);
    const std::string requestOrigin = GetUrlOrigin(url);
    bool post = m_IsPost;
    bool sameOrigin = true;
    for (long redirects = 0;; ++redirects)
    {
        PrepareExchange(transfer, url, post, sameOrigin, redirects == 0);
        CURLcode result = curl_easy_perform(transfer.handle);
        // A refused status or an oversized body also ends here as a failed result, because the
        // callbacks stopped the transfer; GetTransferError tells them apart.
        if (result != CURLE_OK || !transfer.redirectPending)
            return result;
        if (redirects == kMaximumRedirects)
        {
            transfer.redirectError = FormatString("Maximum (%ld) redirects followed", kMaximumRedirects);
            return CURLE_TOO_MANY_REDIRECTS;
        }
        // libcurl gives the target as an absolute URL, even for a relative Location. The string
        // belongs to the handle, so it is copied before the handle is used again.
        char* location = nullptr;
        curl_easy_getinfo(transfer.handle, CURLINFO_REDIRECT_URL, &location);
        std::string next = location != nullptr ? RemoveUserInfoFromUrl(location) : std::string();
        std::string scheme = GetUrlScheme(next);
        if (scheme != "http" && scheme != "https")
        {
            transfer.redirectError = "A redirect to a URL other than http or https was refused.";
            return CURLE_UNSUPPORTED_PROTOCOL;
        }
        long status = 0;
        curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
        // A 303 turns the request into a GET, and so do 301 and 302 after a POST. Other redirects,
        // such as 307, send the same method and body again.
        if (status == 303 || ((status == 301 || status == 302) && post))
            post = false;
        // Once the request has left its origin, its credentials stay behind for good.
        sameOrigin = sameOrigin && GetUrlOrigin(next) == requestOrigin;
        url = next;
    }
}

// Every option here is set in both of its cases, because the handle still holds the values of the
// previous exchange.
void CurlWWW::PrepareExchange(Transfer& transfer, const std::string& url, bool post, bool sameOrigin, bool first)
{
    CURL* handle = transfer.handle;
    // Left set, this mark would make the loop follow a redirect after the final response. skipBody
    // needs no reset here, since each status line clears it.
    transfer.redirectPending = false;
    transfer.challengeAnswered = false;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Only the caller's URL may name a local file, never a server's redirect.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, first ? "http,https,file" : "http,https");
    // libcurl keeps the pointer and does not copy the list; Transfer owns both lists until the
    // request is over.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, sameOrigin ? transfer.headerList : transfer.crossOriginHeaderList);
    if (post)
    {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // The size is given explicitly because the body may contain null bytes. The data is not
        // copied, so m_PostData must stay unchanged while the thread runs.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_PostData.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_PostData.data());
    }
    else
    {
        // Also switches the handle back from an earlier POST.
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    // The URL's credentials answer a server's challenge (with more than one
    // method allowed, libcurl sends nothing until it is asked), over https,
    // to the request's own origin only.
    transfer.credentialsOffered = transfer.hasCredentials && sameOrigin && GetUrlScheme(url) == "https";
    // A null pointer clears the name and password that an earlier exchange may have set.
    const char* user = transfer.credentialsOffered ? transfer.user.c_str() : nullptr;
    const char* password = transfer.credentialsOffered ? transfer.password.c_str() : nullptr;
    curl_easy_setopt(handle, CURLOPT_USERNAME, user);
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password);
    curl_easy_setopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
}

// Picks the most specific reason, and an empty string means success. The refusals come first
// because libcurl reports them only as a general write error.
std::string CurlWWW::GetTransferError(Transfer& transfer, int result)
{
    if (transfer.statusRefused)
        return StatusError(GetStatus());
    if (transfer.bodyTooLarge)
        return FormatString("The response is larger than the limit of %llu bytes.",
                            static_cast<unsigned long long>(transfer.bodyLimit));
    // A cancel that came too late to stop the transfer does not spoil a successful result.
    if (m_Abort.load(std::memory_order_acquire) && result != CURLE_OK)
        return kAbortedError;
    if (!transfer.redirectError.empty())
        return transfer.redirectError;
    // The buffer holds the details of this failure; the general text for the code is used when it
    // is empty.
    if (result != CURLE_OK)
        return transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(result));
    if (!transfer.webScheme)
        return std::string();
    // Catches a status that OnHeadersEnd let pass as not final. A 401 whose challenge libcurl
    // could not answer, for instance, completes without a transfer error and fails here.
    long status = 0;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    m_Status.store(static_cast<int>(status), std::memory_order_release);
    return status < 200 || status > 299 ? StatusError(static_cast<int>(status)) : std::string();
}

// Receives the header lines one at a time. Returning false stops the transfer, which only the
// blank line's check in OnHeadersEnd can cause.
bool CurlWWW::OnHeaderLine(Transfer& transfer, const char* line, size_t length)
{
    if (!transfer.webScheme)
        return true;
    std::string text = TrimLineEnd(line, length);
    if (text.compare(0, 5, "HTTP/") == 0)
    {
        // Each response's block starts with its status line.
        transfer.headerBlock = text + "\n";
        transfer.blockHasLocation = false;
        transfer.blockHasChallenge = false;
        transfer.skipBody = false;
        return true;
    }
    if (!text.empty())
    {
        size_t colon = text.find(':');
        if (colon == std::string::npos)
            return true;
        // The line is stored again with a single space after the colon: "Location:   x" becomes
        // "Location: x". A missing value is kept as an empty one.
        std::string name = text.substr(0, colon);
        size_t valueStart = text.find_first_not_of(" \t", colon + 1);
        std::string value = valueStart == std::string::npos ? std::string() : text.substr(valueStart);
        transfer.headerBlock += name + ": " + value + "\n";
        if (StrICmp(name.c_str(), "location") == 0)
            transfer.blockHasLocation = true;
        if (StrICmp(name.c_str(), "www-authenticate") == 0)
            transfer.blockHasChallenge = true;
        return true;
    }
    return OnHeadersEnd(transfer);
}

// Decides whether a response is the final one. Only the final one is published to other threads,
// so they do not see the status or headers of a redirect.
bool CurlWWW::OnHeadersEnd(Transfer& transfer)
{
    long status = 0;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    // An interim response such as 100 is followed by another, whose status line starts a new
    // block.
    if (status < 200)
        return true;
    // Without a Location there is nothing to follow: a 304, say, goes on as the final response and
    // fails below.
    if (status >= 300 && status < 400 && transfer.blockHasLocation)
    {
        transfer.redirectPending = true;
        transfer.skipBody = true;
        return true;
    }
    // libcurl answers the first challenge with the URL's credentials and asks again.
    if (status == 401 && transfer.credentialsOffered && transfer.blockHasChallenge && !transfer.challengeAnswered)
    {
        transfer.challengeAnswered = true;
        transfer.skipBody = true;
        return true;
    }

    m_Status.store(static_cast<int>(status), std::memory_order_release);
    curl_off_t announced = -1;
    curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // Zero stands for an unknown length.
    m_ExpectedLength.store(announced > 0 ? static_cast<uint64_t>(announced) : 0);
    {
        Mutex::AutoLock lock(m_DataMutex);
        m_ResponseHeaderText = transfer.headerBlock;
    }
    // Set after the status, length and header text, so a thread that sees this flag with acquire
    // order also sees those.
    m_ResponseReceived.store(true, std::memory_order_release);
    if (status > 299)
    {
        // Stopping here means that the body of an error response is not downloaded.
        transfer.statusRefused = true;
        return false;
    }
    // An announced length over the limit is refused before any body arrives; OnBody still counts,
    // since the length may be missing.
    if (announced > 0 && static_cast<uint64_t>(announced) > transfer.bodyLimit)
    {
        transfer.bodyTooLarge = true;
        return false;
    }
    return true;
}

bool CurlWWW::OnBody(Transfer& transfer, const char* bytes, size_t length)
{
    if (m_Abort.load(std::memory_order_acquire))
        return false;
    size_t received = 0;
    {
        Mutex::AutoLock lock(m_DataMutex);
        // Compares with the room left, and the minimum keeps the subtraction from wrapping below
        // zero. With a limit of 100 and 90 bytes held, 10 more fit and 11 are refused.
        if (length > transfer.bodyLimit - std::min<uint64_t>(m_Data.size(), transfer.bodyLimit))
        {
            transfer.bodyTooLarge = true;
            return false;
        }
        if (m_Data.empty())
        {
            // An unknown length reserves 1024 bytes. An announced 1 GiB reserves 64 MiB, if the
            // limit allows that much, and the vector grows from there.
            uint64_t reservation = std::max<uint64_t>(m_ExpectedLength.load(), 1024);
            m_Data.reserve(std::min<uint64_t>({reservation, kMaximumReservation, transfer.bodyLimit}));
        }
        m_Data.insert(m_Data.end(), bytes, bytes + length);
        received = m_Data.size();
    }
    m_EstimatedTimeLeft.store(EstimateTimeRemaining(received, m_ExpectedLength.load(), m_StartTime));
    // Called after the block above has released m_DataMutex, which GetData and GetSize lock
    // themselves.
    FeedWebStreamData(*this, false);
    return true;
}

// The error is stored before m_Done is set, so a thread that sees the request done also finds its
// error. The last feed comes after both and marks the end of the data.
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
    // The lock covers only fetching the pointer. It stays valid until OnBody appends again, which
    // may move the bytes, so reading through it belongs after the request is done.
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

// Returns at once. The request thread notices the flag at its next callback and then finishes with
// the error "aborted".
void CurlWWW::Cancel()
{
    if (!IsRequestDone())
        m_Abort.store(true, std::memory_order_release);
}

float CurlWWW::GetProgress()
{
    // A failed request reports 1 as well, so this tells that the work is over and not that it
    // succeeded.
    if (IsRequestDone())
        return 1.0f;
    uint64_t expected = m_ExpectedLength.load();
    // The length is unknown, so no fraction can be given. Otherwise 50 of 200 bytes make 0.25.
    if (expected == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(GetSize()) / static_cast<double>(expected));
}

float CurlWWW::GetUploadProgress()
{
    // A final response counts as a complete upload, whatever fraction the last progress report
    // left behind.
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
    // With no length announced, the stream download is asked for its expected size instead.
    return announced != 0 ? announced : GetExpectedStreamSize(*this);
}

void CurlWWW::BlockUntilDone()
{
    // The thread is joined first, because its last step in Finish hands over the end of the data.
    // Only then can waiting for the stream download come to an end.
    m_Thread.WaitForExit();
    StreamDownload* download = GetStreamDownload();
    if (download != nullptr && IsRequestDone())
        WaitForDownload(*download);
}
