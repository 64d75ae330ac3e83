#include "ScriptApi/UI/PlayerEngineAssembly.h"

#include "Platform/Managed/Image.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"

#include <gtest/gtest.h>

namespace uitest {
// Scenes store script events and curves in behaviours' fields and UI components, so the player's
// engine assembly must carry those classes along with the input and GUI ones the engine calls by
// name.
TEST_F(UITest, ThePlayerEngineAssemblyCarriesTheClassesScenesAndTheEngineNeed)
{
    managed::Image* engine = OpenPlayerEngineAssembly();
    ASSERT_NE(engine, nullptr);
    for (const char* name : {"AnimationCurve", "Keyframe", "StoredCallGroup", "StoredCall", "EventCallList", "Input",
                             "SendMouseEvents", "UnhandledExceptionHandler"})
        EXPECT_NE(engine->FindClass("ZelvoEngine", name), nullptr) << name;
    for (const char* name : {"EventSystem", "StandaloneInputModule", "TouchInputModule", "PhysicsRaycaster", "EventTrigger"})
        EXPECT_NE(engine->FindClass("ZelvoEngine.UI", name), nullptr) << name;
}
}  // namespace uitest
