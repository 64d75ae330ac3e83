#pragma once

#include <map>
#include <string>

#include "Quillon/source/net/HttpRequest.h"

namespace net {

class HttpRequest::Impl : public lang::Object
{
public:
    enum RequestType
    {
        Get = 0,
        Post = 1,
        Put = 2,
        Delete = 3,
    };

    static const float DefaultTimeoutMilliseconds;  // 60 seconds

    void setHeader(const std::string& line);
    // Throws net::HttpRequestException for a failed exchange, and for a 200
    // that brought neither header lines nor a body.
    HttpResponse executeRequest(const std::string& url, int32_t type, const std::string& body);
    // Returns normally whenever a status arrived.
    void executeRequestSynchronously(const std::string& url, int32_t type, const std::string& body,
                                     HttpResponse& response);
    // The limit an exchange runs with: the stored one when above 0, else the default.
    float exchangeTimeoutMilliseconds() const;

    float timeoutMilliseconds = 0;
    uint64_t bodySizeLimit = 0;  // 0: the process's
    std::map<std::string, std::string> headerMap;  // lower-case name -> value
    std::map<std::string, std::string> cookieMap;  // sent as one Cookie line when not empty
    ProgressFunction progressFunction;
    WriteFunction writeFunction;
    WriteFunction writeHeaderFunction;
};

}
