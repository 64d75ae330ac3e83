// Stored UI fields that were renamed still name their old names, for data written before.
#include <gtest/gtest.h>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Field.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"

namespace uitest {
TEST_F(UITest, TheEventSystemsFirstSelectionAnswersToItsFormerName)
{
    const managed::Field* field = ZelvoEngine::UI::EventSystem::StaticClass()->FindField("m_FirstSelected");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(ScriptingFieldFormerName(field), "m_Selected");
    const managed::Field* plain = ZelvoEngine::UI::EventSystem::StaticClass()->FindField("m_DragThreshold");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ScriptingFieldFormerName(plain), "");
}
}  // namespace uitest
