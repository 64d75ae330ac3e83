// The game's small helpers: the material registry's texture groups and lookups, easing curves, the
// debug assertions and the logging wrappers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/RendererMaterials.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Utility/DebugLog.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/Easing.h"
#include "Game/Utility/MaterialRegistry.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"

namespace smallhelperstests
{
using managed::Ref;

// Checks helpers that do not depend on each other, each with the set-up it needs. The registry
// test works on real textures, materials and game objects, made by this fixture's methods with a
// small shader of its own. The easing test needs no fixture and compares values worked out by
// hand. The assertion and logging tests swap the process-wide break handler and log hook for a
// counter and a recorder, then read those globals; their fixture empties both before a test and
// puts the engine's handlers back after it.
class MaterialRegistryTest : public renderingassets::RenderingAssetsTest
{
protected:
    void SetUp() override
    {
        gametest::StartGameScripts();
        RenderingAssetsTest::SetUp();
        // The shader has to exist before MaterialShowing asks for it by name. Its _MainTex
        // property is what a material's main texture reads, and the grouping goes by that texture.
        MakeShader(R"(Shader "Game/Sprite" { Properties { _MainTex ("Base", 2D) = "white" {} }
            SubShader { Pass { SetTexture [_MainTex] { combine texture } } } })");
    }
    Ref<ZelvoEngine::Texture2D> Texture()
    {
        Ref<ZelvoEngine::Texture2D> texture = ZelvoEngine::Texture2D::Create(8, 8);
        KeepID(texture->GetInstanceID());
        return texture;
    }
    Ref<ZelvoEngine::Material> MaterialShowing(const Ref<ZelvoEngine::Texture2D>& texture)
    {
        // CreateMaterial hands back a plain engine object, so the cast at the end gives the tests
        // their material type.
        Ref<ZelvoEngine::Object> material = Game::RendererMaterials::Get().CreateMaterial(managed::String::FromUtf8("Game/Sprite"), texture);
        KeepID(material->GetInstanceID());
        return managed::Cast<ZelvoEngine::Material>(material);
    }
    Ref<ZelvoEngine::GameObject> Owner(const char* name)
    {
        Ref<ZelvoEngine::GameObject> owner = ZelvoEngine::GameObject::Create(managed::String::FromUtf8(name));
        KeepID(owner->GetInstanceID());
        return owner;
    }
};

// The break handler is a plain function pointer and cannot carry state, so the count lives in a
// global.
int g_Breaks = 0;
void CountBreak() { ++g_Breaks; }

struct LoggedEntry
{
    std::string message;
    int instanceID;
};
std::vector<LoggedEntry> g_Logged;
// The parameter list has to match the hook's type. Only the message and the ID of the object it
// names are kept; the texts passed by reference are left as they are.
void RecordLog(const std::string& message, std::string&, std::string&, int, std::string&, int&, int, int instanceID)
{
    g_Logged.push_back({message, instanceID});
}

// Every log entry with the object it names, while the fixture lives; the game's builds by choice.
class DebugHelpersTest : public gametest::ResourcesFixture
{
protected:
    DebugHelpersTest()
    {
        gametest::StartGameScripts();
        g_Logged.clear();
        g_Breaks = 0;
        Game::DebugUtil::breakHandler = &CountBreak;
        // Hooked in last, so that messages logged while the scripts start do not land in the list.
        SetLogMessageHook(&RecordLog);
    }
    // Hook, break handler and build override are global, so leaving any of them set would change
    // how later tests log or break. The override uses 0 for a release build and 1 for a debug
    // build; -1 selects neither.
    ~DebugHelpersTest() override
    {
        SetLogMessageHook(&ScriptingStackTraceLogHook);
        Game::DebugUtil::breakHandler = &ZelvoEngine::Debug::Break;
        Game::DebugUtil::buildOverride = -1;
    }
    // Builds the managed array that the format calls take, sized to the list and filled in order.
    static Ref<Game::DebugLog::Arguments> Arguments(std::initializer_list<Ref<managed::Object>> values)
    {
        Ref<Game::DebugLog::Arguments> array = Game::DebugLog::Arguments::New(static_cast<int32_t>(values.size()));
        int32_t i = 0;
        for (const Ref<managed::Object>& value : values)
            array->Data()[i++] = value;
        return array;
    }
    static Ref<managed::String> HelperText(const char* text) { return managed::String::FromUtf8(text); }
};

TEST_F(MaterialRegistryTest, EntriesAreGroupedByTheirMaterialsMainTexture)
{
    Ref<ZelvoEngine::Texture2D> atlas = Texture(), other = Texture();
    Ref<ZelvoEngine::Material> shared = MaterialShowing(atlas);
    Ref<Game::MaterialRegistry> registry = managed::New<Game::MaterialRegistry>();
    std::vector<Ref<ZelvoEngine::GameObject>> owners;
    for (const char* name : {"a", "b", "c", "d"})
        owners.push_back(Owner(name));
    registry->entries->Add(managed::New<Game::MaterialEntry>(owners[0], shared));
    registry->entries->Add(managed::New<Game::MaterialEntry>(owners[1], MaterialShowing(other)));
    // A second material on the same atlas. Its owner must join the first group, which shows that
    // grouping goes by texture and not by material.
    registry->entries->Add(managed::New<Game::MaterialEntry>(owners[2], MaterialShowing(atlas)));
    registry->entries->Add(managed::New<Game::MaterialEntry>(owners[3], shared));

    Ref<Game::MaterialRegistry::GroupList> groups = registry->GroupByTexture();
    ASSERT_EQ(groups->get_Count(), 2);
    EXPECT_TRUE(groups->get_Item(0)->texture == Ref<ZelvoEngine::Object>(atlas)) << "in the order the textures appear";
    // Owners a, c and d show the atlas, so d stands at index 2; b is alone in the second group.
    ASSERT_EQ(groups->get_Item(0)->owners->get_Count(), 3);
    EXPECT_TRUE(groups->get_Item(0)->owners->get_Item(2) == Ref<ZelvoEngine::Object>(owners[3])) << "owners in list order";
    EXPECT_EQ(groups->get_Item(1)->owners->get_Count(), 1);

    // The search accepts a material or an owner. A texture is neither, so it finds nothing even
    // though the entries' materials show it.
    EXPECT_TRUE(registry->FindMaterial(shared) == shared) << "a material finds itself";
    EXPECT_TRUE(registry->FindMaterial(owners[1])->get_mainTexture() == Ref<ZelvoEngine::Object>(other));
    EXPECT_FALSE(registry->FindMaterial(atlas));
    EXPECT_TRUE(registry->ContainsOwner(owners[2]));
    // Each of the two checks looks at its own side of the entries: a material is no owner, and an
    // owner is no material.
    EXPECT_FALSE(registry->ContainsOwner(shared));
    EXPECT_TRUE(registry->ContainsMaterial(shared));
    EXPECT_FALSE(registry->ContainsMaterial(owners[0]));

    // A destroyed owner equals null, as the engine compares.
    EXPECT_FALSE(registry->ContainsOwner(nullptr));
    // The entry stays in the list, but its owner now compares equal to null, so the same question
    // gets the opposite answer.
    ZelvoEngine::Object::DestroyImmediate(owners[0].Get());
    EXPECT_TRUE(registry->ContainsOwner(nullptr));
}

TEST(EasingTest, CurvesMeetTheirEndsAndMiddles)
{
    const float d = 2.5f;
    EXPECT_FLOAT_EQ(Game::Easing::EaseInOutQuad(d / 2, 0, 10, d), 5.0f);
    EXPECT_FLOAT_EQ(Game::Easing::EaseOutQuad(d, 0, 10, d), 10.0f);
    // The arguments are time, start, change and duration. Starting at 3 with a change of 10 ends
    // at 13, so the third is not the end value.
    EXPECT_FLOAT_EQ(Game::Easing::EaseInQuad(d, 3, 10, d), 13.0f);
    // Half the time squared is 0.25, so easing in has covered 2.5 of 10; easing out mirrors it
    // with 7.5.
    EXPECT_FLOAT_EQ(Game::Easing::EaseInQuad(d / 2, 0, 10, d), 2.5f);
    EXPECT_FLOAT_EQ(Game::Easing::EaseOutQuad(d / 2, 0, 10, d), 7.5f);
    EXPECT_FLOAT_EQ(Game::Easing::EaseInOutQuad(d, 1, 10, d), 11.0f);
    // In the first half the curve is twice the square of the time: 2 * 0.25 * 0.25 * 10 = 1.25.
    EXPECT_FLOAT_EQ(Game::Easing::EaseInOutQuad(d / 4, 0, 10, d), 1.25f);
    // The curve runs from the second point to the third. The outer values 7 and -5 bend it but
    // must not move its ends.
    EXPECT_FLOAT_EQ(Game::Easing::CatmullRom(7, 1, 2, -5, 0), 1.0f);
    EXPECT_FLOAT_EQ(Game::Easing::CatmullRom(7, 1, 2, -5, 1), 2.0f);
    EXPECT_FLOAT_EQ(Game::Easing::CatmullRom(0, 1, 2, 3, 0.5f), 1.5f) << "evenly spaced points: a straight line";
    // The vector form at 1 gives the third point, (4, 5, 6).
    const ZelvoEngine::Vector3 at = Game::Easing::CatmullRom(ZelvoEngine::Vector3(0, 0, 0), ZelvoEngine::Vector3(1, 2, 3),
                                                             ZelvoEngine::Vector3(4, 5, 6), ZelvoEngine::Vector3(9, 9, 9), 1);
    EXPECT_FLOAT_EQ(at.y, 5.0f);
}

TEST_F(DebugHelpersTest, AssertionsBreakOnlyWhenTheyFail)
{
    Game::DebugUtil::Assert(true);
    EXPECT_EQ(g_Breaks, 0);
    Game::DebugUtil::Assert(false);
    Game::DebugUtil::Fail(HelperText("never"));
    Game::DebugLog::Break();
    // The failed assertion, Fail and Break each reach the handler once; the passing assertion does
    // not.
    EXPECT_EQ(g_Breaks, 3);
    EXPECT_TRUE(g_Logged.empty()) << "the messages are not shown";
}

TEST_F(DebugHelpersTest, PlainLogsAreWrittenInDebugBuildsAndErrorsInEvery)
{
    // Forces release behaviour whatever build the tests run in.
    Game::DebugUtil::buildOverride = 0;
    Game::DebugLog::Log(HelperText("plain"));
    Game::DebugLog::LogWarning(HelperText("warned"));
    Game::DebugLog::LogFormat(HelperText("{0} formatted"), Arguments({managed::Box(int32_t{1})}));
    Game::DebugLog::LogError(HelperText("failed"));
    Game::DebugLog::LogFormatAlways(HelperText("{0} and {1}"), Arguments({managed::Box(int32_t{2}), HelperText("two")}));
    // Of five calls, the error and the LogFormatAlways call get through; log, warning and plain
    // format are dropped.
    ASSERT_EQ(g_Logged.size(), 2u) << "a release build";
    EXPECT_EQ(g_Logged[0].message, "failed");
    EXPECT_EQ(g_Logged[1].message, "2 and two");

    // Emptied so that the count of two below belongs to the debug build alone.
    g_Logged.clear();
    Game::DebugUtil::buildOverride = 1;
    Game::DebugLog::Log(HelperText("plain"));
    Game::DebugLog::LogFormat(HelperText("{0} formatted"), Arguments({managed::Box(int32_t{1})}));
    ASSERT_EQ(g_Logged.size(), 2u);
    EXPECT_EQ(g_Logged[1].message, "1 formatted");
}

TEST_F(DebugHelpersTest, ASingleEngineObjectArgumentIsTheContextAndTheFormatIsWrittenAsItIs)
{
    Game::DebugUtil::buildOverride = 1;
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(HelperText("Context"));
    // The object comes once inside an array and once directly. Both ways it becomes the entry's
    // context and does not fill {0}, so the braces stay in the text.
    Game::DebugLog::LogFormat(HelperText("about {0}"), Arguments({object}));
    Game::DebugLog::LogFormatAlways(HelperText("again {0}"), Ref<managed::Object>(object));
    ASSERT_EQ(g_Logged.size(), 2u);
    EXPECT_EQ(g_Logged[0].message, "about {0}");
    EXPECT_EQ(g_Logged[0].instanceID, object->GetInstanceID());
    EXPECT_EQ(g_Logged[1].message, "again {0}");
    // Destroyed by hand after its ID has been compared, since this test makes the object without a
    // helper that would note it.
    ZelvoEngine::Object::DestroyImmediate(object.Get());
}

}  // namespace smallhelperstests
