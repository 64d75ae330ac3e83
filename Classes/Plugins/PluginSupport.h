#pragma once
// What the game's plug-ins share: whether the application runs on a window
// system (headless otherwise, also without an application), texts from the
// bundle's settings, and copying a plug-in's text argument (null is empty).

#include <string>

namespace pluginsupport
{
bool HasWindowSystem();
// The information dictionary's text, else the fallback.
std::string SettingText(const char* key, const std::string& fallback);
inline std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }
}  // namespace pluginsupport
