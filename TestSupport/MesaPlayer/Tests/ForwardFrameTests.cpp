// A known image through the player loop on the forward path: a camera clearing with a six-pass
// skybox of flat colours, two opaque quads where the nearer hides part of the farther by depth, a
// blended quad in front, a quad that inverts what it grabbed of the frame behind it, a run of three
// sprites with the default sprite material, a second quad sharing the red quad's material with a
// yellow of its own in the renderer's property block, and an image filter that inverts the frame
// through Graphics.Blit with a material of ours. The frame read back is compared with the image
// worked out by hand: flat colours exactly, blended ones within one step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "TestSupport/MesaPlayer/ImageCompare.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace forwardframetests
{
namespace ze = ZelvoEngine;
using managed::Ref;
constexpr const char* kAssembly = "ForwardFrameTestScripts.dll";

// On the main camera: inverts the camera's image on its way to the screen.
class Inverter : public ze::MonoBehaviour
{
    MANAGED_CLASS(Inverter, ze::MonoBehaviour)
public:
    static int s_Filtered;

    void Start() { m_Invert = ze::Material::Create(ze::Shader::Find(managed::String::FromUtf8("Test/Invert"))); }

    void OnRenderImage(Ref<ze::RenderTexture> source, Ref<ze::RenderTexture> destination)
    {
        ++s_Filtered;
        ze::Graphics::Blit(source, destination, m_Invert);
    }

    void OnRenderObject() { ++s_RenderObjects; }

    static int s_RenderObjects;
    Ref<ze::Material> m_Invert;
};
int Inverter::s_Filtered = 0;
int Inverter::s_RenderObjects = 0;

// Gives its renderer a colour of its own through the renderer's property block.
class Tint : public ze::MonoBehaviour
{
    MANAGED_CLASS(Tint, ze::MonoBehaviour)
public:
    void Start()
    {
        auto* self = static_cast<::Component*>(::Object::IDToPointer(GetInstanceID()));
        ::GameObject* gameObject = self != nullptr ? self->GetGameObjectPtr() : nullptr;
        auto* renderer = gameObject != nullptr
                             ? static_cast<::Renderer*>(gameObject->QueryComponentDerivedFrom(kRendererClassID))
                             : nullptr;
        if (renderer == nullptr)
            return;
        const float yellow[4] = {1, 1, 0, 1};
        renderer->GetOrCreateCustomProperties().AddColor(Tintforge::GetPropertyID("_Color"), yellow);
        renderer->UpdateCustomPropertiesHash();
    }
};
}  // namespace forwardframetests

MANAGED_REGISTER(forwardframetests::Inverter, forwardframetests::kAssembly, "", "Inverter")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnRenderImage);
    MANAGED_METHOD(OnRenderObject);
    MANAGED_FIELD(m_Invert).Private();
}

MANAGED_REGISTER(forwardframetests::Tint, forwardframetests::kAssembly, "", "Tint")
{
    MANAGED_METHOD(Start);
}

namespace forwardframetests
{
namespace
{
constexpr int kSize = 64;

const char* const kFlatShader = R"(Shader "Test/Flat" {
    Properties { _Color ("Color", Color) = (1,1,1,1) }
    SubShader { Pass { Cull Off Lighting Off Color [_Color] } }
})";
const char* const kBlendShader = R"(Shader "Test/Blend" {
    SubShader { Tags { "Queue" = "Transparent" }
        Pass { Cull Off Lighting Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha Color (1, 1, 1, 0.5) } }
})";
// Face passes in the order +z, -z, +x, -x, +y, -y: the camera looks down +z, so only the first shows.
const char* const kSkyShader = R"(Shader "Test/Sky" {
    SubShader { Cull Off ZWrite Off Lighting Off
        Pass { Color (0, 1, 0, 1) } Pass { Color (1, 0, 1, 1) } Pass { Color (1, 0, 1, 1) }
        Pass { Color (1, 0, 1, 1) } Pass { Color (1, 0, 1, 1) } Pass { Color (1, 0, 1, 1) } }
})";
// Draws the inverse of what is behind it, read back through the frame grabbed before its pass.
const char* const kGrabInvertShader = R"(Shader "Test/GrabInvert" {
    SubShader { Tags { "Queue" = "Transparent" } GrabPass { }
        Pass { Cull Off Lighting Off ZWrite Off SetTexture [_GrabTexture] { combine one - texture } } }
})";
const char* const kInvertShader = R"(Shader "Test/Invert" {
    Properties { _MainTex ("Texture", 2D) = "white" {} }
    SubShader { Pass { ZTest Always Cull Off ZWrite Off Lighting Off
        SetTexture [_MainTex] { combine one - texture } } }
})";

bool WriteText(const std::string& path, const char* text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::string content(text);
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written;
}

std::string ShaderObject(const std::string& id, const std::string& name, const std::string& file)
{
    return R"({"class": "Shader", "id": ")" + id + R"(", "fields": {"m_Name": ")" + name +
           R"(", "m_Script": {"textFile": ")" + file + R"("}}})";
}

std::string Quad(const std::string& name, const std::string& material, float x, float y, float z)
{
    return R"({"name": ")" + name + R"(", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + R"(]}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": ")" +
           material + R"("}]}}]})";
}

// Shares the red quad's material, nearer the camera so that it is drawn first.
std::string TintedQuad()
{
    return R"({"name": "Tinted", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [1, 0, -0.5]}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "red"}]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "tint"}}}]})";
}

std::string SpriteObject(const std::string& name, float x, const char* color)
{
    return R"({"name": ")" + name + R"(", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [)" +
           std::to_string(x) + R"(, -1, 0]}},
        {"class": "SpriteRenderer", "fields": {"m_Materials": [{"ref": "spriteMaterial"}], "m_Sprite": {"ref": "sprite"},
                                              "m_Color": )" +
           color + "}}]}";
}

// 16 pixels a unit, world (x, y) at pixel (32 + 16x, 32 + 16y) from the bottom.
std::string Level(const std::string& folder)
{
    const std::string objects =
        mesaplayer::GlobalManagers({kAssembly}) + "," + mesaplayer::ScriptEntry("inverter", "Inverter", kAssembly) + "," +
        mesaplayer::ScriptEntry("tint", "Tint", kAssembly) + "," +
        ShaderObject("flat", "Test/Flat", folder + "/Flat.shader") + "," +
        ShaderObject("blend", "Test/Blend", folder + "/Blend.shader") + "," +
        ShaderObject("sky", "Test/Sky", folder + "/Sky.shader") + "," +
        ShaderObject("invert", "Test/Invert", folder + "/Invert.shader") + "," +
        ShaderObject("grabInvert", "Test/GrabInvert", folder + "/GrabInvert.shader") + R"(,
      {"class": "ScriptMapper", "fields": {"m_Shaders": {"m_ObjectToName": [
        {"first": {"ref": "invert"}, "second": "Test/Invert"}]}}},
      {"class": "Material", "id": "red", "fields": {"m_Name": "Red", "m_Shader": {"ref": "flat"},
       "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": [1, 0, 0, 1]}]}}},
      {"class": "Material", "id": "blue", "fields": {"m_Name": "Blue", "m_Shader": {"ref": "flat"},
       "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": [0, 0, 1, 1]}]}}},
      {"class": "Material", "id": "glass", "fields": {"m_Name": "Glass", "m_Shader": {"ref": "blend"}}},
      {"class": "Material", "id": "grabMaterial", "fields": {"m_Name": "Grab", "m_Shader": {"ref": "grabInvert"}}},
      {"class": "Material", "id": "skyMaterial", "fields": {"m_Name": "Sky", "m_Shader": {"ref": "sky"}}},
      {"class": "RenderSettings", "fields": {"m_SkyboxMaterial": {"ref": "skyMaterial"}}},
      {"class": "Texture2D", "id": "white", "fields": {"m_Name": "White", "m_Width": 2, "m_Height": 2,
       "m_CompleteImageSize": 16, "m_TextureFormat": 4, "m_MipMap": false, "m_ImageCount": 1, "m_TextureDimension": 2,
       "m_TextureSettings": {"m_FilterMode": 0}, "image data": "ffffffffffffffffffffffffffffffff"}},
      {"class": "Sprite", "id": "sprite", "fields": {"m_Name": "Square", "m_Rect": [0, 0, 2, 2], "m_Offset": [0, 0],
       "m_Border": [0, 0, 0, 0], "m_PixelsToUnits": 2, "m_Extrude": 0,
       "m_RD": {"texture": {"ref": "white"},
                "vertices": [{"pos": [-0.5, -0.5, 0]}, {"pos": [0.5, -0.5, 0]}, {"pos": [0.5, 0.5, 0]}, {"pos": [-0.5, 0.5, 0]}],
                "indices": [0, 1, 2, 0, 2, 3], "textureRect": [0, 0, 2, 2], "textureRectOffset": [0, 0],
                "settingsRaw": 0, "uvTransform": [2, 1, 2, 1]}}},
      {"class": "Mesh", "id": "quad", "fields": {"m_Name": "Quad",
       "m_SubMeshes": [{"firstByte": 0, "indexCount": 6, "topology": 0, "firstVertex": 0, "vertexCount": 4,
                        "localAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}],
       "m_IndexBuffer": {"uint16": [0, 1, 2, 0, 2, 3]},
       "m_VertexData": {"m_CurrentChannels": 1, "m_VertexCount": 4,
                        "m_DataSize": {"float32": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0]}},
       "m_LocalAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}})";
    const std::string gameObjects = R"(
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 1, "m_BackGroundColor": [0, 0, 0, 1],
                                       "orthographic": true, "orthographic size": 2}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "inverter"}}}]},)" +
                                    Quad("Red", "red", -1, 1, 0) + "," + Quad("Blue", "blue", -0.5f, 1, 1) + "," +
                                    Quad("Glass", "glass", -1, 0.5f, -1) + "," +
                                    Quad("Grab", "grabMaterial", 1, 1, 0) + "," + TintedQuad() + "," +
                                    SpriteObject("Sprite A", -1, "[0, 0, 1, 1]") + "," +
                                    SpriteObject("Sprite B", 0, "[1, 1, 0, 1]") + "," +
                                    SpriteObject("Sprite C", 1, "[1, 0, 1, 1]");
    const std::string spriteResources =
        R"({"class": "Shader", "id": "spriteShader", "localID": 10753, "fields": {"m_Name": "Sprites-Default",
           "m_Script": {"textFile": ")" MESA_PLAYER_TEST_SHADER_FOLDER R"(/Sprites-Default.shader"}}},
          {"class": "Material", "id": "spriteMaterial", "localID": 10754, "fields": {"m_Name": "Sprites-Default",
           "m_Shader": {"ref": "spriteShader"}}})";
    return R"({"mainData": {"objects": [)" + objects + R"(], "gameObjects": [)" + gameObjects +
           R"(]}, "defaultResources": )" + mesaplayer::DefaultResources(spriteResources) + "}";
}

struct Expected
{
    int r, g, b;
    // Blended pixels may be one step off.
    bool blended;
};

// The scene before the filter, rows from the bottom.
Expected BeforeFilter(int x, int y)
{
    auto in = [x, y](int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    // The glass over pixels 8..24 across, 32..48 up, in front of the red quad's lower half.
    const bool glass = in(8, 32, 24, 48);
    // The red quad 8..24 across, 40..56 up; the blue one behind it 16..32 across.
    if (in(8, 40, 24, 56))
        return glass ? Expected{255, 128, 128, true} : Expected{255, 0, 0, false};
    if (in(24, 40, 32, 56))
        return {0, 0, 255, false};
    if (glass)
        return {128, 255, 128, true};
    // The grabbing quad over 40..56 across and up, in front of the sky: its inverse.
    if (in(40, 40, 56, 56))
        return {255, 0, 255, false};
    // The tinted quad below it, in its own yellow; the red quad keeps the material's red.
    if (in(40, 24, 56, 40))
        return {255, 255, 0, false};
    // Sprites one unit wide at x = -1, 0, 1 over pixels 8..24 up.
    if (in(8, 8, 24, 24))
        return {0, 0, 255, false};
    if (in(24, 8, 40, 24))
        return {255, 255, 0, false};
    if (in(40, 8, 56, 24))
        return {255, 0, 255, false};
    // The skybox's +z face.
    return {0, 255, 0, false};
}

// Writes the shaders, compiles and starts the level and runs two frames; false when the frame cannot
// be checked: a failure is reported, and skip names a missing headless context.
bool RunLevel(mesaplayer::MesaPlayer& player, std::string& skip)
{
    const std::string folder = player.File("shaders");
    EXPECT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    for (const auto& [file, text] : {std::pair{"/Flat.shader", kFlatShader}, std::pair{"/Blend.shader", kBlendShader},
                                     std::pair{"/Sky.shader", kSkyShader}, std::pair{"/Invert.shader", kInvertShader},
                                     std::pair{"/GrabInvert.shader", kGrabInvertShader}})
        if (!WriteText(folder + file, text))
        {
            ADD_FAILURE() << "cannot write " << folder + file;
            return false;
        }
    std::string error;
    if (!player.Compile(Level(folder), error))
    {
        ADD_FAILURE() << error;
        return false;
    }
    if (!player.Start(error))
    {
        skip = error;
        return false;
    }
    Inverter::s_Filtered = 0;
    Inverter::s_RenderObjects = 0;
    player.Step(2);
    EXPECT_GE(Inverter::s_Filtered, 2);
    EXPECT_EQ(Inverter::s_RenderObjects, Inverter::s_Filtered) << "once per frame of the camera, after its scene";
    return true;
}

// The inverted scene the filter presents.
mesaplayer::ExpectedPixel AfterFilter(int x, int y)
{
    const Expected before = BeforeFilter(x, y);
    return {255 - before.r, 255 - before.g, 255 - before.b, before.blended ? 1 : 0};
}

// The pixels of the frame that differ from the image worked out by hand, the first few reported.
int CountWrongPixels(const mesaplayer::Frame& frame)
{
    EXPECT_EQ(frame.width, kSize);
    EXPECT_EQ(frame.height, kSize);
    if (frame.width != kSize || frame.height != kSize)
        return kSize * kSize;
    return mesaplayer::CountWrongPixels(frame, AfterFilter);
}

mesaplayer::Options PlayerOptions()
{
    mesaplayer::Options options;
    options.width = options.height = kSize;
    return options;
}

// Starts the level the given number of times, one player after the other, checks each frame and
// then runs the given check in the playing level.
void ExpectTheFrameWorkedOutByHand(int starts, void (*inPlayingLevel)() = nullptr)
{
    for (int start = 0; start < starts; ++start)
    {
        mesaplayer::MesaPlayer player(PlayerOptions());
        std::string skip;
        if (!RunLevel(player, skip))
        {
            if (!skip.empty())
                STOP_WITHOUT_GL() << skip;
            return;
        }
        EXPECT_EQ(CountWrongPixels(player.LastFrame()), 0) << "start " << start;
        if (inPlayingLevel != nullptr)
            inPlayingLevel();
    }
}

TEST(ForwardFrameTest, SkyboxMeshesBlendingSpritesAndAnInvertingFilterGiveTheFrameWorkedOutByHand)
{
    ExpectTheFrameWorkedOutByHand(1);
}

// Shader property names get new IDs each time the engine starts, and grabbed frames go back to a
// pool that ends with the engine: a player started again in this process draws the same frame.
TEST(ForwardFrameTest, APlayerStartedAgainInTheProcessDrawsTheSameFrame)
{
    ExpectTheFrameWorkedOutByHand(2);
}

// A sprite renderer added while the level plays draws with the default sprite material.
void ExpectARunTimeSpriteRendererToGetTheDefaultSpriteMaterial()
{
    ::Material* fallback = GetBuiltinResource<::Material>("Sprites-Default.mat");
    ASSERT_NE(fallback, nullptr);
    ::GameObject& made = CreateGameObjectWithComponents("Made", {"Transform", "SpriteRenderer"});
    auto* renderer = static_cast<::Renderer*>(made.QueryComponentDerivedFrom(kRendererClassID));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterialCount() > 0 ? renderer->GetMaterial(0) : 0, fallback->GetInstanceID());
    DestroyObjectHighLevel(&made, false);
}

TEST(ForwardFrameTest, ASpriteRendererMadeAtRunTimeGetsTheDefaultSpriteMaterial)
{
    ExpectTheFrameWorkedOutByHand(1, ExpectARunTimeSpriteRendererToGetTheDefaultSpriteMaterial);
}
}  // namespace
}  // namespace forwardframetests
