/*
 * Checks that a defined tag name converts to its number and that an unknown name raises a managed
 * exception carrying that name.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/TagFromString.h"
#include "Runtime/Objects/TagManager.h"

namespace tagfromstring_test
{
TEST(TagFromString, DefinedTagsGiveTheirValueOthersRaise)
{
    RegisterDefaultTag(20004, "TagFromStringProbe");

    managed::Ref<managed::String> defined = CreateScriptingString("TagFromStringProbe");
    EXPECT_EQ(TagFromString(defined.Get()), 20004);

    managed::Ref<managed::String> missing = CreateScriptingString("NoSuchTag");
    // Declared outside the try block so that the exception object outlives the catch and can be
    // examined below.
    managed::Ref<managed::Exception> raised;
    try
    {
        TagFromString(missing.Get());
    }
    catch (const managed::ManagedException& thrown)
    {
        raised = thrown.GetException();
    }
    // Still null if nothing was thrown, so a silent return fails here.
    ASSERT_FALSE(raised.IsNull());
    EXPECT_EQ(raised->GetClass()->GetFullName(), "ZelvoEngine.ZelvoException");
    EXPECT_EQ(raised->m_Message->ToUtf8(), "Tag: NoSuchTag is not defined!");
}
}
