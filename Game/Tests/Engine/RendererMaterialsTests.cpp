// The game's renderer materials over the engine's script-level materials: materials made from a
// shader with a main texture, a renderer's shared and own material, its colour, destroying its
// materials, and texture sizes.
#include <gtest/gtest.h>

#include "Game/Framework/RendererMaterials.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"

namespace renderermaterialstests
{
using managed::Ref;
using ZelvoEngine::Color;

// Runs Game::RendererMaterials against real engine materials, textures and mesh renderers, telling
// objects apart by instance id. SetUp builds one small shader, from which the tests make their
// materials by name, and NewRenderer supplies a quad to put them on. The fixture destroys the
// quads itself, while textures and materials made in the test bodies are registered through
// KeepID.
class RendererMaterialsTest : public renderingassets::RenderingAssetsTest
{
protected:
    // The engine has to run before the base SetUp, and the shader comes last. Its _Color defaults
    // to white, the value the colour test expects of an untouched material.
    void SetUp() override
    {
        gametest::StartGameTestEngine();
        RenderingAssetsTest::SetUp();
        MakeShader(R"(Shader "Game/Sprite" {
            Properties { _Color ("Tint", Color) = (1,1,1,1) _MainTex ("Base", 2D) = "white" {} }
            SubShader { Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } } }
        })");
    }

    // The component is looked up by the renderer base class, which finds the MeshRenderer, and is
    // returned as its script wrapper.
    Ref<ZelvoEngine::Renderer> NewRenderer()
    {
        GameObject& gameObject = CreateGameObjectWithComponents("Quad", {"Transform", "MeshRenderer"});
        m_GameObjects.push_back(gameObject.GetInstanceID());
        ::Object* renderer = gameObject.QueryComponentDerivedFrom(kRendererClassID);
        return managed::Cast<ZelvoEngine::Renderer>(Ref<managed::Object>(ObjectToScriptingWrapper(renderer)));
    }
    // Ids are kept instead of pointers, so an object that is already gone looks up as null and is
    // skipped.
    void TearDown() override
    {
        for (int id : m_GameObjects)
            if (::Object* object = ::Object::IDToPointer(id))
                DestroyObjectHighLevel(object, true);
        RenderingAssetsTest::TearDown();
    }

    // Bound when the fixture is constructed, which is before SetUp runs.
    Game::RendererMaterials& materials = Game::RendererMaterials::Get();

private:
    std::vector<int> m_GameObjects;
};

TEST_F(RendererMaterialsTest, MaterialsFromAShaderShowTheirTexture)
{
    // Width and height differ, so a swapped pair would show in the size check.
    Ref<ZelvoEngine::Texture2D> texture = ZelvoEngine::Texture2D::Create(32, 16);
    KeepID(texture->GetInstanceID());
    Ref<ZelvoEngine::Object> material = materials.CreateMaterial(managed::String::FromUtf8("Game/Sprite"), texture);
    ASSERT_TRUE(material);
    KeepID(material->GetInstanceID());
    EXPECT_NE(managed::As<ZelvoEngine::Material>(material).Get(), nullptr);
    ASSERT_TRUE(materials.GetMainTexture(material));
    EXPECT_EQ(materials.GetMainTexture(material)->GetInstanceID(), texture->GetInstanceID());

    // The -1 start values reveal an output that was not written. The later call with no texture
    // has to overwrite 32 and 16 with zeros.
    int32_t width = -1, height = -1;
    materials.GetTextureSize(materials.GetMainTexture(material), width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    materials.GetTextureSize({}, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    // An unknown shader name gives a null material, not an exception.
    EXPECT_FALSE(materials.CreateMaterial(managed::String::FromUtf8("Game/Missing"), texture));
    EXPECT_FALSE(materials.GetMainTexture({}));
}

TEST_F(RendererMaterialsTest, ARendererSharesItsMaterialUntilItsColourIsSet)
{
    Ref<ZelvoEngine::Renderer> renderer = NewRenderer();
    EXPECT_FALSE(materials.GetSharedMaterial(renderer));
    // A material can be made without a texture.
    Ref<ZelvoEngine::Object> shared = materials.CreateMaterial(managed::String::FromUtf8("Game/Sprite"), {});
    ASSERT_TRUE(shared);
    materials.SetSharedMaterial(renderer, shared);
    ASSERT_TRUE(materials.GetSharedMaterial(renderer));
    EXPECT_EQ(materials.GetSharedMaterial(renderer)->GetInstanceID(), shared->GetInstanceID());

    // Red has green 0 where the shader's white default has 1, so the green channel alone tells the
    // tinted copy from the untouched original.
    materials.SetColor(renderer, Color(1, 0, 0, 1));
    EXPECT_EQ(materials.GetColor(renderer).g, 0.0f);
    Ref<ZelvoEngine::Object> own = materials.GetSharedMaterial(renderer);
    ASSERT_TRUE(own);
    EXPECT_NE(own->GetInstanceID(), shared->GetInstanceID()) << "the colour went to the renderer's own copy";
    EXPECT_EQ(managed::As<ZelvoEngine::Material>(shared)->get_color().g, 1.0f);

    // Every shared material goes, and the renderer is left with none.
    materials.DestroySharedMaterials(renderer);
    EXPECT_FALSE(materials.GetSharedMaterial(renderer));
    // The reference still points to its wrapper, but it tests false once the engine object behind
    // it is destroyed.
    EXPECT_FALSE(own);
    // The renderer held its own copy when its materials were destroyed, so the original is still
    // registered here.
    KeepID(shared->GetInstanceID());
}
}  // namespace renderermaterialstests
