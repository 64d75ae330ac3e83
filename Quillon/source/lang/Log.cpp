#include "Quillon/source/lang/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Mutex.h"

namespace lang {
namespace log {

namespace {

struct Formatter
{
    std::vector<char> buffer = std::vector<char>(512, 0);  // shared, only grows
    Mutex mutex;
};

// One state of the registry, never changed once published. A print delivers
// to the state it took; adding or removing a listener publishes a new state,
// and removal then waits until every print of the old state is over, so a
// removed listener is never called again.
struct Registry
{
    std::set<Listener*> listeners;
    std::shared_ptr<Formatter> formatter;
};

// Never destroyed: listeners made and dropped by other statics may still come
// and go while the process exits.
struct Published
{
    std::mutex lock;  // guards `registry`; held only to copy or swap it
    std::shared_ptr<const Registry> registry;
};

Published& published()
{
    static Published* state = new Published();
    return *state;
}

std::atomic<bool> g_anyListener(false);

std::shared_ptr<const Registry> currentRegistry()
{
    std::lock_guard<std::mutex> lock(published().lock);
    return published().registry;
}

// Publishes the listeners as the new state (none: no registry) and returns the old one.
std::shared_ptr<const Registry> publish(const std::set<Listener*>& listeners,
                                        const std::shared_ptr<Formatter>& formatter)
{
    std::shared_ptr<const Registry> next;
    if (!listeners.empty())
    {
        auto registry = std::make_shared<Registry>();
        registry->listeners = listeners;
        registry->formatter = formatter ? formatter : std::make_shared<Formatter>();
        next = registry;
    }
    g_anyListener.store(next != nullptr, std::memory_order_release);
    std::shared_ptr<const Registry> old = std::move(published().registry);
    published().registry = std::move(next);
    return old;
}

// Waits until no print holds the retired state (this holds the last copy).
void waitForDeliveries(std::shared_ptr<const Registry>& retired)
{
    while (retired && retired.use_count() > 1)
        std::this_thread::yield();
    std::atomic_thread_fence(std::memory_order_acquire);
    retired.reset();
}

std::string formatMessage(Formatter& registry, const char* format, va_list arguments)
{
    Mutex::Lock lock(registry.mutex);
    va_list again;
    va_copy(again, arguments);
    int length = std::vsnprintf(registry.buffer.data(), registry.buffer.size(), format, arguments);
    if (length < 0)
    {
        va_end(again);
        return "encoding error";
    }
    if (static_cast<size_t>(length) + 1 > registry.buffer.size())
    {
        registry.buffer.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(registry.buffer.data(), registry.buffer.size(), format, again);
    }
    va_end(again);
    return std::string(registry.buffer.data(), static_cast<size_t>(length));
}

}

namespace {

void deliver(std::string_view tag, const char* file, const char* function, int32_t line, Level level,
             const char* format, va_list arguments)
{
    if (!g_anyListener.load(std::memory_order_acquire))
        return;
    const std::shared_ptr<const Registry> registry = currentRegistry();
    if (registry == nullptr)
        return;
    Record record;
    record.time = getEpochMillis();
    record.file = file;
    record.function = function;
    record.line = line;
    record.level = level;
    record.tag = tag;
    record.message = formatMessage(*registry->formatter, format, arguments);
    for (Listener* listener : registry->listeners)
        listener->onLog(record);
}

}

void write(const Origin& origin, Level level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    deliver(origin.tag, origin.where.file_name(), origin.where.function_name(),
            static_cast<int32_t>(origin.where.line()), level, format, arguments);
    va_end(arguments);
}

void print(const std::string& tag, const char* file, const char* function, int32_t line, Level level,
           const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    deliver(tag, file, function, line, level, format, arguments);
    va_end(arguments);
}

void addListener(Listener* listener)
{
    std::lock_guard<std::mutex> lock(published().lock);
    const std::shared_ptr<const Registry>& current = published().registry;
    std::set<Listener*> listeners;
    std::shared_ptr<Formatter> formatter;
    if (current)
    {
        if (current->listeners.count(listener) != 0)
            return;
        listeners = current->listeners;
        formatter = current->formatter;
    }
    listeners.insert(listener);
    // Nothing to wait for: the old state's listeners are all still listening.
    publish(listeners, formatter);
}

void removeListener(Listener* listener)
{
    std::shared_ptr<const Registry> retired;
    {
        std::lock_guard<std::mutex> lock(published().lock);
        const std::shared_ptr<const Registry>& current = published().registry;
        if (!current || current->listeners.count(listener) == 0)
            return;
        std::set<Listener*> listeners = current->listeners;
        listeners.erase(listener);
        retired = publish(listeners, current->formatter);
    }
    waitForDeliveries(retired);
}

const char* levelName(Level level)
{
    switch (level)
    {
    case Level::Audit: return "AUDIT";
    case Level::Error: return "ERROR";
    case Level::Warning: return "WARNING";
    case Level::Info: return "INFO";
    case Level::Debug: return "DEBUG";
    case Level::Verbose: return "VERBOSE";
    }
    return "UNKNOWN";
}

}
}
