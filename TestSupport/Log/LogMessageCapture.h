#pragma once
// Collects the engine log messages raised, on any thread, while an instance
// lives (through the log callback). One instance at a time.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"

class LogMessageCapture
{
public:
    LogMessageCapture()
    {
        Clear();
        SetLogCallback(&LogMessageCapture::Collect, true);
    }
    ~LogMessageCapture() { SetLogCallback(nullptr, false); }
    LogMessageCapture(const LogMessageCapture&) = delete;
    LogMessageCapture& operator=(const LogMessageCapture&) = delete;

    std::vector<std::string> Messages() const
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        return State().messages;
    }
    size_t Count() const { return Messages().size(); }
    bool Contains(const std::string& text) const { return CountContaining(text) > 0; }
    size_t CountContaining(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& message : Messages())
            count += message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        State().messages.clear();
    }

private:
    struct Shared
    {
        std::mutex mutex;
        std::vector<std::string> messages;
    };
    static Shared& State()
    {
        static Shared shared;
        return shared;
    }
    static void Collect(const std::string& message, const std::string&, int)
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        State().messages.push_back(message);
    }
};
