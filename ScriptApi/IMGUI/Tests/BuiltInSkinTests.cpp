// The built-in skin as the scene compiler writes it into the default resources file: loaded at the
// table's name, it is the default skin that GUI.skin falls back on, with its twenty styles, their flat-colour backgrounds
// and no font of its own.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/Tests/DefaultResourcesForTests.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/BuiltInGUISkin.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace
{
using ZelvoEngine::GUISkin;

::GUIStyle& SkinStyleRecord(const managed::Ref<ZelvoEngine::GUIStyle>& style)
{
    // Gives the tests the engine's style record behind a script style, so they can read name,
    // states and offsets directly.
    return *static_cast<::GUIStyle*>(style->nativePtr);
}

// Prepares the process-wide engine parts the skin needs and removes afterwards only what it set up
// itself.
class BuiltInSkinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartIMGUITestEngineOnce();
        // The static's initialiser runs the lambda once per process, however many tests use the
        // fixture. The type record is checked first because the texture classes may already be
        // registered by then.
        static bool s_Registered = [] {
            if (Object::GetTypeRecord(kTexture2DClassID) == nullptr)
            {
                RegisterTextureClasses();
                CallClassRegisterCallbacks();
            }
            return true;
        }();
        (void)s_Registered;
        if (GetPersistentManager() == nullptr)
        {
            CreatePersistentManager();
            // Noted so that TearDown destroys the manager only if this fixture created it.
            m_OwnsPersistentManager = true;
        }
    }

    void TearDown() override
    {
        // The resources are unloaded while the persistent manager still exists, whoever owns it.
        UnloadDefaultResources();
        if (m_OwnsPersistentManager)
            DestroyPersistentManager();
    }

    // GoogleTest builds a new fixture for each test and destroys it after TearDown, so this object
    // still exists during the unloading.
    testsupport::TempDirectory folder;

private:
    bool m_OwnsPersistentManager = false;
};

TEST_F(BuiltInSkinTest, TheCompilerWritesTheSkinThatGUISkinAnswersWithItsStylesAndTextures)
{
    std::string error;
    // The object list is empty, so the skin found later comes from the compiler and not from the
    // scene text.
    ASSERT_TRUE(CompileScene(R"({"defaultResources": {"objects": []}})", "skin", folder.Path(), error)) << error;
    // The remap has to precede the setup, which then finds the freshly compiled file under the
    // built-in resource path.
    GetPersistentManager()->SetPathRemap(BuiltinResourceManager::kResourcePath, folder.File("zelvo default resources"));
    GetBuiltinResourceManager().SetupDefaultResources();

    managed::Ref<GUISkin> skin = ZelvoEngine::GUIUtility::GetDefaultSkin();
    // ASSERT ends the test here, since the checks below would dereference a null skin.
    ASSERT_FALSE(skin.IsNull());
    EXPECT_TRUE(skin->get_font().IsNull());
    ASSERT_FALSE(skin->get_settings().IsNull());
    EXPECT_TRUE(skin->get_settings()->m_TripleClickSelectsLine);
    EXPECT_EQ(skin->get_settings()->m_CursorFlashSpeed, -1.0f);
    EXPECT_EQ(skin->get_settings()->m_SelectionColor.b, 1.0f);
    // Slots count from 1, so the upper bound is included.
    for (int slot = 1; slot <= GUISkin::kBuiltinStyleCount; ++slot)
        EXPECT_FALSE(skin->Slot(slot).IsNull()) << slot;
    EXPECT_EQ(SkinStyleRecord(skin->get_button()).name, "button");
    EXPECT_EQ(SkinStyleRecord(skin->get_window()).contentOffset.y, -18.0f);
    EXPECT_TRUE(SkinStyleRecord(skin->get_label()).wordWrap);
    // Comparing the raw pointers checks that the lookup by name returns the very object in slot
    // 13, not an equal copy.
    EXPECT_EQ(skin->FindStyle(managed::String::FromUtf8("HorizontalScrollbarThumb")).Get(),
              skin->Slot(13).Get());

    // Each state's background is the texture at its local ID, one colour all over.
    const ::GUIStyle& button = SkinStyleRecord(skin->get_button());
    const struct
    {
        int state;
        int localID;
    } backgrounds[] = {{::GUIStyle::kNormal, 11006}, {::GUIStyle::kHover, 11003}, {::GUIStyle::kActive, 11002},
                       {::GUIStyle::kOnNormal, 11005}};
    for (const auto& expected : backgrounds)
    {
        Texture2D* texture = button.states[expected.state].GetBackground();
        ASSERT_NE(texture, nullptr) << expected.state;
        unsigned char rgb[3];
        // The expected colour comes from the compiler's own table, so a changed colour there needs
        // no edit here.
        ASSERT_TRUE(GetBuiltInGUISkinTextureColor(expected.localID, rgb));
        // Samples one diagonal: (0, 1), (0.5, 0.5) and (1, 0), two corners and the centre.
        for (float u : {0.0f, 0.5f, 1.0f})
        {
            const ColorRGBA pixel = texture->GetPixelBilinear(0, u, 1.0f - u);
            // Pixels are floats from 0 to 1 and the table holds bytes, so the pixel is scaled by
            // 255. The tolerance allows rounding but is far below one colour step.
            EXPECT_NEAR(pixel.r * 255.0f, rgb[0], 1e-3) << expected.state;
            EXPECT_NEAR(pixel.g * 255.0f, rgb[1], 1e-3) << expected.state;
            EXPECT_NEAR(pixel.b * 255.0f, rgb[2], 1e-3) << expected.state;
            EXPECT_EQ(pixel.a, 1.0f) << expected.state;
        }
    }
    // A state without a background must answer null, not some default texture.
    EXPECT_EQ(button.states[::GUIStyle::kFocused].GetBackground(), nullptr);
    EXPECT_EQ(SkinStyleRecord(skin->get_label()).states[::GUIStyle::kNormal].GetBackground(), nullptr);
}
}  // namespace
