#include "Quillon/source/net/HttpRequestImpl.h"

#include <algorithm>

#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/net/HttpRequestException.h"
#include "Quillon/source/net/HttpRequestHandler.h"

namespace net {

const float HttpRequest::Impl::DefaultTimeoutMilliseconds = 60000.0f;

void HttpRequest::Impl::setHeader(const std::string& line)
{
    const size_t colon = line.find(':');
    // A line break would let the value add header lines of its own.
    if (colon == std::string::npos || line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    {
        // The value may be a token: the message reaches callbacks and logs, so it names the header only.
        const std::string name = line.substr(0, line.find_first_of(std::string(":\r\n\0", 4)));
        throw HttpRequestException(lang::Format("Malformed header {0}", name));
    }
    headerMap[lang::toLower(line.substr(0, colon))] = line.substr(colon + 1);
}

HttpResponse HttpRequest::Impl::executeRequest(const std::string& url, int32_t type, const std::string& body)
{
    HttpResponse response;
    executeRequestSynchronously(url, type, body, response);
    if (response.statusCode == 200 && response.body.empty() && response.headers.empty())
        throw HttpRequestException(lang::Format("HTTP response with status 200-OK but no headers and no body"));
    return response;
}

void HttpRequest::Impl::executeRequestSynchronously(const std::string& url, int32_t type, const std::string& body,
                                                    HttpResponse& response)
{
    HttpRequestHandler handler(response);
    handler.url = url;
    handler.requestType = type;
    if (type == Post || type == Put)
        handler.data = &body;
    handler.timeoutMilliseconds = exchangeTimeoutMilliseconds();
    handler.bodySizeLimit = bodySizeLimit > 0 ? std::min(bodySizeLimit, getBodySizeLimit()) : getBodySizeLimit();
    handler.headers = headerMap;
    handler.cookies = cookieMap;
    handler.progressFunction = progressFunction;
    handler.writeFunction = writeFunction;
    handler.writeHeaderFunction = writeHeaderFunction;
    handler.start();
    if (response.statusCode != 0)
        return;
    throw HttpRequestException(lang::Format("{0}", handler.getErrorMessage()));
}

float HttpRequest::Impl::exchangeTimeoutMilliseconds() const
{
    return timeoutMilliseconds > 0 ? timeoutMilliseconds : DefaultTimeoutMilliseconds;
}

}
