/*
 * Drives the scripted kit directly, to pin down the behaviour other tests build on: results in
 * queue order, collisions tied to one push, and a handle count that returns to 0.
 */
#include "Platform/ProcTex/ScriptedProcTexKit.h"

#include <gtest/gtest.h>

using namespace proctex;

namespace
{
std::vector<std::pair<uint32_t, uint32_t>> g_Renamed;
void Record(int, uint32_t previous, uint32_t renamed) { g_Renamed.emplace_back(previous, renamed); }
} // namespace

TEST(ScriptedProcTexKit, AnswersAsScriptedAndReportsCollisionsOfTheChosenPush)
{
    g_Renamed.clear();
    ScriptedProcTexKit kit;
    kit.ScriptResults("PushAssemblyMemory", { 0, 0, 9 });
    // Index 1 is the second push, so the first one must stay silent.
    kit.ScriptCollisions(1, { { kCollisionOutput, 5, 105 } });
    LinkerContext* context = nullptr;
    Linker* linker = nullptr;
    ASSERT_EQ(kOk, kit.CreateLinkerContext(&context, kLinkerVersion, 19));
    ASSERT_EQ(kOk, kit.SetCollisionCallback(context, kCollisionCallbackKind, Record));
    ASSERT_EQ(kOk, kit.CreateLinker(&linker, context));
    // Null bytes are fine here, because this kit never reads what is pushed.
    EXPECT_EQ(kOk, kit.PushAssemblyMemory(linker, nullptr, 0));
    EXPECT_TRUE(g_Renamed.empty());
    EXPECT_EQ(kOk, kit.PushAssemblyMemory(linker, nullptr, 0));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{ { 5, 105 } }), g_Renamed);
    EXPECT_EQ(9, kit.PushAssemblyMemory(linker, nullptr, 0));
    EXPECT_EQ(kOk, kit.PushAssemblyMemory(linker, nullptr, 0)); // the script ran out
    EXPECT_EQ(4, kit.calls["PushAssemblyMemory"]);

    kit.ScriptResults("HandleInit", { 3 });
    Engine* engine = nullptr;
    EXPECT_EQ(3, kit.HandleInit(&engine, nullptr, nullptr, 0, 0));
    // A failed create must leave the caller's pointer untouched and add no handle.
    EXPECT_EQ(nullptr, engine);
    kit.inputDescriptions = { { 42, kInputInteger, "$outputsize" } };
    ASSERT_EQ(kOk, kit.HandleInit(&engine, nullptr, nullptr, 0, 0));
    InputDescription description;
    ASSERT_EQ(kOk, kit.GetInputDescription(engine, 0, &description));
    EXPECT_EQ(42u, description.identifier);
    EXPECT_EQ(kErrorIndexOutOfRange, kit.GetInputDescription(engine, 1, &description));
    // The context, the linker and the engine from the second HandleInit.
    EXPECT_EQ(3, kit.liveHandles);
    kit.ReleaseEngine(engine);
    kit.ReleaseLinker(linker);
    kit.ReleaseLinkerContext(context);
    EXPECT_EQ(0, kit.liveHandles);
}
