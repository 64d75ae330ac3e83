// The screen edge anchor's editor refresh: the offset it derives from where an object stands on the
// 4:3 layout places the object at that same x on a 4:3 screen. The engine always plays, so the editor
// is a stand-in for the play-mode call, registered for the whole process before any script asks
// it (the script side keeps the first function it finds) and answering as the engine does until a
// test switches it.
#include <gtest/gtest.h>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Utility/ScreenEdgeAnchor.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/Core/Transform.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace screenedgeanchoreditortests
{
bool g_Editing = false;
bool IsPlayingUnlessEditing() { return !g_Editing; }

class EditorStandIn : public ::testing::Environment
{
public:
    void SetUp() override
    {
        gametest::StartGameTestEngine();
        RegisterInternalCall("ZelvoEngine.Application::get_isPlaying", &IsPlayingUnlessEditing);
    }
};
const ::testing::Environment* const g_EditorStandIn = ::testing::AddGlobalTestEnvironment(new EditorStandIn);

class ScreenEdgeAnchorEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gametest::StartGameScripts();
        // The game camera's tag, which the anchor looks for (no object carries it here: camera x 0).
        LayerAndTagNames& names = GetLayerAndTagNames();
        m_AddedTag = names.tagNameToValue.emplace(Game::kInterfaceCameraTag, kTag).second;
        if (m_AddedTag)
            names.tagValueToName.emplace(kTag, Game::kInterfaceCameraTag);
        m_Object = &CreateGameObjectWithComponents("Anchored", {"Transform"});
        anchor = managed::Cast<Game::ScreenEdgeAnchor>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(
            ScriptingAddComponentByType(*m_Object, Game::ScreenEdgeAnchor::StaticClass()->GetSystemType()))));
        ASSERT_TRUE(anchor);
    }
    void TearDown() override
    {
        g_Editing = false;
        if (m_Object != nullptr)
            DestroyGameObjectHierarchy(*m_Object);
        if (m_AddedTag)
        {
            GetLayerAndTagNames().tagNameToValue.erase(Game::kInterfaceCameraTag);
            GetLayerAndTagNames().tagValueToName.erase(kTag);
        }
    }
    void MoveTo(float x) { anchor->get_transform()->set_position(ZelvoEngine::Vector3(x, 2, 5)); }
    float X() { return anchor->get_transform()->get_position().x; }

    static constexpr int kTag = 20000;
    bool m_AddedTag = false;
    GameObject* m_Object = nullptr;
    managed::Ref<Game::ScreenEdgeAnchor> anchor;
};

TEST_F(ScreenEdgeAnchorEditorTest, AnOffsetTakenInTheEditorKeepsTheObjectsXOnAFourByThreeScreen)
{
    struct Case
    {
        int32_t side;
        float x;
        float offset;  // layout pixels from that edge
    };
    for (const Case& c : {Case{1, 9.5f, 9.5f / 13.333333f * 512 - 512}, Case{0, -4, -4 / 13.333333f * 512 + 512},
                          Case{1, -6, -6 / 13.333333f * 512 - 512}})
    {
        SCOPED_TRACE("side " + std::to_string(c.side) + " at x " + std::to_string(c.x));
        anchor->side = c.side;
        anchor->edgeOffset = 0;
        MoveTo(c.x);
        g_Editing = true;
        anchor->RefreshInEditor();
        EXPECT_NEAR(anchor->edgeOffset, c.offset, 1e-3f);

        // In play on a 4:3 screen (this engine has none: the size last seen serves).
        g_Editing = false;
        anchor->screenWidth = 1024;
        anchor->screenHeight = 768;
        MoveTo(100);
        anchor->Place();
        EXPECT_NEAR(X(), c.x, 1e-4f);
        EXPECT_EQ(anchor->get_transform()->get_position().y, 2.0f) << "only x moves";
    }
}

TEST_F(ScreenEdgeAnchorEditorTest, TheRefreshChangesNothingWhilePlayingOrForAnotherSide)
{
    MoveTo(9.5f);
    anchor->side = 1;
    anchor->edgeOffset = -7;
    anchor->RefreshInEditor();
    EXPECT_EQ(anchor->edgeOffset, -7.0f) << "the game is running";

    g_Editing = true;
    anchor->side = 2;
    anchor->RefreshInEditor();
    EXPECT_EQ(anchor->edgeOffset, -7.0f) << "neither edge";
}

}  // namespace screenedgeanchoreditortests
