#pragma once
// Collects the lines the engine's console prints (ConsolePrintf and its kin) while an instance
// lives, instead of printing them. One instance at a time, main thread.

#include <string>
#include <vector>

class ConsoleLines
{
public:
    ConsoleLines();
    ~ConsoleLines();
    ConsoleLines(const ConsoleLines&) = delete;
    ConsoleLines& operator=(const ConsoleLines&) = delete;

    // Everything printed since the last Clear, joined.
    const std::string& Text() const;
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    size_t Count(const std::string& text) const;
    void Clear();
};
