#pragma once
// The place of a call in the source: std::source_location where the standard library has it, else
// the same face over the compiler's builtins (an older library beside a newer compiler lacks it).
#include <cstdint>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace lang {

#if defined(__cpp_lib_source_location)
using SourcePlace = std::source_location;
#else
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
    constexpr uint_least32_t column() const noexcept { return 0; }

private:
    const char* m_File = "";
    const char* m_Function = "";
    uint_least32_t m_Line = 0;
};
#endif

}  // namespace lang
