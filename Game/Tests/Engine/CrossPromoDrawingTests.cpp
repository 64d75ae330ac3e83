// The promotion panel's drawing after the camera: what an open panel draws (the grid's other page
// culled), what a closed one keeps (handle, overlay, counter), nothing before content, and no
// badges or counter once every app is installed.
#include <gtest/gtest.h>

#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Tests/PromoPanelFixture.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"

namespace crosspromodrawingtests
{
using managed::Ref;

class CrossPromoDrawingTest : public renderingassets::RenderingAssetsTest
{
protected:
    void SetUp() override
    {
        gametest::StartGameScripts();
        RenderingAssetsTest::SetUp();
        MakeShader(R"(Shader "Sprites/Default" {
            Properties { _MainTex ("Sprite Texture", 2D) = "white" {} }
            SubShader { Pass { SetTexture [_MainTex] { combine texture * primary } } }
        })");
        // A 640 by 960 screen for this test only: what was there is put back after it.
        m_SavedScreen = GetShellScreenState();
        m_HadScreenManager = GetScreenManager() != nullptr;
        if (!m_HadScreenManager)
            InitScreenManager();
        GetShellScreenState().currentWidth = 640;
        GetShellScreenState().currentHeight = 960;
        GameObject& object = CreateGameObjectWithComponents("Panel", {"Transform"});
        m_Object = object.GetInstanceID();
        panel = managed::Cast<Game::CrossPromoPanel>(Ref<managed::Object>(ObjectToScriptingWrapper(
            ScriptingAddComponentByType(object, Game::CrossPromoPanel::StaticClass()->GetSystemType()))));
    }
    void TearDown() override
    {
        SetAppLinkHooks(AppLinkHooks());
        if (::Object* object = ::Object::IDToPointer(m_Object))
            DestroyObjectHighLevel(object, true);
        panel = nullptr;
        GetShellScreenState() = m_SavedScreen;
        if (!m_HadScreenManager)
            ReleaseScreenManager();
        RenderingAssetsTest::TearDown();
    }
    // The meshes one render message draws, told by the world matrices a drawn mesh sets.
    size_t DrawsOfOneFrame()
    {
        device.calls.clear();
        panel->OnPostRender();
        const size_t set = device.CallsNamed("SetWorldMatrix").size();
        return set / WorldMatricesPerDraw();
    }
    size_t WorldMatricesPerDraw()
    {
        Ref<Game::PromoImage> image = panel->images.begin()->second;
        device.calls.clear();
        image->material->SetPass(0);
        ZelvoEngine::Graphics::DrawMeshNow(image->mesh ? image->mesh : panel->dimMesh, ZelvoEngine::Matrix4x4::get_identity());
        const size_t perDraw = device.CallsNamed("SetWorldMatrix").size();
        device.calls.clear();
        return perDraw == 0 ? 1 : perDraw;
    }

    Ref<Game::CrossPromoPanel> panel;

private:
    int m_Object = 0;
    ShellScreenState m_SavedScreen;
    bool m_HadScreenManager = false;
};

TEST_F(CrossPromoDrawingTest, OpenClosedAndEmptyPanelsDrawWhatTheyShow)
{
    device.calls.clear();
    panel->OnPostRender();
    EXPECT_EQ(device.CallsNamed("SetWorldMatrix").size(), 0u) << "no content, nothing drawn";
    ASSERT_NO_THROW(promowriters::FillOpenPanel(*panel));
    ASSERT_EQ(panel->notInstalledCount, 8);
    // Dim, background, the four tiles and four badges of page 0, two dots, handle, overlay, counter
    // image and text.
    EXPECT_EQ(DrawsOfOneFrame(), 16u);
    panel->SetState(4);
    panel->slideOffset = panel->shownSlideOffset = 0;
    EXPECT_EQ(DrawsOfOneFrame(), 4u) << "closed: handle, overlay, counter image and text";
    panel->visible = false;
    EXPECT_EQ(DrawsOfOneFrame(), 0u);
    panel->visible = true;

    // Every app installed: no badges and no counter.
    AppLinkHooks hooks;
    hooks.canOpenApp = [](const std::string&, const std::string&) { return true; };
    SetAppLinkHooks(hooks);
    panel->OnApplicationPause(false);
    panel->SetState(6);
    panel->slideOffset = panel->shownSlideOffset = panel->openOffset;
    EXPECT_EQ(DrawsOfOneFrame(), 10u) << "dim, background, four tiles, two dots, handle, overlay";
}

}  // namespace crosspromodrawingtests
