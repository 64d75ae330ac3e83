#include "Runtime/Core/VersionString.h"

namespace versiondetail
{
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline uint32_t DigitAt(const char* p)
{
    return IsDigit(*p) ? (uint32_t)(*p - '0') : 0;
}

uint32_t ReleaseTypeCode(char type)
{
    switch (type)
    {
    case 'd':
    case 'D':
        return 0x2000;
    case 'a':
    case 'A':
        return 0x4000;
    case 'b':
    case 'B':
        return 0x6000;
    case 'f':
    case 'F':
    case 'r':
    case 'R':
        return 0x8000;
    case 'p':
    case 'P':
        return 0xA000;
    default:
        return 0;
    }
}
}

uint32_t PackVersionString(const char* text)
{
    using namespace versiondetail;
    if (text == nullptr || *text == 0)
        return 0;

    const char* p = text;
    uint32_t majorTens = 0;
    uint32_t majorUnits = DigitAt(p++);
    // A '9' in second place does not make a two-digit major.
    if (*p >= '0' && *p <= '8')
    {
        majorTens = majorUnits;
        majorUnits = DigitAt(p++);
    }

    uint32_t minor = 0;
    uint32_t fix = 0;
    if (*p == '.')
    {
        ++p;
        if (*p != 0)
            minor = DigitAt(p++);
        if (*p == '.')
        {
            ++p;
            if (*p != 0)
                fix = DigitAt(p++);
        }
    }

    char type = 'r';
    if (*p != 0)
        type = *p++;

    uint32_t build = 0;
    for (int digits = 0; digits < 3 && IsDigit(*p); ++digits, ++p)
        build = build * 10 + (uint32_t)(*p - '0');

    return (majorTens << 28) | (majorUnits << 24) | ((minor % 10) << 20) | ((fix % 10) << 16) |
           ReleaseTypeCode(type) | ((build / 100 % 10) << 8) | ((build / 10 % 10) << 4) | (build % 10);
}
