/*
 * Checks that a managed string converts to the same property index the native registry gives for
 * that name, that equal text in a new string repeats it, and that null gives -1.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/String.h"
#include "Runtime/Assets/ScriptingStringToPropertyID.h"
#include "Runtime/Shaders/FastPropertyName.h"

TEST(ScriptingStringToPropertyIDTest, NamesMapToTheRegistryAndNullToMinusOne)
{
    const int32_t id = ScriptingStringToPropertyID(managed::String::FromUtf8("_ScriptTint").Get());
    EXPECT_NE(id, -1);
    EXPECT_EQ(Tintforge::GetPropertyID("_ScriptTint").index, id);
    EXPECT_EQ(ScriptingStringToPropertyID(managed::String::FromUtf8("_ScriptTint").Get()), id);
    EXPECT_NE(ScriptingStringToPropertyID(managed::String::FromUtf8("_ScriptOther").Get()), id);
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr), -1);
}
