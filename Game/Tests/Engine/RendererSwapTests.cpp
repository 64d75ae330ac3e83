// The renderer swap: its two children's renderers hidden from Start until Show gives them their
// materials.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Utility/RendererSwap.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"

namespace rendererswaptests
{
using managed::Ref;

// Checks that Game::RendererSwap switches off two child renderers in Start and that Show switches
// on the one that has a material. The fixture makes quads and plain materials; the test parents
// two quads under a third, adds the component there and then calls Start and Show by hand, in that
// order.
class RendererSwapTest : public renderingassets::RenderingAssetsTest
{
protected:
    // The script classes are needed because the swap is added as a component, and the shader has
    // to exist before NewMaterial looks it up by name.
    void SetUp() override
    {
        gametest::StartGameScripts();
        RenderingAssetsTest::SetUp();
        MakeShader(R"(Shader "Game/Plain" { SubShader { Pass { Color (1,1,1,1) } } })");
    }
    // An id whose object is already gone, such as a child destroyed along with its parent, finds
    // null and is skipped.
    void TearDown() override
    {
        for (int id : m_GameObjects)
            if (::Object* object = ::Object::IDToPointer(id))
                DestroyObjectHighLevel(object, true);
        RenderingAssetsTest::TearDown();
    }

    Ref<ZelvoEngine::GameObject> NewQuad(const char* name)
    {
        GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform", "MeshRenderer"});
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return managed::Cast<ZelvoEngine::GameObject>(Ref<managed::Object>(ObjectToScriptingWrapper(&gameObject)));
    }
    Ref<ZelvoEngine::Material> NewMaterial()
    {
        Ref<ZelvoEngine::Material> material =
            ZelvoEngine::Material::Create(ZelvoEngine::Shader::Find(managed::String::FromUtf8("Game/Plain")));
        KeepID(material->GetInstanceID());
        return material;
    }

private:
    std::vector<int> m_GameObjects;
};

TEST_F(RendererSwapTest, SwappedRenderersStayHiddenUntilShownWithTheirMaterials)
{
    Ref<ZelvoEngine::GameObject> host = NewQuad("Host");
    Ref<ZelvoEngine::GameObject> a = NewQuad("RendererA");
    Ref<ZelvoEngine::GameObject> b = NewQuad("RendererB");
    // The test never assigns rendererA or rendererB. Start has to find them below the host, so the
    // parenting must be done first.
    a->get_transform()->set_parent(host->get_transform());
    b->get_transform()->set_parent(host->get_transform());
    Ref<Game::RendererSwap> swap = host->AddComponent<Game::RendererSwap>();
    swap->Start();
    ASSERT_TRUE(swap->rendererA);
    ASSERT_TRUE(swap->rendererB);
    EXPECT_FALSE(a->get_renderer()->get_enabled());
    EXPECT_FALSE(b->get_renderer()->get_enabled());
    EXPECT_TRUE(host->get_renderer()->get_enabled()) << "its own renderer is not one of the two";

    // Only the renderer with a material is shown.
    swap->materialA = NewMaterial();
    swap->Show();
    EXPECT_TRUE(a->get_renderer()->get_enabled());
    // Equal ids show that Show assigns the given material itself and not a copy.
    EXPECT_EQ(a->get_renderer()->get_sharedMaterial()->GetInstanceID(), swap->materialA->GetInstanceID());
    EXPECT_FALSE(b->get_renderer()->get_enabled());
}

}  // namespace rendererswaptests
