#pragma once
// A string whose storage lives on the calling thread's temporary stack
// (label kMemTempAlloc; label kMemDefault when the stack cannot hold it).

#include <string>

#include "Runtime/Core/LabelledStlAllocator.h"

typedef std::basic_string<char, std::char_traits<char>, LabelledStlAllocator<char, kMemTempAlloc>> TempString;

// Formats into a 10,240-byte buffer (longer output is cut) and copies the
// result into a new TempString.
TempString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));
