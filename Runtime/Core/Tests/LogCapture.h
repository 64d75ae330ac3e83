/*
 * Installs a console print hook for as long as the object lives and stores each formatted message
 * with its level. The hook is a plain function, so it finds the object through one static pointer,
 * and the capture constructed last receives the output.
 */
#pragma once
// Test helper: collects everything printed on the console (any thread)
// instead of writing it to standard output.

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"

class LogCapture
{
public:
    struct Line
    {
        int level;
        std::string text;
    };

    LogCapture()
    {
        Instance() = this;
        SetConsolePrintHook(&LogCapture::Hook);
    }
    ~LogCapture()
    {
        // The hook goes first, then the pointer it reads.
        SetConsolePrintHook(nullptr);
        Instance() = nullptr;
    }

    std::vector<Line> Lines()
    {
        // Returns a copy, so callers can loop over it without the lock while other threads still
        // log.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Lines;
    }

    std::string All()
    {
        std::string all;
        for (const Line& line : Lines())
            all += line.text;
        return all;
    }

    bool Contains(const std::string& text) { return All().find(text) != std::string::npos; }

private:
    static LogCapture*& Instance()
    {
        static LogCapture* instance = nullptr;
        return instance;
    }

    static int Hook(int level, const char* format, va_list args)
    {
        char buffer[16384];
        // Text beyond 16383 characters is cut off.
        vsnprintf(buffer, sizeof(buffer), format, args);
        LogCapture* self = Instance();
        if (self != nullptr)
        {
            std::lock_guard<std::mutex> lock(self->m_Mutex);
            self->m_Lines.push_back(Line{level, buffer});
        }
        // Zero keeps the message from standard output.
        return 0;
    }

    std::mutex m_Mutex;
    std::vector<Line> m_Lines;
};
