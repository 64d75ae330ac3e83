#pragma once
// The sink behind the application's log handler: each framework log record
// becomes one line, "[LEVEL] (tag): message\n", "[LEVEL]: message\n" without a
// tag, or "message\n" for a record without a source file, formatted into one
// growing buffer and handed to the handler. A lock is held from sizing the
// line until the handler returns, so lines of threads that log at once never
// mix. Without a handler nothing is formatted or allocated.

#include <atomic>
#include <mutex>

#include "Quillon/source/lang/Log.h"

namespace svc {

class QuillonLogger : public lang::log::Listener
{
public:
    using Handler = void (*)(const char* line);

    QuillonLogger();
    ~QuillonLogger() override;
    QuillonLogger(const QuillonLogger&) = delete;
    QuillonLogger& operator=(const QuillonLogger&) = delete;

    void onLog(const lang::log::Record& record) override;

    void setHandler(Handler handler) { m_handler.store(handler); }
    Handler getHandler() const { return m_handler.load(); }
    // Registers with the framework log once.
    void registerOnce();
    // The size the buffer was last made for; 0 before any line.
    int32_t getCapacity();

private:
    std::mutex m_mutex;
    std::atomic<Handler> m_handler;
    std::atomic<bool> m_registered;
    char* m_buffer;
    int32_t m_capacity;
};

}
