#include "Client/analytics/EventDispatcher.h"

#include <cstdlib>

#include "Client/analytics/EventLogMessages.pb.h"
#include "Client/analytics/EventQueue.h"
#include "Client/analytics/EventTimestamp.h"
#include "Client/analytics/Gzip.h"
#include "Client/analytics/LogTrimming.h"
#include "Client/analytics/StoredLogFile.h"
#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/ServiceRequest.h"
#include "Client/identity/Time.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/AppDataOutputStream.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Thread.h"

namespace svc {
namespace analytics {

namespace {

const char* const DispatcherTag = "Analytics::EventDispatcher";

void warn(const char* format, const std::string& text, lang::SourcePlace where = lang::SourcePlace::current())
{
    lang::log::write({DispatcherTag, where}, lang::log::Warning, format, text.c_str());
}

}

EventDispatcher::EventDispatcher(IdentityBase* identity, EventQueue* queue, int interval, size_t maxStoredBytes)
    : m_signal(false), m_identity(identity), m_queue(queue), m_running(false), m_active(false), m_fastUntil(0),
      m_clockOffsetKnown(false), m_firstStart(true), m_clockOffset(0), m_maxStoredBytes(maxStoredBytes),
      m_currentInterval(interval), m_interval(interval)
{
    m_queue->addListener(this);
}

EventDispatcher::~EventDispatcher()
{
    m_active = false;
    m_signal.set();
    m_queue->removeListener(this);
    if (m_running.load())
    {
        m_running = false;
        m_signal.set();
        // The release waits for the thread, whose last step stores the queue.
        m_thread = nullptr;
    }
}

void EventDispatcher::start()
{
    m_active = true;
    m_fastUntil = lang::getMonotonicMillis() + FastPeriod;
    if (m_firstStart && m_currentInterval.load() > FastInterval)
    {
        m_firstStart = false;
        m_currentInterval = FastInterval;
    }
    if (m_thread == nullptr)
    {
        m_running = true;
        m_thread = new lang::Thread(lang::Functor([this]() { waitAndProcessPendingEvents(); }), true);
    }
}

void EventDispatcher::pause()
{
    m_active = false;
    m_signal.set();
}

void EventDispatcher::onQueueEvent(int kind)
{
    if (kind == Pushed)
        m_signal.set();
}

int32_t EventDispatcher::nextWaitMillis()
{
    if (lang::getMonotonicMillis() >= m_fastUntil.load())
        m_currentInterval = m_interval;
    return m_currentInterval.load();
}

int32_t EventDispatcher::getClockOffset()
{
    return m_clockOffset.load();
}

void EventDispatcher::waitAndProcessPendingEvents()
{
    while (m_running.load())
    {
        m_signal.wait(static_cast<uint32_t>(nextWaitMillis()));
        m_signal.reset();
        if (!m_running.load())
            break;
        try
        {
            if (m_active.load())
                processPendingEvents(0, 0.8f);
            else
                storePendingEvents();
        }
        catch (const std::exception& e)
        {
            warn("Failed to process events: %s", e.what());
        }
    }
    try
    {
        storePendingEvents();
    }
    catch (const std::exception& e)
    {
        warn("Failed to process events: %s", e.what());
    }
}

void EventDispatcher::processPendingEvents(int timeout, float threshold)
{
    updateClockOffset();
    StoredLogs logs;
    {
        lang::Mutex::Lock lock(m_mutex);
        loadStoredLogs(logs);
        const float filled = static_cast<float>(m_queue->size()) / static_cast<float>(EventQueue::Capacity);
        if (logs.logs_size() == 0 || filled > threshold)
            appendQueuedEvents(logs);
        if (logs.logs_size() == 0)
            return;
        storeLogs(logs);
    }
    StoredLogs failed;
    sendLogs(logs, failed, timeout);
}

void EventDispatcher::storePendingEvents()
{
    if (m_queue->empty())
        return;
    updateClockOffset();
    lang::Mutex::Lock lock(m_mutex);
    StoredLogs logs;
    loadStoredLogs(logs);
    appendQueuedEvents(logs);
    storeLogs(logs);
}

void EventDispatcher::loadStoredLogs(StoredLogs& out)
{
    lang::Mutex::Lock lock(m_mutex);
    std::string bytes;
    bool tooLarge = false;
    try
    {
        io::AppDataInputStream input(StoredLogFile::FileName);
        tooLarge = input.available() > static_cast<int32_t>(StoredLogFile::MaxContentBytes);
        if (!tooLarge)
        {
            const std::vector<uint8_t> read = io::readAll(input);
            bytes.assign(read.begin(), read.end());
        }
    }
    catch (const std::exception& e)
    {
        warn("Could not read persisted events: %s", e.what());
        return;
    }
    StoredLogs read;
    std::string problem = "The file is larger than " + std::to_string(StoredLogFile::MaxContentBytes) + " bytes";
    if (tooLarge || StoredLogFile::decode(bytes, StoredLogFile::readingKeys(), read, problem) ==
                        StoredLogFile::Decoded::Damaged)
    {
        // Kept for a look, out of the way of the next write.
        std::string keptAs;
        try
        {
            keptAs = io::appdata::setAside(StoredLogFile::FileName, StoredLogFile::DamagedSuffix);
        }
        catch (const std::exception& e)
        {
            keptAs = std::string("nothing (") + e.what() + ")";
        }
        warn("Could not read persisted events: %s", problem + "; the file was set aside as " + keptAs);
        return;
    }
    if (!problem.empty())
        warn("Persisted events incomplete: %s", problem);
    out.Swap(&read);
}

void EventDispatcher::appendQueuedEvents(StoredLogs& logs)
{
    lang::Mutex::Lock lock(m_mutex);
    const std::string token = accessToken();
    EventLog* log = nullptr;
    for (int i = 0; i < logs.logs_size() && log == nullptr; ++i)
        if (logs.logs(i).access_token() == token)
            log = logs.mutable_logs(i);
    const bool appended = log == nullptr;
    if (appended)
        log = logs.add_logs();
    const int64_t offsetMillis = static_cast<int64_t>(m_clockOffset.load()) * 1000;
    while (!m_queue->empty())
    {
        const lang::analytics::Event event = m_queue->pop();
        Event* stored = log->add_events();
        stored->set_name(event.name);
        stored->set_timestamp(eventTimestamp(event.time + offsetMillis));
        for (const auto& parameter : event.parameters)
        {
            Parameter* added = stored->add_parameters();
            added->set_name(parameter.first);
            added->set_value(parameter.second);
        }
    }
    if (log->events_size() > 0)
        log->set_access_token(accessToken());
    else if (appended)
        logs.mutable_logs()->RemoveLast();
}

void EventDispatcher::storeLogs(StoredLogs& logs)
{
    lang::Mutex::Lock lock(m_mutex);
    std::string bytes = gzipCompress(logs.SerializePartialAsString());
    if (bytes.size() > m_maxStoredBytes)
    {
        const float ratio = static_cast<float>(static_cast<double>(m_maxStoredBytes) * 0.8) /
                            static_cast<float>(bytes.size());
        trimLogs(logs, ratio);
        bytes = gzipCompress(logs.SerializePartialAsString());
    }
    const std::string content = StoredLogFile::encrypt(bytes, StoredLogFile::writingKey());
    io::AppDataOutputStream out(StoredLogFile::FileName, true);
    out.write(content.data(), static_cast<int32_t>(content.size()));
    out.close();
}

void EventDispatcher::clearStoredLogs()
{
    lang::Mutex::Lock lock(m_mutex);
    io::AppDataOutputStream out(StoredLogFile::FileName, true);
    out.close();
}

void EventDispatcher::sendLogs(StoredLogs& logs, StoredLogs& failed, int timeout)
{
    for (int i = 0; i < logs.logs_size(); ++i)
    {
        try
        {
            sendLog(*logs.mutable_logs(i), timeout);
        }
        catch (const Exception& e)
        {
            // 400: the server will never take this log.
            if (e.getErrorCode() != 400)
                *failed.add_logs() = logs.logs(i);
        }
        catch (const std::exception&)
        {
            keepInFile(failed, logs, i);
            throw;
        }
        keepInFile(failed, logs, i + 1);
    }
}

void EventDispatcher::keepInFile(const StoredLogs& failed, const StoredLogs& logs, int next)
{
    StoredLogs left = failed;
    for (int i = next; i < logs.logs_size(); ++i)
        *left.add_logs() = logs.logs(i);
    lang::Mutex::Lock lock(m_mutex);
    if (left.logs_size() == 0)
        clearStoredLogs();
    else
        storeLogs(left);
}

void EventDispatcher::sendLog(EventLog& log, int timeout)
{
    if (log.events_size() == 0)
        return;
    std::string token;
    {
        lang::Mutex::Lock lock(m_mutex);
        token = accessToken();
    }
    if (token.empty())
        throw Exception("Cannot send analytics events without a valid access token");
    if (log.access_token().empty())
        log.set_access_token(token);
    ServiceRequest request("collector", "1.0", "events");
    request.setTimeout(timeout);
    const ProtoBufBody body(gzipCompress(log.SerializePartialAsString()));
    request.setBody(CompressGzip(body));
    HttpClientScope().sendRequest(*m_identity, request, IdentityBase::DeviceTokenFallback, false);
}

std::string EventDispatcher::accessToken()
{
    try
    {
        return m_identity->obtainAccessToken(IdentityBase::DeviceTokenFallback);
    }
    catch (const Exception&)
    {
        return "";
    }
}

void EventDispatcher::updateClockOffset()
{
    if (m_clockOffsetKnown.load())
        return;
    try
    {
        const ServiceRequest request("identity", "2.0", "time");
        const net::HttpResponse response =
            HttpClientScope().sendRequestWithRetry(*m_identity, request, IdentityBase::DeviceTokenFallback);
        const int64_t serverTime = readTimeAnswer(response.body);
        if (serverTime <= 0)
            return;
        const int32_t difference = static_cast<int32_t>(serverTime - lang::getWallClockMillis() / 1000);
        m_clockOffset = std::abs(static_cast<int64_t>(difference)) > ToleratedClockOffsetSeconds ? difference : 0;
        m_clockOffsetKnown = true;
    }
    catch (const std::exception&)
    {
        // Asked again at the next pass; until then times stay uncorrected.
    }
}

}
}
