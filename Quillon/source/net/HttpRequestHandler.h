#pragma once
// One exchange of net::HttpRequest over a libcurl easy handle, on the calling
// thread. It fills the caller's response as the transfer goes: header lines and
// body restart with each response (redirects, interim answers), and the
// response's status, URL and cookie lines are taken when its body begins or the
// transfer ends. Redirects are followed here, hop by hop, under the rules of
// RedirectRules.h; a redirect's own body is dropped. Any failure leaves status 0
// and an error message.

#include <curl/curl.h>

#include <cstdint>
#include <exception>
#include <map>
#include <string>

#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/net/ResponseHeaderReader.h"

namespace net {

class HttpRequestHandler
{
public:
    explicit HttpRequestHandler(HttpResponse& response);
    HttpRequestHandler(const HttpRequestHandler&) = delete;
    HttpRequestHandler& operator=(const HttpRequestHandler&) = delete;

    // Runs the whole exchange. An exception thrown by a callback ends the
    // transfer and is thrown again from here.
    void start();
    const std::string& getErrorMessage() const { return m_errorMessage; }

    std::string url;
    int32_t requestType = 0;              // 0 GET, 1 POST, 2 PUT, 3 DELETE; others GET
    const std::string* data = nullptr;    // the POST or PUT body, not copied
    float timeoutMilliseconds = 60000.0f;  // for the whole exchange, every hop included
    uint64_t bodySizeLimit = UINT64_MAX;   // body bytes the exchange may bring; past it it fails
    std::map<std::string, std::string> headers;
    std::map<std::string, std::string> cookies;
    HttpRequest::ProgressFunction progressFunction;
    HttpRequest::WriteFunction writeFunction;
    HttpRequest::WriteFunction writeHeaderFunction;

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onData(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    struct Hop
    {
        std::string url;
        int32_t requestType = 0;
    };

    // The caller's lines; those that may carry credentials only on the first origin's hops.
    curl_slist* headerList(bool firstOrigin) const;
    void configure(CURL* handle, curl_slist* lines, const Hop& hop, long timeoutMilliseconds);
    // After a hop: true with the next one when its answer is a redirect to follow.
    bool followRedirect(CURLcode code, int redirects, Hop& hop);
    void beginResponse();
    void endHeaders();
    // Takes status, URL, header and cookie lines; false when the write-header callback refused a line.
    bool deliverResponse();
    size_t takeData(const char* bytes, size_t length);
    void finish(CURLcode code);
    void abort(const std::string& message);

    HttpResponse& m_response;
    CURL* m_handle = nullptr;
    ResponseHeaderReader m_headerReader;
    bool m_responsePending = false;
    bool m_redirecting = false;  // the current answer is a redirect that will be followed
    uint64_t m_downloadedSize = 0;     // of the current response
    uint64_t m_exchangeBodyBytes = 0;  // of every response of the exchange, redirects included
    std::string m_abortMessage;
    std::string m_errorMessage;
    std::exception_ptr m_callbackException;
    char m_errorBuffer[CURL_ERROR_SIZE];
};

}
