// A known image drawn through the player loop by script code: a behaviour on the main camera makes
// the camera orthographic with a viewport, builds a hexagon at run time with an added mesh filter
// and renderer and a material from a shader found by name, fills a texture pixel by pixel for a
// quad placed at a viewport point, and draws a square from its post-render message. The frame read
// back is compared with the image worked out by hand: flat colours exactly, edges within one
// pixel's coverage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace scriptframetests
{
namespace ze = ZelvoEngine;
using managed::Ref;
constexpr const char* kAssembly = "ScriptFrameTestScripts.dll";

constexpr float kPi = 3.14159265358979f;
constexpr float kHexagonRadius = 0.5f;

Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }

Ref<ze::Mesh> MeshOf(std::initializer_list<ze::Vector3> points, std::initializer_list<int32_t> indices)
{
    Ref<ze::Mesh> mesh = managed::New<ze::Mesh>();
    auto vertices = managed::Array<ze::Vector3>::New(static_cast<int32_t>(points.size()));
    std::copy(points.begin(), points.end(), vertices->begin());
    mesh->set_vertices(vertices);
    auto triangles = managed::Array<int32_t>::New(static_cast<int32_t>(indices.size()));
    std::copy(indices.begin(), indices.end(), triangles->begin());
    mesh->set_triangles(triangles);
    return mesh;
}

Ref<ze::Mesh> Hexagon()
{
    std::vector<ze::Vector3> points = {ze::Vector3(0, 0, 0)};
    for (int i = 0; i < 6; ++i)
        points.push_back(ze::Vector3(kHexagonRadius * std::cos(kPi / 3 * i), kHexagonRadius * std::sin(kPi / 3 * i), 0));
    Ref<ze::Mesh> mesh = managed::New<ze::Mesh>();
    auto vertices = managed::Array<ze::Vector3>::New(7);
    std::copy(points.begin(), points.end(), vertices->begin());
    mesh->set_vertices(vertices);
    auto triangles = managed::Array<int32_t>::New(18);
    for (int i = 0; i < 6; ++i)
    {
        (*triangles)[3 * i] = 0;
        (*triangles)[3 * i + 1] = 1 + i;
        (*triangles)[3 * i + 2] = 1 + (i + 1) % 6;
    }
    mesh->set_triangles(triangles);
    return mesh;
}

Ref<ze::Material> FlatMaterial(ze::Color color)
{
    Ref<ze::Material> material = ze::Material::Create(ze::Shader::Find(Str("Test/Flat")));
    material->set_color(color);
    return material;
}

// Builds the scene in Start and draws the square after the camera rendered.
class KnownImage : public ze::MonoBehaviour
{
    MANAGED_CLASS(KnownImage, ze::MonoBehaviour)
public:
    static ze::Vector3 s_QuadCentre;

    void Start()
    {
        Ref<ze::Camera> camera = ze::Camera::get_main();
        camera->set_orthographic(true);
        camera->set_orthographicSize(2);
        camera->set_rect(ze::Rect(0.25f, 0, 0.75f, 1));

        Ref<ze::GameObject> hexagon = ze::GameObject::Create(Str("Hexagon"));
        hexagon->get_transform()->set_position(ze::Vector3(-0.5f, 1, 0));
        hexagon->AddComponent<ze::MeshFilter>()->set_mesh(Hexagon());
        hexagon->AddComponent<ze::MeshRenderer>()->set_material(FlatMaterial(ze::Color(1, 0, 0, 1)));

        // Texels, bottom row first: green, yellow; cyan, white.
        Ref<ze::Texture2D> texture = ze::Texture2D::Create(2, 2);
        texture->set_filterMode(ze::FilterMode::Point);
        auto texels = managed::Array<ze::Color>::New(4);
        (*texels)[0] = ze::Color(0, 1, 0, 1);
        (*texels)[1] = ze::Color(1, 1, 0, 1);
        (*texels)[2] = ze::Color(0, 1, 1, 1);
        (*texels)[3] = ze::Color(1, 1, 1, 1);
        texture->SetPixels(texels);
        texture->Apply();
        Ref<ze::Mesh> quad = MeshOf({ze::Vector3(-0.5f, -0.5f, 0), ze::Vector3(0.5f, -0.5f, 0), ze::Vector3(0.5f, 0.5f, 0),
                                     ze::Vector3(-0.5f, 0.5f, 0)},
                                    {0, 1, 2, 0, 2, 3});
        auto uv = managed::Array<ze::Vector2>::New(4);
        (*uv)[0] = ze::Vector2(0, 0);
        (*uv)[1] = ze::Vector2(1, 0);
        (*uv)[2] = ze::Vector2(1, 1);
        (*uv)[3] = ze::Vector2(0, 1);
        quad->set_uv(uv);
        Ref<ze::Material> textured = ze::Material::Create(ze::Shader::Find(Str("Test/Textured")));
        textured->set_mainTexture(texture);
        s_QuadCentre = camera->ViewportToWorldPoint(ze::Vector3(0.75f, 0.25f, 10));
        Ref<ze::GameObject> picture = ze::GameObject::Create(Str("Picture"));
        picture->get_transform()->set_position(s_QuadCentre);
        picture->AddComponent<ze::MeshFilter>()->set_mesh(quad);
        picture->AddComponent<ze::MeshRenderer>()->set_material(textured);

        m_Square = MeshOf({ze::Vector3(-0.25f, -0.25f, 0), ze::Vector3(0.25f, -0.25f, 0), ze::Vector3(0.25f, 0.25f, 0),
                           ze::Vector3(-0.25f, 0.25f, 0)},
                          {0, 1, 2, 0, 2, 3});
        m_Magenta = FlatMaterial(ze::Color(1, 0, 1, 1));
    }

    void OnPostRender()
    {
        if (!m_Magenta || !m_Magenta->SetPass(0))
            return;
        ze::Graphics::DrawMeshNow(m_Square, ze::Matrix4x4::TRS(ze::Vector3(0.75f, 1.25f, 0), ze::Quaternion::get_identity(),
                                                               ze::Vector3(1, 1, 1)));
    }

    Ref<ze::Mesh> m_Square;
    Ref<ze::Material> m_Magenta;
};
ze::Vector3 KnownImage::s_QuadCentre;
}  // namespace scriptframetests

MANAGED_REGISTER(scriptframetests::KnownImage, scriptframetests::kAssembly, "", "KnownImage")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnPostRender);
    MANAGED_FIELD(m_Square).Private();
    MANAGED_FIELD(m_Magenta).Private();
}

namespace scriptframetests
{
namespace
{
constexpr int kSize = 64;

const char* const kFlatShader = R"(Shader "Test/Flat" {
    Properties { _Color ("Color", Color) = (1,1,1,1) }
    SubShader { Pass { Cull Off Lighting Off Color [_Color] } }
})";
const char* const kTexturedShader = R"(Shader "Test/Textured" {
    Properties { _MainTex ("Texture", 2D) = "white" {} }
    SubShader { Pass { Cull Off Lighting Off SetTexture [_MainTex] { combine texture } } }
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

// A full-screen camera that only clears to black, under the main camera, which renders the level
// (with the behaviour) and clears its own viewport to blue.
std::string Level(const std::string& flatShader, const std::string& texturedShader)
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + "," +
           mesaplayer::ScriptEntry("knownImage", "KnownImage", kAssembly) + R"(,
      {"class": "Shader", "id": "flat", "fields": {"m_Name": "Test/Flat", "m_Script": {"textFile": ")" +
           flatShader + R"("}}},
      {"class": "Shader", "id": "textured", "fields": {"m_Name": "Test/Textured", "m_Script": {"textFile": ")" +
           texturedShader + R"("}}},
      {"class": "ScriptMapper", "fields": {"m_Shaders": {"m_ObjectToName": [
        {"first": {"ref": "flat"}, "second": "Test/Flat"}, {"first": {"ref": "textured"}, "second": "Test/Textured"}]}}}],
    "gameObjects": [
      {"name": "Backdrop", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1], "m_Depth": -1,
                                       "m_CullingMask": {"m_Bits": 0}}}]},
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 1, 1]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "knownImage"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

struct Rgb
{
    int r, g, b;
};

// Distance from the point to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    float t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// The hexagon in pixels: centre (32, 48), 8 pixels to each corner. Inside and, for a pixel centre
// within one pixel's coverage of an edge, "either".
void HexagonCoverage(float x, float y, bool& inside, bool& onEdge)
{
    const float cx = 32, cy = 48, radius = 16 * kHexagonRadius;
    inside = true;
    onEdge = false;
    for (int i = 0; i < 6; ++i)
    {
        const float ax = cx + radius * std::cos(kPi / 3 * i), ay = cy + radius * std::sin(kPi / 3 * i);
        const float bx = cx + radius * std::cos(kPi / 3 * (i + 1)), by = cy + radius * std::sin(kPi / 3 * (i + 1));
        // Counter-clockwise corners: inside lies left of every edge.
        if ((bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0)
            inside = false;
        if (SegmentDistance(x, y, ax, ay, bx, by) < 0.71f)
            onEdge = true;
    }
}

// By hand, rows from the bottom. The main camera's viewport is pixels 16..63 across, 16 pixels a
// unit, its centre (40, 32): world (x, y) is pixel (40 + 16x, 32 + 16y).
Rgb Expected(int x, int y, bool& either)
{
    either = false;
    if (x < 16)
        return {0, 0, 0};
    auto in = [x, y](int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    // The square drawn after the camera: centre (0.75, 1.25), half a unit wide.
    if (in(48, 48, 56, 56))
        return {255, 0, 255};
    // The picture: centre (0.75, -1), a unit wide, one texel to 8 pixels.
    if (in(44, 8, 52, 16))
        return {0, 255, 0};
    if (in(52, 8, 60, 16))
        return {255, 255, 0};
    if (in(44, 16, 52, 24))
        return {0, 255, 255};
    if (in(52, 16, 60, 24))
        return {255, 255, 255};
    bool inside = false;
    HexagonCoverage(x + 0.5f, y + 0.5f, inside, either);
    return inside ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
}

TEST(ScriptRenderingFrameTest, ScriptCodeBuildsAndDrawsTheFrameWorkedOutByHand)
{
    mesaplayer::Options options;
    options.width = options.height = kSize;
    mesaplayer::MesaPlayer player(options);
    const std::string flat = player.File("Flat.shader"), textured = player.File("Textured.shader");
    ASSERT_TRUE(WriteText(flat, kFlatShader));
    ASSERT_TRUE(WriteText(textured, kTexturedShader));
    std::string error;
    ASSERT_TRUE(player.Compile(Level(flat, textured), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step(2);

    EXPECT_NEAR(KnownImage::s_QuadCentre.x, 0.75f, 1e-5f);
    EXPECT_NEAR(KnownImage::s_QuadCentre.y, -1.0f, 1e-5f);
    EXPECT_NEAR(KnownImage::s_QuadCentre.z, 0.0f, 1e-5f);
    const mesaplayer::Frame& frame = player.LastFrame();
    ASSERT_EQ(frame.width, kSize);
    ASSERT_EQ(frame.height, kSize);
    int wrong = 0, hexagonInterior = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            bool either = false;
            const Rgb expected = Expected(x, y, either);
            const mesaplayer::Pixel actual = frame.AtFromBottom(x, y);
            const bool matches = actual.r == expected.r && actual.g == expected.g && actual.b == expected.b;
            const bool otherSide = either && ((actual.r == 255 && actual.g == 0 && actual.b == 0) ||
                                              (actual.r == 0 && actual.g == 0 && actual.b == 255));
            hexagonInterior += !either && expected.r == 255 && expected.g == 0 && expected.b == 0 ? 1 : 0;
            if (!matches && !otherSide && ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << " from the bottom) is " << actual.r << "," << actual.g << ","
                              << actual.b << ", expected " << expected.r << "," << expected.g << "," << expected.b;
        }
    EXPECT_EQ(wrong, 0);
    // The hexagon's area is 166 pixels; its rim, excused above, takes fewer than a third of them.
    EXPECT_GT(hexagonInterior, 110);
}
}  // namespace
}  // namespace scriptframetests
