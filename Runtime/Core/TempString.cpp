#include "Runtime/Core/TempString.h"

#include <cstdarg>
#include <cstdio>

TempString FormatTempString(const char* format, ...)
{
    char buffer[10240];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return TempString(buffer);
}
