#include "Client/identity/ServerLogger.h"

#include <atomic>
#include <exception>
#include <mutex>

#include "Client/core/AdvertisingIdentifier.h"
#include "Client/core/Body.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/ServiceRequest.h"
#include "Client/identity/IdentityLevel1.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/TestDevice.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const size_t FlushAtRecords = 10;
const float FlushEverySeconds = 5.0f;

}

class ServerLogger::Impl : public lang::log::Listener, public std::enable_shared_from_this<ServerLogger::Impl>
{
public:
    explicit Impl(IdentityLevel2* identity) : identity(identity), active(false), threshold(0), revoked(false)
    {
        if (identity == nullptr)
            return;
        IdentityLevel1* level1 = identity->getLevel1();
        if (level1 != nullptr)
            path = "apps/" + level1->getClientId() + "/test_devices/" + TestDevice::getTestDeviceId() + "/logs";
    }

    void onLog(const lang::log::Record& record) override
    {
        if (static_cast<int32_t>(record.level) > threshold.load() || !active.load())
            return;
        util::JSON entry;
        entry["message"] = record.message;
        entry["time"] = record.time;
        entry["tag"] = record.tag;
        entry["level"] = uploadedLevelName(static_cast<int32_t>(record.level));
        size_t waiting = 0;
        {
            std::lock_guard<std::mutex> lock(recordsMutex);
            records.push_back(entry);
            waiting = records.size();
        }
        if (waiting >= FlushAtRecords)
            flush(false);
    }

    void setLogLevel(const std::string& levelName)
    {
        const int32_t level = levelOf(levelName);
        threshold = level;
        std::lock_guard<std::mutex> lock(stateMutex);
        if (active.load() || level < 1 || level > 4 || path.empty())
            return;
        lang::log::addListener(this);
        active = true;
        scheduleFlush();
    }

    void flush(bool reschedule)
    {
        std::vector<util::JSON> taken;
        {
            std::lock_guard<std::mutex> lock(recordsMutex);
            taken.swap(records);
        }
        if (!taken.empty())
        {
            std::shared_ptr<Impl> self = shared_from_this();
            lang::Thread uploader(lang::Functor([self, taken]() { self->upload(taken); }), false);
        }
        if (reschedule && active.load())
            scheduleFlush();
    }

    void upload(const std::vector<util::JSON>& batch)
    {
        // The path names the device by a hash of its identifier, which stays home while ad
        // tracking is off: the batch is dropped.
        if (ads::isAdvertisingTrackingLimited())
            return;
        util::JSON body;
        body["logs"] = batch;
        ServiceRequest request("session", "1", path);
        request.setBody(JsonBody(body));
        bool failed = false;
        {
            std::lock_guard<std::mutex> lock(uploadMutex);
            try
            {
                HttpClientScope().sendRequest(*identity, request, IdentityBase::OwnTokenOnly, false);
            }
            catch (const std::exception&)
            {
                failed = true;
            }
        }
        if (failed)
            switchOff();
    }

    // The listener goes before `active` drops, so nothing logged after a
    // caller sees the logger off can still be kept; what waits is dropped.
    void switchOff()
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (!active.load())
            return;
        lang::log::removeListener(this);
        active = false;
        std::lock_guard<std::mutex> recordsLock(recordsMutex);
        records.clear();
    }

    const lang::Ptr<IdentityLevel2> identity;
    std::string path;
    std::mutex recordsMutex;
    std::vector<util::JSON> records;
    std::mutex uploadMutex;
    // Guards switching on and off, so the listener's registration follows `active`.
    std::mutex stateMutex;
    std::atomic<bool> active;
    std::atomic<int32_t> threshold;
    std::atomic<bool> revoked;

private:
    void scheduleFlush()
    {
        std::shared_ptr<Impl> self = shared_from_this();
        lang::event::postDelay(FlushEverySeconds, lang::event::processEvent, std::function<void()>([self]() {
                                   if (!self->revoked.load())
                                       self->flush(true);
                               }));
    }
};

namespace {

std::mutex g_instanceMutex;
ServerLogger* g_instance = nullptr;

}

ServerLogger* ServerLogger::getInstance(IdentityLevel2* identity)
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (g_instance == nullptr)
        g_instance = new ServerLogger(identity);
    return g_instance;
}

ServerLogger* ServerLogger::replaceInstance(ServerLogger* logger)
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    ServerLogger* previous = g_instance;
    g_instance = logger;
    return previous;
}

void ServerLogger::onLog(const lang::log::Record& record)
{
    m_impl->onLog(record);
}

ServerLogger::ServerLogger(IdentityLevel2* identity) : m_impl(std::make_shared<Impl>(identity)) {}

ServerLogger::~ServerLogger()
{
    m_impl->revoked = true;
    m_impl->switchOff();
}

bool ServerLogger::isActive() const
{
    return m_impl->active.load();
}

const std::string& ServerLogger::getPath() const
{
    return m_impl->path;
}

void ServerLogger::setLogLevel(const std::string& levelName)
{
    m_impl->setLogLevel(levelName);
}

void ServerLogger::flush(bool reschedule)
{
    m_impl->flush(reschedule);
}

void ServerLogger::upload(const std::vector<util::JSON>& records)
{
    m_impl->upload(records);
}

int32_t ServerLogger::levelOf(const std::string& name)
{
    if (name == "DEBUG")
        return 4;
    if (name == "INFO")
        return 3;
    if (name == "WARN")
        return 2;
    if (name == "ERROR")
        return 1;
    return 0;
}

const char* ServerLogger::uploadedLevelName(int32_t level)
{
    switch (level)
    {
    case 1: return "ERROR";
    case 2: return "WARN";
    case 3: return "INFO";
    case 4: return "DEBUG";
    default: return "OFF";
    }
}

}
