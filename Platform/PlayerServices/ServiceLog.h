#pragma once
// Where the player services write their lines (a store set aside, a screen presented twice): to
// standard error until the user of the layer installs its own log. Any thread.

#include <string>

namespace playerservices
{
typedef void (*LogFunction)(const char* line);

// Null restores standard error.
void SetLogFunction(LogFunction function);
void Log(const std::string& line);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(const std::string& text);
}  // namespace playerservices
