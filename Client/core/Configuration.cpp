/*
 * Keeps the session's properties in a table filled from the server, a login object or the registry
 * cache. Configuration forwards to a shared ConfigurationImpl, which a running asynchronous fetch
 * also holds, so the work can outlive the public object. New data is parsed into a separate table
 * before it replaces the current one, then cached as text. One mutex guards the table and the
 * fetch time; it is taken again by nested calls, so it must stay re-entrant.
 */
#include "Client/core/Configuration.h"

#include <atomic>
#include <ctime>

#include "Client/core/CloudRegistry.h"
#include "Client/core/ConfigurationResponse.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/PostCallback.h"
#include "Client/core/ServiceRequest.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char CacheKey[] = "session_configuration";
const char Unusable[] = "Unable to parse configuration response";

using Table = ConfigurationTable;

time_t now()
{
    return static_cast<time_t>(lang::getWallClockMillis() / 1000);
}

}

class Configuration::ConfigurationImpl
{
public:
    explicit ConfigurationImpl(IdentityBase* identity) : identity(identity), fetchedAt(0), revoked(false) {}

    std::string get(const std::string& key)
    {
        lang::Mutex::Lock lock(mutex);
        const auto found = properties.find(key);
        return found == properties.end() ? std::string() : found->second;
    }

    std::string fetch(const std::string& key)
    {
        // Held over check, request and lookup: a second caller waits, then finds fetchedAt set and
        // sends no request of its own.
        lang::Mutex::Lock lock(mutex);
        // Loading the cache leaves fetchedAt at 0, so the first fetch asks the server even when
        // cached values are present.
        if (fetchedAt == 0)
            fetchConfiguration();
        return get(key);
    }

    void fetchConfiguration()
    {
        lang::Mutex::Lock lock(mutex);
        const ServiceRequest request("configuration", "1.0", "sessions/my");
        const net::HttpResponse response =
            HttpClientScope().sendRequestWithRetry(*identity, request, IdentityBase::OwnTokenOnly);
        Table table;
        try
        {
            // Parsed into a local table, so that a failure leaves properties untouched.
            table = parseConfigurationResponse(response.body);
        }
        catch (const std::exception&)
        {
            throw Exception(Unusable);
        }
        properties = table;
        cacheConfiguration(response.body);
        fetchedAt = now();
    }

    void loadConfigrationFromCache()
    {
        lang::Mutex::Lock lock(mutex);
        try
        {
            // Only a cached response, an object, replaces the table.
            const std::string cached = CloudRegistry().getValue(CacheKey);
            util::JSON response;
            response.parse(cached);
            // An object without "config" passes this test and empties the table.
            if (response.isObject())
                properties = parseConfigurationResponse(cached);
        }
        catch (const std::exception&)
        {
        }
    }

    void readConfiguration(const util::JSON& object)
    {
        lang::Mutex::Lock lock(mutex);
        // May throw, so it comes before the swap.
        Table table = configurationTableOf(object);
        properties.swap(table);
        fetchedAt = now();
        // Wrapped in "config" to give the cached text the shape of a server response;
        // loadConfigrationFromCache reads both with the same parser.
        util::JSON response;
        response["config"] = object;
        cacheConfiguration(response.toString(false));
    }

    // Called with the mutex held. A registry failure is reported with the same message as an
    // unusable response.
    void cacheConfiguration(const std::string& text)
    {
        try
        {
            CloudRegistry().setValue(CacheKey, text);
        }
        catch (const std::exception&)
        {
            throw Exception(Unusable);
        }
        fetchedAt = now();
    }

    const lang::Ptr<IdentityBase> identity;
    lang::Mutex mutex;
    Table properties;
    // In seconds; 0 until a fetch or readConfiguration has succeeded.
    time_t fetchedAt;
    // Set when the configuration goes: fetches still under way report nothing.
    std::atomic<bool> revoked;
};

Configuration::Configuration(IdentityBase* identity) : m_impl(std::make_shared<ConfigurationImpl>(identity)) {}

Configuration::~Configuration()
{
    // The flag is set before the queue is cleared. A worker that passed its own check just earlier
    // may still post afterwards; its report then sees the flag and calls nothing.
    m_impl->revoked = true;
    removeCallbackOwner(m_impl.get());
}

std::string Configuration::fetch(const std::string& key)
{
    return m_impl->fetch(key);
}

std::string Configuration::get(const std::string& key)
{
    return m_impl->get(key);
}

void Configuration::fetch(const std::string& key, const Success& success, const Failure& failure)
{
    // The thread captures this pointer, not the Configuration, which may be destroyed while the
    // request runs.
    const std::shared_ptr<ConfigurationImpl> impl = m_impl;
    lang::Thread worker(lang::Functor([impl, key, success, failure]() {
                            std::function<void()> report;
                            try
                            {
                                const std::string value = impl->fetch(key);
                                // Only built here; it runs later, when the posted callback is
                                // called, and so checks revoked again.
                                report = [impl, success, key, value]() {
                                    if (!impl->revoked)
                                        success(key, value);
                                };
                            }
                            catch (const std::exception& e)
                            {
                                // Copied because the exception is gone by the time the report
                                // runs.
                                const std::string message = e.what();
                                report = [impl, failure, message]() {
                                    if (!impl->revoked)
                                        failure(message);
                                };
                            }
                            if (!impl->revoked)
                                postCallback(impl.get(), report);
                        }),
                        false);
}

void Configuration::fetchConfiguration()
{
    m_impl->fetchConfiguration();
}

void Configuration::loadConfigrationFromCache()
{
    m_impl->loadConfigrationFromCache();
}

void Configuration::readConfiguration(const util::JSON& object)
{
    m_impl->readConfiguration(object);
}

}
