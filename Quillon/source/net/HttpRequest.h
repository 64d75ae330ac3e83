#pragma once
// The framework's blocking HTTP client. Build one request, set its time limit,
// header lines and callbacks, then call get, post, put or del: the call returns
// when the exchange is over, with the response whatever its status. Transport
// failures, time-outs and aborts by a callback throw net::HttpRequestException.
// One object serves one thread at a time; the callbacks run on that thread.

#include <cstdint>
#include <functional>
#include <string>

#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/net/HttpResponse.h"

namespace net {

class HttpRequest : private lang::Object
{
public:
    // (bytes so far, bytes so far, chunk length, chunk length) after each body
    // chunk; false aborts the request.
    using ProgressFunction = std::function<bool(double, double, double, double)>;
    // Takes a body chunk (or a header line) and returns how much it took;
    // anything but the whole length aborts the request.
    using WriteFunction = std::function<unsigned long(const char*, unsigned long)>;

    class Impl;

    HttpRequest();
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // The limit covers the whole exchange; 0 or less keeps 60 seconds.
    void setTimeout(int32_t milliseconds);
    // The most body bytes this exchange may bring, redirects included, when below the process's
    // limit (setBodySizeLimit); 0 keeps that one. Past it the request fails as past that one.
    void setBodySizeLimit(uint64_t bytes);
    // "Name: value": the name is kept in lower case, the value exactly as it
    // stands after the colon; a later line of the same name replaces it. Throws
    // net::HttpRequestException "Malformed header {0}" for a line without a
    // colon or one that holds a line break; {0} is the name (the text before the
    // first colon or line break), never the value, which may be a credential.
    void setHeader(const std::string& line);
    // With a write function the body goes to it and the response's body stays empty.
    void setProgressFunction(const ProgressFunction& function);
    void setWriteFunction(const WriteFunction& function);

    HttpResponse get(const std::string& url);
    HttpResponse post(const std::string& url, const std::string& data);
    HttpResponse put(const std::string& url, const std::string& data);
    HttpResponse del(const std::string& url);

private:
    lang::Ptr<Impl> m_impl;
};

// The most body bytes one exchange may bring, redirects included (256 MiB at
// first); past it the request fails with "HTTP response body larger than {0} bytes".
void setBodySizeLimit(uint64_t bytes);
uint64_t getBodySizeLimit();

// For a program on its way out: while set, every exchange under way ends within about a second and
// every later one fails at once, both with "HTTP requests were ended", so that nothing the program
// waits for as it ends waits on a server that does not answer. Clearing it lets exchanges run again.
void setExchangesEnded(bool ended);
bool getExchangesEnded();

// A PEM file of certificate authorities trusted besides the system's store;
// empty for none. Certificate and host checks stay on either way.
void setExtraTrustedCAFile(const std::string& path);
std::string getExtraTrustedCAFile();

}
