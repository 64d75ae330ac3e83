// Screen-space elements: the GUI texture's rectangle and nine-slice, the GUI
// text's anchor pixel and hit rectangle, and the GUI layer's hit test (queued
// registry, depth order, ignored layer, viewport) through the script call.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

namespace texttest
{
class GUIElementTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        StartTextScriptingOnce();
        if (GetCameraManager() == nullptr)
            StartCameraServices();
        GetCameraManager()->SetWindowRect(Rectf(0, 0, 1024, 768));
        GUIElementRegistry::Clear();
        texture = Make<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatRGBA32, 0, 1, 0));
        GameObject& cameraObject = MakeObject("camera");
        camera = static_cast<Camera*>(AddComponentOrFail(cameraObject, kCameraClassID));
        layer = static_cast<GUILayer*>(AddComponentOrFail(cameraObject, kGUILayerClassID));
    }

    void TearDown() override
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            DestroyObjectHighLevel(*it, false);
        made.clear();
        GUIElementRegistry::Clear();
        TextMeshCache::Clear();
        TextTest::TearDown();
    }

    GameObject& MakeObject(const char* name)
    {
        GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
        made.push_back(&gameObject);
        return gameObject;
    }

    // A GUI texture at (x, y, z) with no scale and a pixel inset, on the given layer.
    GUITexture& MakeTexture(float x, float y, float z, const Rectf& inset, uint32_t gameObjectLayer = 0)
    {
        GameObject& gameObject = MakeObject("image");
        gameObject.SetLayer(gameObjectLayer);
        auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
        transform->SetLocalPosition(Vector3f(x, y, z));
        transform->SetLocalScale(Vector3f(0, 0, 0));
        auto& element = *static_cast<GUITexture*>(AddComponentOrFail(gameObject, kGUITextureClassID));
        element.SetTexture(texture);
        element.SetPixelInset(inset);
        return element;
    }

    GUIElement* Hit(float x, float y)
    {
        return layer->HitTest(Vector2f(x, y));
    }

    Texture2D* texture = nullptr;
    Camera* camera = nullptr;
    GUILayer* layer = nullptr;
    std::vector<GameObject*> made;
};

TEST_F(GUIElementTest, TextureRectangleIsCentredAndAlwaysANineSlice)
{
    GUITexture& element = MakeTexture(0.5f, 0.5f, 0, Rectf(-32, -32, 64, 64));
    const Rectf rect = element.GetScreenRect(Rectf(0, 0, 1024, 768));
    EXPECT_EQ(rect, Rectf(480, 352, 64, 64));

    element.SetBorders(0, 0, 0, 0);
    std::vector<GUIQuadVertex> vertices;
    element.BuildGeometry(Rectf(0, 0, 1024, 768), *texture, vertices);
    ASSERT_EQ(vertices.size(), 16u);
    EXPECT_EQ(vertices[0].position, Vector3f(480, 352, 0));
    EXPECT_EQ(vertices[15].position, Vector3f(544, 416, 0));
    EXPECT_EQ(vertices[15].uv, Vector2f(1, 1));
    // The default tint, packed with rounding.
    EXPECT_EQ(vertices[0].color, ColorRGBA32(128, 128, 128, 128));

    element.SetBorders(8, 4, 2, 16);
    element.BuildGeometry(Rectf(0, 0, 1024, 768), *texture, vertices);
    EXPECT_EQ(vertices[4 + 1].position, Vector3f(488, 368, 0));
    EXPECT_EQ(vertices[4 + 1].uv, Vector2f(8 / 64.0f, 16 / 32.0f));
    EXPECT_EQ(vertices[8 + 2].position, Vector3f(540, 414, 0));

    // Stored borders below 0 are no borders.
    element.SetBorders(-5, 0, 0, 0);
    element.BuildGeometry(Rectf(0, 0, 1024, 768), *texture, vertices);
    EXPECT_EQ(vertices[1].position.x, 480);
}

TEST_F(GUIElementTest, HitTestTakesTheLargestZThenTheLowestIDAfterTheNextRender)
{
    GUITexture& low = MakeTexture(0.5f, 0.5f, 1, Rectf(-32, -32, 64, 64));
    GUITexture& high = MakeTexture(0.5f, 0.5f, 2, Rectf(-16, -16, 32, 32));
    // Enabled this frame: not registered until the layer renders.
    EXPECT_EQ(Hit(512, 384), nullptr);
    layer->Render();
    EXPECT_EQ(Hit(512, 384), &high);
    EXPECT_EQ(Hit(485, 360), &low);
    EXPECT_EQ(Hit(400, 384), nullptr);

    // Equal z: the lower instance ID.
    static_cast<Transform*>(high.GetGameObject().QueryTransform())->SetLocalPosition(Vector3f(0.5f, 0.5f, 1));
    EXPECT_EQ(Hit(512, 384), low.GetInstanceID() < high.GetInstanceID() ? &low : &high);

    // A disabled element leaves at the next render.
    high.SetEnabled(false);
    EXPECT_NE(Hit(512, 384), nullptr);
    layer->Render();
    EXPECT_EQ(Hit(512, 384), &low);
}

TEST_F(GUIElementTest, IgnoredLayerAndPointsOutsideTheViewportAreNeverHit)
{
    GUITexture& ignored = MakeTexture(0.5f, 0.5f, 5, Rectf(-32, -32, 64, 64), 2);
    GUITexture& plain = MakeTexture(0.5f, 0.5f, 0, Rectf(-600, -600, 1200, 1200));
    layer->Render();
    EXPECT_EQ(Hit(512, 384), &plain);
    EXPECT_NE(Hit(512, 384), &ignored);
    // The element's rectangle covers the point, the viewport does not.
    camera->SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    EXPECT_EQ(Hit(700, 384), nullptr);

    // Through the script call: the element's wrapper, or null.
    using HitTest = managed::Ref<managed::Object>(managed::Object*, Vector3f*);
    auto call = reinterpret_cast<HitTest*>(ResolveInternalCallChecked(
        "ZelvoEngine.GUILayer::INTERNAL_CALL_HitTest(ZelvoEngine.GUILayer,ZelvoEngine.Vector3&)", typeid(HitTest)));
    ASSERT_NE(call, nullptr);
    Vector3f inside(100, 384, 0), outside(700, 384, 0);
    managed::Object* wrapper = ObjectToScriptingWrapper(layer);
    EXPECT_EQ(call(wrapper, &inside).Get(), ObjectToScriptingWrapper(&plain));
    EXPECT_TRUE(call(wrapper, &outside).IsNull());
}

TEST_F(GUIElementTest, TextIsAnchoredAtItsPixelAndItsHitRectangleFollowsTheAnchor)
{
    Font* font = BoxFont(33, 94, 10, 8, 12);
    Shader* shader = Make<Shader>();
    shader->SetScript("Shader \"Test/Text\" { SubShader { Pass { Lighting Off } } }");
    Material* material = Material::CreateMaterial(*shader, 0);
    font->SetMaterialID(material->GetInstanceID());

    GameObject& gameObject = MakeObject("label");
    static_cast<Transform*>(gameObject.QueryTransform())->SetLocalPosition(Vector3f(0.5f, 0.5f, 0));
    auto& text = *static_cast<GUIText*>(AddComponentOrFail(gameObject, kGUITextClassID));
    EXPECT_TRUE(text.GetPixelCorrect());
    EXPECT_EQ(text.GetColor(), ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(text.GetTabSize(), 4);
    // Nothing to show: an empty rectangle.
    EXPECT_EQ(text.GetScreenRect(Rectf()), Rectf(0, 0, 0, 0));

    text.SetFont(font);
    text.SetText("AB");
    text.SetPixelOffset(Vector2f(3, -4));
    // Upper left: the block hangs below the anchor pixel (512 + 3, 384 - 4), 20 wide and 12 high.
    EXPECT_EQ(text.GetScreenRect(Rectf()), Rectf(515, 368, 20, 12));
    // Lower left: it rises from the anchor pixel.
    text.SetAnchor(6);
    EXPECT_EQ(text.GetScreenRect(Rectf()), Rectf(515, 380, 20, 12));
    // Middle centre: centred on it.
    text.SetAnchor(4);
    EXPECT_EQ(text.GetScreenRect(Rectf()), Rectf(505, 374, 20, 12));
    DestroySingleObject(material);
}
}  // namespace texttest
