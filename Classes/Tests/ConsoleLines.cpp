/*
 * Gathers console output through a print hook that the constructor installs and the destructor
 * removes; the hook appends formatted text to one global string, which the accessors read.
 */
#include "Classes/Tests/ConsoleLines.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Log.h"

namespace
{
std::string g_Text;

int Collect(int, const char* format, va_list args)
{
    char buffer[4096];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    g_Text += buffer;
    return 0;
}
}  // namespace

ConsoleLines::ConsoleLines()
{
    g_Text.clear();
    SetConsolePrintHook(&Collect);
}

ConsoleLines::~ConsoleLines()
{
    SetConsolePrintHook(nullptr);
}

const std::string& ConsoleLines::Text() const
{
    return g_Text;
}

size_t ConsoleLines::Count(const std::string& text) const
{
    size_t count = 0;
    // The search resumes behind each match, so overlaps count once: "aa" occurs once in "aaa".
    for (size_t at = g_Text.find(text); at != std::string::npos; at = g_Text.find(text, at + text.size()))
        ++count;
    return count;
}

void ConsoleLines::Clear()
{
    g_Text.clear();
}
