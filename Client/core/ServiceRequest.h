#pragma once
// One operation of a cloud service, named by service, version and path. It
// carries a prototype request (URL "URL_NOT_SET") that collects parameters,
// header lines and body; createRequest makes the request that is sent, at the
// identity's server: server URL "/" service "/" version "/" path, joined as
// they stand (no slashes are added or removed).

#include <cstdint>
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

    const std::string& getServiceName() const { return m_serviceName; }
    const std::string& getVersion() const { return m_version; }
    const std::string& getPath() const { return m_path; }
    void setVersion(const std::string& version);
    // Copied into the request made; -1 (the start) leaves the prototype's 0.
    void setTimeout(int32_t milliseconds);

    // The prototype, whose URL stays "URL_NOT_SET".
    const Request& getRequest() const { return m_request; }

    virtual Request createRequest(IdentityBase& identity) const;

private:
    std::string m_serviceName;
    std::string m_version;
    std::string m_path;
    int32_t m_timeout;
    Request m_request;
};

}
