/*
 * Converts between managed strings and UTF-8 and joins the two kinds, with null managed text
 * treated as empty.
 */
#pragma once
// Small string helpers shared by the gameplay director's files.
#include <string>

#include "Platform/Managed/Managed.h"

namespace Game::directortext
{
inline managed::Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

inline std::string Utf8(const managed::Ref<managed::String>& text) { return text ? text->ToUtf8() : std::string(); }

inline managed::Ref<managed::String> Joined(const managed::Ref<managed::String>& a, const char* b)
{
    // The join is done in UTF-8 and yields a new managed string, so the argument stays unchanged.
    return managed::String::FromUtf8(Utf8(a) + b);
}

inline managed::Ref<managed::String> Joined(const char* a, const managed::Ref<managed::String>& b)
{
    return managed::String::FromUtf8(a + Utf8(b));
}
}  // namespace Game::directortext
