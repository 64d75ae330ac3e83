#pragma once
// The place of a call in the source, taken where a defaulted argument stands: its file, the bare
// name of its function ("flush", as the compiler's builtin names it, never a whole signature, so
// a record reads the same under every compiler) and its line.
#include <cstdint>

namespace lang {

class SourcePlace
{
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                         uint_least32_t line = __builtin_LINE()) noexcept
    {
        SourcePlace place;
        place.m_File = file;
        place.m_Function = function;
        place.m_Line = line;
        return place;
    }

    constexpr const char* file_name() const noexcept { return m_File; }
    constexpr const char* function_name() const noexcept { return m_Function; }
    constexpr uint_least32_t line() const noexcept { return m_Line; }

private:
    const char* m_File = "";
    const char* m_Function = "";
    uint_least32_t m_Line = 0;
};

}  // namespace lang
