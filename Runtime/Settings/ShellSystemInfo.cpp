/*
 * Answers each system query through the hook installed for it, or with a neutral default when that
 * hook is null, so a partly filled record works; installing copies the whole record.
 */
#include "Runtime/Settings/ShellSystemInfo.h"

namespace shellsysteminfo_detail
{
ShellSystemInfoHooks g_Hooks;
}

using shellsysteminfo_detail::g_Hooks;

void SetShellSystemInfoHooks(const ShellSystemInfoHooks& hooks) { g_Hooks = hooks; }

std::string GetOperatingSystemString()
{
    return g_Hooks.getOperatingSystem != nullptr ? g_Hooks.getOperatingSystem() : std::string();
}

std::string GetCpuArchitectureName()
{
    return g_Hooks.getCpuArchitectureName != nullptr ? g_Hooks.getCpuArchitectureName() : std::string("UNKNOWN");
}

int GetSystemLanguage() { return g_Hooks.getSystemLanguage != nullptr ? g_Hooks.getSystemLanguage() : kSystemLanguageUnknown; }
