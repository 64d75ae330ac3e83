/*
 * Formats each framework log record into a reused buffer and passes the line to the current
 * handler. registerOnce connects the object to the framework log, after which onLog does the work
 * under the mutex that guards the buffer and its capacity. The handler is atomic instead, so it
 * can be changed without waiting for a line in progress.
 */
#include "Client/core/QuillonLogger.h"

#include <cstdio>
#include <cstring>

namespace svc {

QuillonLogger::QuillonLogger() : m_handler(nullptr), m_registered(false), m_buffer(nullptr), m_capacity(0) {}

QuillonLogger::~QuillonLogger()
{
    if (m_registered.load())
        lang::log::removeListener(this);
    delete[] m_buffer;
}

void QuillonLogger::registerOnce()
{
    // exchange returns the previous value, so of several simultaneous callers only the one that
    // saw false adds the listener.
    if (!m_registered.exchange(true))
        lang::log::addListener(this);
}

int32_t QuillonLogger::getCapacity()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capacity;
}

void QuillonLogger::onLog(const lang::log::Record& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Read once, so a handler cleared meanwhile cannot turn the call below into a call through
    // null.
    const Handler handler = m_handler.load();
    if (handler == nullptr)
        return;
    const char* level = lang::log::levelName(record.level);
    const size_t levelLength = std::strlen(level);
    // Upper bounds that cover punctuation, line end and terminating zero. With a 3-byte tag, a
    // 4-byte level and a 10-byte message, required is 31, while the line takes 25 bytes and its
    // zero.
    size_t required = 0;
    if (record.file == nullptr)
        required = record.message.size() + 3;
    else if (!record.tag.empty())
        required = record.tag.size() + levelLength + record.message.size() + 14;
    else
        required = levelLength + record.message.size() + 9;
    // Keeps the size, with the 2 extra bytes allocated, within int32_t; a longer record is
    // dropped.
    if (required > static_cast<size_t>(INT32_MAX) - 2)
        return;
    if (static_cast<int32_t>(required) > m_capacity)
    {
        delete[] m_buffer;
        m_buffer = nullptr;
        m_capacity = static_cast<int32_t>(required);
        m_buffer = new char[required + 2];
    }
    const size_t room = static_cast<size_t>(m_capacity);
    if (record.file == nullptr)
        std::snprintf(m_buffer, room, "%s\n", record.message.c_str());
    else if (!record.tag.empty())
        std::snprintf(m_buffer, room, "[%s] (%s): %s\n", level, record.tag.c_str(), record.message.c_str());
    else
        std::snprintf(m_buffer, room, "[%s]: %s\n", level, record.message.c_str());
    // The next record reuses this buffer, so a handler that keeps the line must copy it.
    handler(m_buffer);
}

}
