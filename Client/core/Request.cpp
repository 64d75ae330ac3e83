/*
 * Stores the parts of a request in a private Impl and puts the full URL together only when it is
 * asked for. Because base URL and parameters stay apart, setUrl may come before or after
 * addParameter. Setters store values as given, without checking them.
 */
#include "Client/core/Request.h"

#include <numeric>
#include <vector>

#include "Client/core/Body.h"
#include "Client/core/ValueText.h"

namespace svc {

class Request::Impl
{
public:
    std::string url;
    std::vector<Parameter> parameters;
    std::set<std::string> headers;
    std::string body;
    int32_t timeout = 0;
    uint64_t bodyLimit = 0;
};

Request::Request(const std::string& url) : m_impl(std::make_unique<Impl>())
{
    m_impl->url = url;
}

// Copies the Impl itself, not the pointer. Declaring the copy operations also suppresses implicit
// moves, so moving a Request copies it and m_impl is never left null.
Request::Request(const Request& other) : m_impl(std::make_unique<Impl>(*other.m_impl)) {}

Request& Request::operator=(const Request& other)
{
    if (this != &other)
        *m_impl = *other.m_impl;
    return *this;
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that class.
Request::~Request() = default;

void Request::setUrl(const std::string& url)
{
    m_impl->url = url;
}

std::string Request::getUrl() const
{
    if (m_impl->parameters.empty())
        return m_impl->url;
    // Folds the pairs in insertion order, starting from an empty string, and does so again on
    // every call.
    return m_impl->url + "?" +
           std::accumulate(m_impl->parameters.begin(), m_impl->parameters.end(), std::string(), appendQueryPair);
}

void Request::addParameter(const Parameter& parameter)
{
    m_impl->parameters.push_back(parameter);
}

void Request::addHeader(const std::string& line)
{
    m_impl->headers.insert(line);
}

void Request::setBody(const Body& body)
{
    const std::set<std::string> lines = body.getHeaders();
    // The set drops identical lines, but two lines with the same name and different values both
    // stay.
    m_impl->headers.insert(lines.begin(), lines.end());
    // A second call adds to the first: contents "a" and then "b" give "ab".
    m_impl->body += body.getContent();
}

std::string Request::getBody() const
{
    return m_impl->body;
}

const std::set<std::string>& Request::getHeaders() const
{
    // Refers to the live set, so later addHeader or setBody calls show through it.
    return m_impl->headers;
}

void Request::setTimeout(int32_t milliseconds)
{
    m_impl->timeout = milliseconds;
}

int32_t Request::getTimeout() const
{
    return m_impl->timeout;
}

void Request::setBodyLimit(uint64_t bytes)
{
    m_impl->bodyLimit = bytes;
}

uint64_t Request::getBodyLimit() const
{
    return m_impl->bodyLimit;
}

}
