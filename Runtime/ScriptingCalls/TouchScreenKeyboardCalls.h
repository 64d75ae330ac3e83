#pragma once
// What script code hands the keyboard's constructor call, by reference.
#include <cstdint>

struct TouchScreenKeyboardConstructorArguments
{
    int32_t keyboardType;
    // 32-bit booleans.
    int32_t autocorrection;
    int32_t multiline;
    int32_t secure;
    int32_t alert;
};
static_assert(sizeof(TouchScreenKeyboardConstructorArguments) == 20, "the script-level layout");
