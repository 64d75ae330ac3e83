/*
 * Short conversions between UTF-8 literals and UTF-16 text that keep the test tables readable.
 */
#pragma once
#include <string>

#include "Platform/Managed/String.h"
#include "Platform/Managed/Utf.h"
#include "TestSupport/ManagedExceptions.h"

namespace texttest {
inline managed::Ref<managed::String> S(const char* utf8) { return managed::String::FromUtf8(utf8); }
// A null string gets visible text, so a comparison with "" fails instead of hiding the null.
inline std::string U(const managed::Ref<managed::String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }
inline std::string U(const std::u16string& text) { return managed::Utf16ToUtf8(text); }
inline std::u16string W(const char* text) { return managed::Utf8ToUtf16(text); }
}  // namespace texttest
