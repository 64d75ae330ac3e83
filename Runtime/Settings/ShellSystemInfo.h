#pragma once
// What the engine's scripting interface asks the shell about the system: the
// operating system's text, the processor architecture and the system language.
// The shell installs the answers at start-up; without a shell they are neutral
// (empty, "UNKNOWN", the unknown language). The physical memory and the device
// generation come through the graphics device's shell hooks.

#include <string>

struct ShellSystemInfoHooks
{
    std::string (*getOperatingSystem)() = nullptr;
    std::string (*getCpuArchitectureName)() = nullptr;
    int (*getSystemLanguage)() = nullptr;
};

// The language number of a system language the engine does not know.
constexpr int kSystemLanguageUnknown = 40;

// Replaces every hook; a default record removes them.
void SetShellSystemInfoHooks(const ShellSystemInfoHooks& hooks);

std::string GetOperatingSystemString();
std::string GetCpuArchitectureName();
int GetSystemLanguage();
