#pragma once
// One operation of a cloud service, named by service, version and path. It
// carries a prototype request (URL "URL_NOT_SET") that collects parameters,
// header lines and body; createRequest makes the request that is sent, at the
// identity's server: server URL "/" service "/" version "/" path, joined as
// they stand (no slashes are added or removed).
//
// After a 401 the client renews the tokens and sends the request once more,
// unless it is a login (its 401 refuses the credentials in its body, and a
// second send would only be refused again). A body made from the access token
// it goes with is set as a token-bound body: it is made for the token of each
// send, so the retry carries one the server can read with the renewed token.

#include <cstdint>
#include <functional>
#include <string>

#include "Client/core/Request.h"

namespace svc {

class IdentityBase;

class ServiceRequest
{
public:
    ServiceRequest(const std::string& serviceName, const std::string& version, const std::string& path);
    virtual ~ServiceRequest();

    void addParameter(const Request::Parameter& parameter);
    void addHeader(const std::string& line);
    void setBody(const Body& body);
    // Sets the body on the request to be sent, for the token in its header.
    using TokenBoundBody = std::function<void(Request& request, const std::string& accessToken)>;
    void setTokenBoundBody(const TokenBoundBody& body);
    void addTokenBoundBody(Request& request, const std::string& accessToken) const;
    // Not sent again after a 401.
    void setLogin();
    bool isLogin() const { return m_login; }

    const std::string& getServiceName() const { return m_serviceName; }
    const std::string& getVersion() const { return m_version; }
    const std::string& getPath() const { return m_path; }
    void setVersion(const std::string& version);
    // Copied into the request made; -1 (the start) leaves the prototype's 0.
    void setTimeout(int32_t milliseconds);
    // The most bytes the answer's body may have; past it the send fails with the network layer's
    // "HTTP response body larger than {0} bytes".
    void setBodyLimit(uint64_t bytes) { m_request.setBodyLimit(bytes); }

    // The prototype, whose URL stays "URL_NOT_SET".
    const Request& getRequest() const { return m_request; }

    virtual Request createRequest(IdentityBase& identity) const;

private:
    std::string m_serviceName;
    std::string m_version;
    std::string m_path;
    int32_t m_timeout;
    Request m_request;
    TokenBoundBody m_tokenBoundBody;
    bool m_login = false;
};

}
