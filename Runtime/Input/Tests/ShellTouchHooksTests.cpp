#include <gtest/gtest.h>

#include "Runtime/Input/ShellTouchHooks.h"

namespace
{
unsigned TwoTouches() { return 2; }

bool SecondOnly(unsigned index, Touch& output)
{
    if (index != 1)
        return false;
    output.fingerId = 9;
    return true;
}

TEST(ShellTouchHooks, TheEngineReadsTheShellsTouchesAndNoneWithoutAShell)
{
    SetShellTouchHooks(ShellTouchHooks());
    Touch output;
    output.fingerId = 5;
    EXPECT_EQ(GetTouchCount(), 0u);
    EXPECT_FALSE(GetTouchRecord(0, output));
    EXPECT_EQ(output.fingerId, 5);

    ShellTouchHooks hooks;
    hooks.getTouchCount = &TwoTouches;
    hooks.getTouchRecord = &SecondOnly;
    SetShellTouchHooks(hooks);
    EXPECT_EQ(GetTouchCount(), 2u);
    EXPECT_FALSE(GetTouchRecord(0, output));
    EXPECT_TRUE(GetTouchRecord(1, output));
    EXPECT_EQ(output.fingerId, 9);
    SetShellTouchHooks(ShellTouchHooks());
}
}  // namespace
