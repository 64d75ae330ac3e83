#pragma once
// The back end of the analytics service: a thread of its own that takes the
// queued events, groups them by the access token they will be sent under,
// keeps them in the event file and uploads one request per group to the
// "collector" service, keeping in the file only what failed. While paused
// (the application in the background) a pass only moves the queued events
// into the file.
//
// Passes run every `interval` ms (every 10000 ms during the first minute
// after the first start) and earlier whenever another batch of events was
// queued. An upload runs outside the dispatcher's lock, and each log the
// server accepted leaves the file before the next one is sent.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Client/analytics/EventQueueListener.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Signal.h"

namespace lang {
class Thread;
}

namespace svc {

class IdentityBase;

namespace analytics {

class EventLog;
class EventQueue;
class StoredLogs;

class EventDispatcher : public lang::Object, public EventQueueListener
{
public:
    static const int32_t FastInterval = 10000;
    static const int64_t FastPeriod = 60000;
    // A device clock this far off the server's is not corrected.
    static const int32_t ToleratedClockOffsetSeconds = 3600;

    // The queue outlives the dispatcher.
    EventDispatcher(IdentityBase* identity, EventQueue* queue, int interval, size_t maxStoredBytes);
    // Stops the thread, which stores the queued events on its way out.
    ~EventDispatcher() override;

    void start();
    void pause();
    void onQueueEvent(int kind) override;

    // One uploading pass; a time-out of 0 keeps the HTTP client's own. Queued
    // events join stored ones only past `threshold` of the queue's capacity.
    void processPendingEvents(int timeout, float threshold);
    // One storing pass: the queued events go into the file, nothing is sent.
    void storePendingEvents();

    void loadStoredLogs(StoredLogs& out);
    void appendQueuedEvents(StoredLogs& logs);
    void storeLogs(StoredLogs& logs);
    void clearStoredLogs();
    // Uploads every log; those that failed (but not those refused with 400)
    // go to `failed`, and the file keeps only those and the ones not yet sent.
    void sendLogs(StoredLogs& logs, StoredLogs& failed, int timeout);
    void sendLog(EventLog& log, int timeout);

    // How long the thread waits before its next pass, in ms.
    int32_t nextWaitMillis();
    bool isActive() const { return m_active.load(); }
    int32_t getClockOffset();

private:
    void waitAndProcessPendingEvents();
    // Asks the server for its time until it answers once.
    void updateClockOffset();
    std::string accessToken();
    // The file holds what is left to send.
    void keepInFile(const StoredLogs& failed, const StoredLogs& logs, int next);

    lang::Mutex m_mutex;
    lang::Signal m_signal;
    lang::Ptr<IdentityBase> m_identity;
    lang::Ptr<lang::Thread> m_thread;
    EventQueue* m_queue;
    std::atomic<bool> m_running;
    std::atomic<bool> m_active;
    std::atomic<int64_t> m_fastUntil;
    std::atomic<bool> m_clockOffsetKnown;
    bool m_firstStart;
    std::atomic<int32_t> m_clockOffset;
    size_t m_maxStoredBytes;
    std::atomic<int32_t> m_currentInterval;
    int32_t m_interval;
};

}
}
