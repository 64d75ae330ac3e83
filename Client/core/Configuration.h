#pragma once
// The session configuration: a table of string properties ("device.logLevel")
// from the configuration service ("configuration" "1.0" "sessions/my") or a
// session login, kept in the cloud registry ("session_configuration") so that
// a later start has values before any request. Every operation holds the
// configuration's lock; a fetch holds it for the whole request.
//
// The identity must be held through lang::Ptr: the configuration and its
// asynchronous fetches keep a reference. Destroying the configuration drops
// the results of fetches still under way: their callbacks are never called.

#include <functional>
#include <memory>
#include <string>

namespace util {
class JSON;
}

namespace svc {

class IdentityBase;

class Configuration
{
public:
    using Success = std::function<void(const std::string& key, const std::string& value)>;
    using Failure = std::function<void(const std::string& message)>;

    explicit Configuration(IdentityBase* identity);
    virtual ~Configuration();
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    // Fetches the table first when none was fetched or read yet; svc::Exception on failure.
    virtual std::string fetch(const std::string& key);
    // "" for a missing key; never contacts the server.
    virtual std::string get(const std::string& key);
    // On a thread of its own; the outcome is posted to the event pump. Both
    // callbacks must be given.
    virtual void fetch(const std::string& key, const Success& success, const Failure& failure);
    // svc::Exception "Unable to parse configuration response" for an answer
    // that cannot be used, which leaves the table as it was.
    virtual void fetchConfiguration();
    // Never throws: a missing or unusable cache leaves the table as it was.
    virtual void loadConfigrationFromCache();
    // Replaces the table with the members of the object and caches it.
    // Throws for a value that is not an object or a member of another type
    // than Bool, Number or String, leaving the table as it was.
    virtual void readConfiguration(const util::JSON& object);

    class ConfigurationImpl;

private:
    std::shared_ptr<ConfigurationImpl> m_impl;
};

}
