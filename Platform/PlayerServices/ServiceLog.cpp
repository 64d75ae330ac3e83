#include "Platform/PlayerServices/ServiceLog.h"

#include <atomic>
#include <cstdio>

namespace playerservices
{
namespace servicelog_detail
{
std::atomic<LogFunction> g_Log{nullptr};

// The number of bytes of the sequence that starts with `lead`, 0 for a byte that starts none.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}
}  // namespace servicelog_detail

using namespace servicelog_detail;

void SetLogFunction(LogFunction function) { g_Log.store(function); }

void Log(const std::string& line)
{
    if (LogFunction function = g_Log.load())
        function(line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

bool IsUtf8(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;)
    {
        const int length = SequenceLength(bytes[i]);
        if (length == 0 || i + length > size)
            return false;
        for (int k = 1; k < length; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
        if (length >= 3)
        {
            const unsigned char lead = bytes[i];
            const unsigned char second = bytes[i + 1];
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
                (lead == 0xF4 && second > 0x8F))
                return false;
        }
        i += static_cast<size_t>(length);
    }
    return true;
}
}  // namespace playerservices
