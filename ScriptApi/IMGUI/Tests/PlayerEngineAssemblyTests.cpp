#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"

#include "Platform/Managed/Image.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"

#include <gtest/gtest.h>

// Scenes store script events and curves in behaviours' fields, so the player's engine assembly
// must carry those classes along with the input and GUI ones the engine calls by name.
TEST(PlayerEngineAssembly, CarriesTheClassesScenesAndTheEngineNeed)
{
    StartIMGUITestEngineOnce();
    managed::Image* engine = OpenPlayerEngineAssembly();
    ASSERT_NE(engine, nullptr);
    for (const char* name : {"AnimationCurve", "Keyframe", "StoredCallGroup", "StoredCall", "EventCallList", "Input",
                             "SendMouseEvents", "UnhandledExceptionHandler"})
        EXPECT_NE(engine->FindClass("ZelvoEngine", name), nullptr) << name;
}
