#include "Client/identity/TestDevice.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "Client/core/Body.h"
#include "Client/core/Crc32.h"
#include "Client/core/DeviceIdentifier.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/PostCallback.h"
#include "Client/core/ServiceRequest.h"
#include "Client/core/ValueText.h"
#include "Client/identity/Identity.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/ServerLogger.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

class TestDevice::Impl
{
public:
    explicit Impl(Identity* identity) : identity(identity), alive(true) {}

    Identity* identity;
    // Read and cleared on the pumping thread only.
    bool alive;
};

namespace {

// The blocking requests, named as their log records name them.
bool register_device(IdentityLevel2& identity, const std::string& name)
{
    try
    {
        util::JSON body;
        body["name"] = name;
        ServiceRequest request("session", "1", "apps/" + identity.getClientId() + "/test_devices");
        request.setBody(JsonBody(body));
        HttpClientScope().sendRequest(identity, request, IdentityBase::OwnTokenOnly, false);
        return true;
    }
    catch (const Exception& e)
    {
        lang::log::write("Devhive", lang::log::Warning, "Register %s device failed - %s", name.c_str(), e.what());
        return false;
    }
}

bool unregister_device(IdentityLevel2& identity, const std::string& name)
{
    try
    {
        ServiceRequest request("session", "1", "apps/" + identity.getClientId() + "/test_devices/" + urlEncode(name));
        HttpClientScope().sendDeleteRequest(identity, request, IdentityBase::OwnTokenOnly);
        return true;
    }
    catch (const Exception& e)
    {
        lang::log::write("Devhive", lang::log::Warning, "UnRegister %s device failed - %s", name.c_str(), e.what());
        return false;
    }
}

void start(const std::shared_ptr<TestDevice::Impl>& owner, Identity* identity, const std::string& name, const TestDevice::Result& callback,
           bool (*operation)(IdentityLevel2&, const std::string&))
{
    const lang::Ptr<IdentityLevel2> held(identity->getIdentityLevel2());
    lang::Thread worker(lang::Functor([owner, held, name, callback, operation]() {
                            const bool result = operation(*held, name);
                            postCallback(owner.get(), [owner, callback, result]() {
                                if (owner->alive && callback)
                                    callback(result);
                            });
                        }),
                        false);
}

std::mutex g_formatMutex;

// The device identifier as the first getTestDeviceId took it.
std::mutex g_keptIdentifierMutex;
std::string g_keptIdentifier;
bool g_identifierKept = false;

}

TestDevice::TestDevice(Identity* identity) : m_impl(new Impl(identity)) {}

TestDevice::~TestDevice()
{
    m_impl->alive = false;
    removeCallbackOwner(m_impl.get());
}

void TestDevice::registerDevice(const std::string& name, const Result& callback)
{
    start(m_impl, m_impl->identity, name, callback, &svc::register_device);
}

void TestDevice::unregisterDevice(const std::string& name, const Result& callback)
{
    start(m_impl, m_impl->identity, name, callback, &svc::unregister_device);
}

void TestDevice::onDeviceResult(const Result*, bool) {}

std::string TestDevice::getTestDeviceId()
{
    std::string identifier;
    {
        std::lock_guard<std::mutex> lock(g_keptIdentifierMutex);
        if (!g_identifierKept)
        {
            g_keptIdentifier = getDeviceId();
            g_identifierKept = true;
        }
        identifier = g_keptIdentifier;
    }
    return testDeviceIdOf(identifier);
}

void TestDevice::forgetKeptDeviceIdentifier()
{
    std::lock_guard<std::mutex> lock(g_keptIdentifierMutex);
    g_identifierKept = false;
    g_keptIdentifier.clear();
}

void TestDevice::logMessage(const std::string& tag, int32_t level, const std::string& message)
{
    ServerLogger* logger = ServerLogger::getInstance(nullptr);
    if (!logger->isActive())
        return;
    // The level as script code numbers it, which need not be one of the framework's.
    lang::log::Record record{lang::getEpochMillis(), "", "", 0, static_cast<lang::log::Level>(level), message, tag};
    logger->onLog(record);
}

void TestDevice::log(const std::string& tag, int32_t level, const char* format, ...)
{
    std::string message;
    {
        std::lock_guard<std::mutex> lock(g_formatMutex);
        static std::vector<char> buffer(512);
        va_list arguments;
        va_start(arguments, format);
        int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        va_end(arguments);
        if (length >= 0 && static_cast<size_t>(length) >= buffer.size())
        {
            buffer.resize(static_cast<size_t>(length) + 1);
            va_start(arguments, format);
            length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
            va_end(arguments);
        }
        message = length < 0 ? "encoding error" : std::string(buffer.data(), static_cast<size_t>(length));
    }
    logMessage(tag, level, message);
}

std::string testDeviceIdOf(const std::string& deviceIdentifier)
{
    const uint32_t crc = crc32(deviceIdentifier);
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((crc >> shift) & 0xFF);
    return util::encodeBase64Url(bytes).substr(0, 6);
}

}
