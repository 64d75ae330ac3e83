#include "Quillon/source/lang/Log.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <vector>

#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Mutex.h"

namespace lang {
namespace log {

namespace {

struct Registry
{
    std::set<Listener*> listeners;
    std::vector<char> buffer = std::vector<char>(512, 0);  // shared, only grows
    Mutex mutex;
};

Registry* g_registry = nullptr;

std::string formatMessage(Registry& registry, const char* format, va_list arguments)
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

void print(const std::string& tag, const char* file, const char* function, int32_t line, int32_t level,
           const char* format, ...)
{
    Registry* registry = g_registry;
    if (registry == nullptr)
        return;
    Record record;
    record.time = getEpochMillis();
    record.file = file;
    record.function = function;
    record.line = line;
    record.level = level;
    record.tag = tag;
    va_list arguments;
    va_start(arguments, format);
    record.message = formatMessage(*registry, format, arguments);
    va_end(arguments);
    for (Listener* listener : registry->listeners)
        listener->onLog(record);
}

void addListener(Listener* listener)
{
    if (g_registry == nullptr)
        g_registry = new Registry();
    g_registry->listeners.insert(listener);
}

void removeListener(Listener* listener)
{
    if (g_registry == nullptr)
        return;
    g_registry->listeners.erase(listener);
    if (g_registry->listeners.empty())
    {
        delete g_registry;
        g_registry = nullptr;
    }
}

const char* levelName(int32_t level)
{
    switch (level)
    {
    case Audit: return "AUDIT";
    case Error: return "ERROR";
    case Warning: return "WARNING";
    case Info: return "INFO";
    case Debug: return "DEBUG";
    case Verbose: return "VERBOSE";
    default: return "UNKNOWN";
    }
}

}
}
