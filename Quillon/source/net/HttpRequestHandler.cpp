#include "Quillon/source/net/HttpRequestHandler.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "Quillon/source/net/CookieLine.h"
#include "Quillon/source/net/CurlSession.h"
#include "Quillon/source/net/RedirectRules.h"
#include "Quillon/source/net/TransferRun.h"

namespace net {

namespace {

const char AbortedByCallback[] = "Operation was aborted by a call-back function";
const char TimedOut[] = "HTTP request did timeout";
const char ConnectionFailed[] = "The HTTP connection failed";
const char NoConnection[] = "Unable to create a URL Connection";
const char HeadersTooLarge[] = "HTTP response headers too large";
const char TooManyRedirects[] = "Maximum (16) redirects followed";
const char UnreadableRedirect[] = "HTTP redirect to a location that cannot be read";
const char ExchangesEnded[] = "HTTP requests were ended";
const int MaxRedirects = 16;

using Clock = std::chrono::steady_clock;

std::string bodyTooLarge(uint64_t limit)
{
    return "HTTP response body larger than " + std::to_string(limit) + " bytes";
}

bool hasLocation(const std::vector<std::string>& lines)
{
    const char prefix[] = "location: ";
    const size_t prefixLength = sizeof(prefix) - 1;
    for (const std::string& line : lines)
        if (line.size() > prefixLength && ::strncasecmp(line.c_str(), prefix, prefixLength) == 0)
            return true;
    return false;
}

// Whole milliseconds until the deadline, rounded up; 0 or less once it passed.
long millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<long>((left + 999) / 1000);
}

bool isBlankText(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::vector<std::string> cookieLines(CURL* handle, const std::string& url)
{
    std::vector<std::string> lines;
    CookieTarget target;
    curl_slist* stored = nullptr;
    if (!cookieTargetFromUrl(url, target) || curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &stored) != CURLE_OK)
        return lines;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (curl_slist* item = stored; item != nullptr; item = item->next)
    {
        std::string line;
        if (item->data != nullptr && cookieLineForTarget(item->data, target, now, line))
            lines.push_back(line);
    }
    curl_slist_free_all(stored);
    return lines;
}

}

HttpRequestHandler::HttpRequestHandler(HttpResponse& response) : m_response(response)
{
    m_errorBuffer[0] = '\0';
}

void HttpRequestHandler::start()
{
    m_response.statusCode = 0;
    if (getExchangesEnded())
    {
        m_errorMessage = ExchangesEnded;
        return;
    }
    const CurlSession::PooledHandle pooled = CurlSession::instance().acquireHandle();
    m_handle = pooled.handle;
    if (m_handle == nullptr)
    {
        m_errorMessage = NoConnection;
        return;
    }
    const auto limit = std::chrono::microseconds(static_cast<int64_t>(std::ceil(timeoutMilliseconds * 1000.0f)));
    const Clock::time_point deadline = Clock::now() + limit;
    Hop hop;
    hop.url = url;
    hop.requestType = requestType;
    CURLcode code = CURLE_OK;
    // Once a hop left the first origin, credentials stay behind even when a
    // later hop comes back: the other origin chose where that hop goes.
    bool firstOrigin = true;
    for (int redirects = 0;; ++redirects)
    {
        const long left = millisecondsLeft(deadline);
        if (left <= 0)
        {
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        firstOrigin = firstOrigin && (redirects == 0 || sameOrigin(hop.url, url));
        curl_slist* lines = headerList(firstOrigin);
        configure(m_handle, lines, hop, left);
        code = runTransfer(pooled.multi, m_handle);
        if (code == CURLE_ABORTED_BY_CALLBACK && getExchangesEnded())
            abort(ExchangesEnded);
        curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(lines);
        if (!followRedirect(code, redirects, hop))
            break;
    }
    finish(code);
    CurlSession::instance().releaseHandle(pooled);
    m_handle = nullptr;
    if (m_callbackException)
        std::rethrow_exception(m_callbackException);
}

curl_slist* HttpRequestHandler::headerList(bool firstOrigin) const
{
    curl_slist* lines = nullptr;
    for (const auto& header : headers)
    {
        if (!firstOrigin && !mayCrossOrigins(header.first))
            continue;
        // libcurl drops "name:" with nothing after it; "name;" sends it empty.
        const std::string line = isBlankText(header.second) ? header.first + ";" : header.first + ":" + header.second;
        lines = curl_slist_append(lines, line.c_str());
    }
    if (firstOrigin && !cookies.empty())
    {
        std::string text;
        for (const auto& cookie : cookies)
            text += cookie.first + "=" + cookie.second + "; ";
        lines = curl_slist_append(lines, ("Cookie: " + text).c_str());
    }
    if (headers.count("expect") == 0)
        lines = curl_slist_append(lines, "Expect:");  // no 100-continue round trip
    return lines;
}

bool HttpRequestHandler::followRedirect(CURLcode code, int redirects, Hop& hop)
{
    if (code != CURLE_OK || !m_abortMessage.empty() || !m_redirecting)
        return false;
    if (redirects >= MaxRedirects)
    {
        abort(TooManyRedirects);
        return false;
    }
    char* location = nullptr;
    long status = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    if (curl_easy_getinfo(m_handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || location == nullptr)
    {
        abort(UnreadableRedirect);
        return false;
    }
    // Other schemes are refused by the handle's protocol list when the hop starts.
    hop.url = location;
    hop.requestType = requestTypeAfterRedirect(hop.requestType, status);
    m_redirecting = false;
    return true;
}

void HttpRequestHandler::configure(CURL* handle, curl_slist* lines, const Hop& hop, long timeout)
{
    // Every option that differs between exchanges is set here, since pooled
    // handles keep what the last exchange set.
    curl_easy_setopt(handle, CURLOPT_URL, hop.url.c_str());
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeout);
    // Refuses a declared length past the budget before any of the body arrives.
    const uint64_t declaredLimit = std::min<uint64_t>(bodySizeLimit, std::numeric_limits<curl_off_t>::max());
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(declaredLimit));
    CurlSession::applyTrust(handle);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lines);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &HttpRequestHandler::onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HttpRequestHandler::onData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    // Called at least once a second, also while the server keeps silent.
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &HttpRequestHandler::onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    const bool withBody = (hop.requestType == 1 || hop.requestType == 2) && data != nullptr;
    if (withBody)
    {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data->size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, data->data());
    }
    else
    {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    const char* method = hop.requestType == 2 ? "PUT" : hop.requestType == 3 ? "DELETE" : nullptr;
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method);
}

size_t HttpRequestHandler::onHeader(char* data, size_t size, size_t count, void* self)
{
    HttpRequestHandler& handler = *static_cast<HttpRequestHandler*>(self);
    const size_t length = size * count;
    try
    {
        switch (handler.m_headerReader.take(data, length))
        {
        case ResponseHeaderReader::StatusLine:
            handler.beginResponse();
            break;
        case ResponseHeaderReader::EndOfHeaders:
            handler.endHeaders();
            break;
        case ResponseHeaderReader::TooLarge:
            handler.abort(HeadersTooLarge);
            return 0;
        default:
            break;
        }
        return length;
    }
    catch (...)
    {
        handler.m_callbackException = std::current_exception();
        handler.abort(AbortedByCallback);
        return 0;
    }
}

int HttpRequestHandler::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    if (!getExchangesEnded())
        return 0;
    static_cast<HttpRequestHandler*>(self)->abort(ExchangesEnded);
    return 1;
}

size_t HttpRequestHandler::onData(char* data, size_t size, size_t count, void* self)
{
    HttpRequestHandler& handler = *static_cast<HttpRequestHandler*>(self);
    try
    {
        return handler.takeData(data, size * count);
    }
    catch (...)
    {
        handler.m_callbackException = std::current_exception();
        handler.abort(AbortedByCallback);
        return 0;
    }
}

void HttpRequestHandler::beginResponse()
{
    m_responsePending = true;
    m_redirecting = false;
    m_downloadedSize = 0;
    m_response.body.clear();
}

void HttpRequestHandler::endHeaders()
{
    long status = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    m_redirecting = isFollowedRedirect(status) && hasLocation(m_headerReader.getLines());
    if (m_redirecting)
        m_responsePending = false;
}

bool HttpRequestHandler::deliverResponse()
{
    m_responsePending = false;
    long code = 0;
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_getinfo(m_handle, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    m_response.statusCode = static_cast<int32_t>(code);
    m_response.url = effectiveUrl != nullptr ? effectiveUrl : url;
    m_response.headers = m_headerReader.getLines();
    m_response.cookies = cookieLines(m_handle, m_response.url);
    if (!writeHeaderFunction)
        return true;
    for (const std::string& line : m_headerReader.takeLines())
    {
        if (writeHeaderFunction(line.data(), line.size()) != line.size())
        {
            abort(AbortedByCallback);
            return false;
        }
    }
    m_response.headers.clear();
    return true;
}

size_t HttpRequestHandler::takeData(const char* bytes, size_t length)
{
    if (length == 0)
        return 0;
    if (length > bodySizeLimit - std::min(m_exchangeBodyBytes, bodySizeLimit))
    {
        abort(bodyTooLarge(bodySizeLimit));
        return 0;
    }
    m_exchangeBodyBytes += length;
    if (m_redirecting)
        return length;
    if (m_responsePending && !deliverResponse())
        return 0;
    m_downloadedSize += length;
    if (writeFunction)
    {
        if (writeFunction(bytes, length) != length)
        {
            abort(AbortedByCallback);
            return 0;
        }
    }
    else
    {
        m_response.body.append(bytes, length);
    }
    const double received = static_cast<double>(m_downloadedSize);
    const double chunk = static_cast<double>(length);
    if (progressFunction && !progressFunction(received, received, chunk, chunk))
    {
        abort(AbortedByCallback);
        return 0;
    }
    return length;
}

void HttpRequestHandler::abort(const std::string& message)
{
    if (m_abortMessage.empty())
        m_abortMessage = message;
}

void HttpRequestHandler::finish(CURLcode code)
{
    if (m_abortMessage.empty() && code == CURLE_OK && m_responsePending)
    {
        try
        {
            deliverResponse();
        }
        catch (...)
        {
            m_callbackException = std::current_exception();
            abort(AbortedByCallback);
        }
    }
    if (!m_abortMessage.empty())
        m_errorMessage = m_abortMessage;
    else if (code == CURLE_OPERATION_TIMEDOUT)
        m_errorMessage = TimedOut;
    else if (code == CURLE_FILESIZE_EXCEEDED)
        m_errorMessage = bodyTooLarge(bodySizeLimit);
    else if (code != CURLE_OK && m_errorBuffer[0] != '\0')
        m_errorMessage = m_errorBuffer;
    else if (code != CURLE_OK)
        m_errorMessage = curl_easy_strerror(code);
    if (!m_errorMessage.empty())
        m_response.statusCode = 0;
    else if (m_response.statusCode == 0)
        m_errorMessage = ConnectionFailed;
}

}
