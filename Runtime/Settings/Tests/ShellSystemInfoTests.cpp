/*
 * Checks the shell's answers with no hooks installed, then with the operating system and language
 * hooks set and the architecture left out, which keeps its neutral name.
 */
#include <gtest/gtest.h>

#include "Runtime/Settings/ShellSystemInfo.h"

namespace
{
std::string System() { return "Linux 6.1"; }
int Portuguese() { return 28; }

TEST(ShellSystemInfo, TheShellAnswersAndWithoutItTheAnswersAreNeutral)
{
    SetShellSystemInfoHooks(ShellSystemInfoHooks());
    EXPECT_EQ(GetOperatingSystemString(), "");
    EXPECT_EQ(GetCpuArchitectureName(), "UNKNOWN");
    EXPECT_EQ(GetSystemLanguage(), kSystemLanguageUnknown);

    ShellSystemInfoHooks hooks;
    hooks.getOperatingSystem = &System;
    hooks.getSystemLanguage = &Portuguese;
    SetShellSystemInfoHooks(hooks);
    EXPECT_EQ(GetOperatingSystemString(), "Linux 6.1");
    EXPECT_EQ(GetCpuArchitectureName(), "UNKNOWN");
    EXPECT_EQ(GetSystemLanguage(), 28);
    // The hooks outlive the test, so empty ones are put back.
    SetShellSystemInfoHooks(ShellSystemInfoHooks());
}
}  // namespace
