#pragma once
// One HTTP request of the cloud client: URL, query parameters in the order
// added, a set of whole header lines ("Name: value", iterated in byte order),
// a body, a time-out (0: the client's default) and the most bytes the answer's
// body may have (0: the network layer's limit). Copies share nothing.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace svc {

class Body;

class Request
{
public:
    using Parameter = std::pair<std::string, std::string>;

    explicit Request(const std::string& url);
    Request(const Request& other);
    Request& operator=(const Request& other);
    virtual ~Request();

    // Keeps the parameters.
    void setUrl(const std::string& url);
    // The URL, then "?" and the encoded parameters when there are any.
    std::string getUrl() const;
    // A repeated key gives a second pair.
    void addParameter(const Parameter& parameter);
    // A line already present changes nothing.
    void addHeader(const std::string& line);
    // Adds the body's header lines and appends its content to the body.
    void setBody(const Body& body);
    std::string getBody() const;
    const std::set<std::string>& getHeaders() const;
    void setTimeout(int32_t milliseconds);
    int32_t getTimeout() const;
    void setBodyLimit(uint64_t bytes);
    uint64_t getBodyLimit() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}
