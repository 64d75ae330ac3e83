#include "Client/analytics/EventLogKey.h"

#include <mutex>

#include "Client/core/KeyFile.h"

namespace svc {
namespace analytics {

namespace {

std::mutex g_keyMutex;

}

const char* const EventLogKey::FileName = "svc_analog.key";

EventLogKey EventLogKey::obtain()
{
    // Held while a key file is made, so that two threads make one key; the
    // file lock does the same for two processes.
    std::lock_guard<std::mutex> lock(g_keyMutex);
    return EventLogKey(obtainKeyFile(FileName, Size, "analytics key"));
}

EventLogKey::EventLogKey(EventLogKey&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}

EventLogKey::~EventLogKey()
{
    wipeKeyBytes(m_bytes);
}

}
}
