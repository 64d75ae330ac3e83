// An overlay canvas through the player loop, headless on Mesa: a level of rect transforms, canvas
// renderers, a canvas group and a nested canvas under a camera clearing to grey; a behaviour on the
// canvas hands the renderers their vertices, materials and point-sampled textures of flat-coloured
// quarters (an opaque image, a half-transparent one over it, one in the nested canvas between two
// of the parent's, one under a group of alpha 0.5, one clipped by a stencil mask) and a line of
// text over an alpha-only texture of a block font of ours. The frames read back are compared with
// images painted by hand; a colour set from the canvases' will-render callback shows in that frame
// and changes only that renderer's pixels. The same canvas drawn by its camera gives the same image;
// in world space a mesh in front of it hides it. A frame with a canvas of each render mode is
// recorded hook by hook, and rect transforms are watched asking for their driven properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace canvasframetests
{
namespace ze = ZelvoEngine;
using managed::Ref;
constexpr const char* kAssembly = "CanvasFrameTestScripts.dll";
constexpr int kSize = 64;

struct Rgba
{
    int r, g, b, a;
};

// A 2 x 2 texture's texels.
struct Quarters
{
    Rgba bottomLeft, bottomRight, topLeft, topRight;
};

const Quarters kOpaque = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
const Quarters kHalf = {{255, 255, 0, 128}, {0, 255, 255, 128}, {255, 0, 255, 128}, {0, 0, 0, 128}};
const Quarters kNested = {{255, 128, 0, 255}, {128, 0, 255, 255}, {0, 128, 128, 255}, {128, 128, 0, 255}};

// A quad in canvas units (one to a pixel, the origin at the screen's centre, y up).
struct Box
{
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The images, each on the object of that path under the canvas, in hierarchy order.
const Box kOpaqueBox = {-30, 6, 16, 16};
const Box kHalfBox = {-22, 12, 16, 16};    // over the opaque image's right half
const Box kNestedBox = {-10, 4, 16, 16};   // in the nested canvas, over the half-transparent one
const Box kFadedBox = {-2, 0, 16, 16};     // under the group, over the nested image
const Box kMaskBox = {6, -28, 20, 20};     // the mask, white tinted magenta
const Box kClippedBox = {-4, -20, 20, 16}; // under the mask: only its part inside the mask shows
const Rgba kMaskColor = {255, 0, 255, 255};
const Rgba kTextColor = {255, 255, 0, 255};
const Rgba kTint = {0, 255, 255, 255}; // the opaque image's colour once changed
const int kClear = 51;                   // the camera's clear colour, 0.2 grey

// A block font of ours: 3 x 5 glyphs, top row first, side by side in an 8 x 8 alpha texture (the
// first at texel column 0, the second at 4), drawn two pixels to a texel from the text's origin.
const char* const kGlyphs[2][5] = {{"#.#", "#.#", "###", "#.#", "#.#"}, {"###", ".#.", ".#.", ".#.", "###"}};
constexpr int kTextX = -30, kTextY = -28, kGlyphAdvance = 8, kTexelPixels = 2;

bool GlyphCovers(int glyph, int column, int rowFromBottom) { return kGlyphs[glyph][4 - rowFromBottom][column] == '#'; }

Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }

ze::Color ToColor(Rgba c) { return ze::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

Ref<ze::Texture2D> QuartersTexture(const Quarters& quarters)
{
    Ref<ze::Texture2D> texture = ze::Texture2D::CreateWithFormat(2, 2, ze::TextureFormat::RGBA32, false);
    texture->set_filterMode(ze::FilterMode::Point);
    texture->set_wrapMode(ze::TextureWrapMode::Clamp);
    auto texels = managed::Array<ze::Color>::New(4);
    (*texels)[0] = ToColor(quarters.bottomLeft);
    (*texels)[1] = ToColor(quarters.bottomRight);
    (*texels)[2] = ToColor(quarters.topLeft);
    (*texels)[3] = ToColor(quarters.topRight);
    texture->SetPixels(texels);
    texture->Apply();
    return texture;
}

Ref<ze::Texture2D> FontTexture()
{
    Ref<ze::Texture2D> texture = ze::Texture2D::CreateWithFormat(8, 8, ze::TextureFormat::Alpha8, false);
    texture->set_filterMode(ze::FilterMode::Point);
    texture->set_wrapMode(ze::TextureWrapMode::Clamp);
    auto texels = managed::Array<ze::Color>::New(64);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            const int glyph = column / 4, glyphColumn = column % 4;
            const bool covered = row < 5 && glyphColumn < 3 && GlyphCovers(glyph, glyphColumn, row);
            (*texels)[row * 8 + column] = ze::Color(1, 1, 1, covered ? 1.0f : 0.0f);
        }
    texture->SetPixels(texels);
    texture->Apply();
    return texture;
}

// Appends a quad over the box with texture coordinates u0..u1, v0..v1.
void AddQuad(managed::Array<ze::UIVertex>& vertices, int first, const Box& box, float u0, float v0, float u1, float v1,
             Rgba color)
{
    const float corners[4][4] = {{float(box.x), float(box.y), u0, v0},
                                 {float(box.x), float(box.y + box.h), u0, v1},
                                 {float(box.x + box.w), float(box.y + box.h), u1, v1},
                                 {float(box.x + box.w), float(box.y), u1, v0}};
    for (int v = 0; v < 4; ++v)
    {
        ze::UIVertex vertex = ze::UIVertex::simpleVert;
        vertex.position = ze::Vector3(corners[v][0], corners[v][1], 0);
        vertex.uv0 = ze::Vector2(corners[v][2], corners[v][3]);
        vertex.color = ze::Color32(uint8_t(color.r), uint8_t(color.g), uint8_t(color.b), uint8_t(color.a));
        vertices[first + v] = vertex;
    }
}

// Hands the canvas renderers of the level their drawing, and counts the canvases' will-render
// callbacks, applying the requested tint from there.
class CanvasScene : public ze::MonoBehaviour
{
    MANAGED_CLASS(CanvasScene, ze::MonoBehaviour)
public:
    static int s_WillRenderCalls;
    static bool s_TintRequested;
    static Ref<ze::Canvas::WillRenderCanvases> s_Handler;

    static void OnWillRenderCanvases()
    {
        ++s_WillRenderCalls;
        if (!s_TintRequested)
            return;
        s_TintRequested = false;
        Ref<ze::GameObject> opaque = ze::GameObject::Find(Str("Opaque"));
        if (opaque)
            opaque->GetComponent<ze::CanvasRenderer>()->SetColor(ToColor(kTint));
    }

    void Start()
    {
        Ref<ze::Material> image = ze::Canvas::GetDefaultCanvasMaterial();
        Ref<ze::Texture2D> opaque = QuartersTexture(kOpaque);
        Image("Opaque", image, opaque, kOpaqueBox);
        Image("Half", image, QuartersTexture(kHalf), kHalfBox);
        Image("Nested/Inner", image, QuartersTexture(kNested), kNestedBox);
        Image("Group/Faded", image, opaque, kFadedBox);
        // No texture: the default material draws white, so the mask shows its vertex colour.
        Ref<ze::CanvasRenderer> mask = Image("Mask", image, Ref<ze::Texture>(), kMaskBox, kMaskColor);
        if (mask)
            mask->set_isMask(true);
        // As the UI library's masking makes it: drawn where the mask's stencil bit is set.
        Ref<ze::Material> masked = ze::Material::CreateCopy(image);
        masked->SetFloat(Str("_Stencil"), 1);
        masked->SetFloat(Str("_StencilCompare"), 3);
        Image("Mask/Clipped", masked, opaque, kClippedBox);
        Text();
        s_Handler = ze::Canvas::WillRenderCanvases::FromFunction(&OnWillRenderCanvases);
        ze::Canvas::add_willRenderCanvases(s_Handler);
    }

    Ref<ze::CanvasRenderer> Renderer(const char* path)
    {
        Ref<ze::Transform> child = get_transform()->Find(Str(path));
        return child ? child->get_gameObject()->GetComponent<ze::CanvasRenderer>() : Ref<ze::CanvasRenderer>();
    }

    Ref<ze::CanvasRenderer> Image(const char* path, Ref<ze::Material> material, Ref<ze::Texture> texture, const Box& box,
                                  Rgba color = {255, 255, 255, 255})
    {
        Ref<ze::CanvasRenderer> renderer = Renderer(path);
        if (!renderer)
            return renderer;
        auto vertices = managed::Array<ze::UIVertex>::New(4);
        AddQuad(*vertices, 0, box, 0, 0, 1, 1, color);
        renderer->SetVertices(vertices, 4);
        renderer->SetMaterial(material, texture);
        return renderer;
    }

    // One glyph quad per letter, over the font texture's glyph cells.
    void Text()
    {
        Ref<ze::CanvasRenderer> renderer = Renderer("Text");
        if (!renderer)
            return;
        auto vertices = managed::Array<ze::UIVertex>::New(8);
        for (int glyph = 0; glyph < 2; ++glyph)
        {
            const Box box = {kTextX + glyph * kGlyphAdvance, kTextY, 3 * kTexelPixels, 5 * kTexelPixels};
            AddQuad(*vertices, glyph * 4, box, glyph * 4 / 8.0f, 0, (glyph * 4 + 3) / 8.0f, 5 / 8.0f, kTextColor);
        }
        renderer->SetVertices(vertices, 8);
        renderer->SetMaterial(ze::Canvas::GetDefaultCanvasTextMaterial(), FontTexture());
    }
};
int CanvasScene::s_WillRenderCalls = 0;
bool CanvasScene::s_TintRequested = false;
Ref<ze::Canvas::WillRenderCanvases> CanvasScene::s_Handler;
}  // namespace canvasframetests

MANAGED_REGISTER(canvasframetests::CanvasScene, canvasframetests::kAssembly, "", "CanvasScene")
{
    MANAGED_METHOD(Start);
}

namespace canvasframetests
{
// One canvas of each render mode, each with one white quad of its own.
const Box kWorldImageBox = {-28, 4, 16, 16};
const Box kCameraImageBox = {-8, 4, 16, 16};
const Box kOverlayImageBox = {12, 4, 16, 16};
const Rgba kWorldTint = {255, 0, 0, 255};
const Rgba kCameraTint = {0, 255, 0, 255};
const Rgba kOverlayTint = {0, 0, 255, 255};
constexpr float kCameraStep = 4; // how far the camera moves in the recorded frame's LateUpdate

// What happened in the recorded frame, in order.
std::vector<std::string>& FrameEvents()
{
    static std::vector<std::string> s_Events;
    return s_Events;
}

// On the camera: gives the three canvases' renderers their quads, notes the behaviour and camera
// callbacks of the recorded frame, moves the camera in its LateUpdate, and from the canvases'
// will-render callback tints the three quads.
class HookProbe : public ze::MonoBehaviour
{
    MANAGED_CLASS(HookProbe, ze::MonoBehaviour)
public:
    static bool s_Recording;
    static Ref<ze::Canvas::WillRenderCanvases> s_Handler;

    static Ref<ze::CanvasRenderer> RendererOf(const char* name)
    {
        Ref<ze::GameObject> found = ze::GameObject::Find(Str(name));
        return found ? found->GetComponent<ze::CanvasRenderer>() : Ref<ze::CanvasRenderer>();
    }

    static void OnWillRenderCanvases()
    {
        if (!s_Recording)
            return;
        // The camera canvas already stands in front of the camera where LateUpdate moved it.
        const ze::Vector3 camera = ze::GameObject::Find(Str("Main Camera"))->get_transform()->get_position();
        const ze::Vector3 canvas = ze::GameObject::Find(Str("Camera Canvas"))->get_transform()->get_position();
        const bool placed = std::fabs(canvas.x - camera.x) < 1e-4f && std::fabs(canvas.z - (camera.z + 5)) < 1e-4f;
        FrameEvents().push_back(placed ? "Callback after the camera canvas was placed" : "Callback before placing");
        RendererOf("World Image")->SetColor(ToColor(kWorldTint));
        RendererOf("Camera Image")->SetColor(ToColor(kCameraTint));
        RendererOf("Overlay Image")->SetColor(ToColor(kOverlayTint));
    }

    void Start()
    {
        const std::pair<const char*, Box> images[] = {
            {"World Image", kWorldImageBox}, {"Camera Image", kCameraImageBox}, {"Overlay Image", kOverlayImageBox}};
        for (const auto& [name, box] : images)
            if (Ref<ze::CanvasRenderer> renderer = RendererOf(name))
            {
                auto vertices = managed::Array<ze::UIVertex>::New(4);
                AddQuad(*vertices, 0, box, 0, 0, 1, 1, {255, 255, 255, 255});
                renderer->SetVertices(vertices, 4);
                renderer->SetMaterial(ze::Canvas::GetDefaultCanvasMaterial(), Ref<ze::Texture>());
            }
        s_Handler = ze::Canvas::WillRenderCanvases::FromFunction(&OnWillRenderCanvases);
        ze::Canvas::add_willRenderCanvases(s_Handler);
    }
    void Update() { Note("Update"); }
    void LateUpdate()
    {
        Note("LateUpdate");
        if (!s_Recording)
            return;
        Ref<ze::Transform> transform = get_transform();
        ze::Vector3 position = transform->get_position();
        position.x += kCameraStep;
        transform->set_position(position);
    }
    void OnPreRender() { Note("Camera renders"); }
    void OnPostRender() { Note("Camera rendered"); }

private:
    static void Note(const char* event)
    {
        if (s_Recording)
            FrameEvents().push_back(event);
    }
};
bool HookProbe::s_Recording = false;
Ref<ze::Canvas::WillRenderCanvases> HookProbe::s_Handler;
}  // namespace canvasframetests

MANAGED_REGISTER(canvasframetests::HookProbe, canvasframetests::kAssembly, "", "HookProbe")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(OnPreRender);
    MANAGED_METHOD(OnPostRender);
}

namespace canvasframetests
{
namespace
{
std::string RectTransform()
{
    return R"({"class": "RectTransform", "fields": {"m_AnchorMin": [0.5, 0.5], "m_AnchorMax": [0.5, 0.5],
      "m_AnchoredPosition": [0, 0], "m_SizeDelta": [100, 100], "m_Pivot": [0.5, 0.5]}})";
}

// A child of the canvas with a rect transform at the parent's pivot, its other components and children.
std::string Element(const char* name, const std::string& components, const std::string& children = std::string())
{
    return std::string(R"({"name": ")") + name + R"(", "components": [)" + RectTransform() + components + "]" +
           (children.empty() ? std::string() : R"(, "children": [)" + children + "]") + "}";
}

const char* const kRenderer = R"(, {"class": "CanvasRenderer"})";

enum class Mode
{
    kOverlay,
    kCamera,
    kWorld,
};

// In world space: an orthographic camera of one unit to a pixel, so canvas units are pixels as on
// the overlay, and a flat blue quad turned 60 degrees about y through the canvas's plane: its left
// half (x -26 to -22) lies behind the canvas, its right half (x -22 to -18) in front, each across
// part of the opaque image.
const Box kTurnedQuadBox = {-26, 4, 8, 24};
constexpr int kTurnedQuadCrossing = -22;
const Rgba kQuadColor = {0, 0, 255, 255};

std::string TurnedQuad()
{
    return R"(,
      {"class": "Shader", "id": "flat", "fields": {"m_Name": "Test/Flat",
       "m_Script": "Shader \"Test/Flat\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } SubShader { Pass { Cull Off Lighting Off Color [_Color] } } }"}},
      {"class": "Material", "id": "blue", "fields": {"m_Name": "Blue", "m_Shader": {"ref": "flat"},
       "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": [0, 0, 1, 1]}]}}},
      {"class": "Mesh", "id": "quad", "fields": {"m_Name": "Quad",
       "m_SubMeshes": [{"firstByte": 0, "indexCount": 6, "topology": 0, "firstVertex": 0, "vertexCount": 4,
                        "localAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}],
       "m_IndexBuffer": {"uint16": [0, 1, 2, 0, 2, 3]},
       "m_VertexData": {"m_CurrentChannels": 1, "m_VertexCount": 4,
                        "m_DataSize": {"float32": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0]}},
       "m_LocalAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}})";
}

// Sixteen wide before the turn, eight across on screen; turning x toward -z brings the right half
// nearer the camera.
std::string TurnedQuadObject()
{
    return R"(,
      {"name": "Turned Quad", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [-22, 16, 0], "m_LocalRotation": [0, 0.5, 0, 0.8660254],
                                          "m_LocalScale": [16, 24, 1]}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "blue"}]}}]})";
}

std::string CanvasComponent(Mode mode)
{
    switch (mode)
    {
    case Mode::kCamera:
        return R"({"class": "Canvas", "fields": {"m_RenderMode": 1, "m_Camera": {"ref": "mainCamera"}, "m_PlaneDistance": 5}})";
    case Mode::kWorld: return R"({"class": "Canvas", "fields": {"m_RenderMode": 2}})";
    default: return R"({"class": "Canvas", "fields": {"m_RenderMode": 0}})";
    }
}

std::string Level(Mode mode = Mode::kOverlay)
{
    const bool world = mode == Mode::kWorld;
    const std::string canvasChildren =
        world ? Element("Opaque", kRenderer) + "," + Element("Half", kRenderer)
              : Element("Opaque", kRenderer) + "," + Element("Half", kRenderer) + "," +
                    Element("Nested", R"(, {"class": "Canvas"})", Element("Inner", kRenderer)) + "," +
                    Element("Group", R"(, {"class": "CanvasGroup", "fields": {"m_Alpha": 0.5}})",
                            Element("Faded", kRenderer)) + "," +
                    Element("Mask", kRenderer, Element("Clipped", kRenderer)) + "," + Element("Text", kRenderer);
    const std::string camera = world ? R"(, "orthographic": true, "orthographic size": 32)" : "";
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + "," +
           mesaplayer::ScriptEntry("canvasScene", "CanvasScene", kAssembly) + (world ? TurnedQuad() : "") + R"(],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "id": "mainCamera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0.2, 0.2, 0.2, 1])" +
           camera + R"(}}]},
      {"name": "Canvas", "components": [)" +
           RectTransform() + ", " + CanvasComponent(mode) + R"(,
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "canvasScene"}}}],
       "children": [)" +
           canvasChildren + "]}" + (world ? TurnedQuadObject() : "") + R"(]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

// The frame painted by hand, in screen pixels from the bottom: each element in drawing order,
// blended by its alpha over what is there; exact where nothing blends.
struct Painted
{
    double r = kClear, g = kClear, b = kClear;
    bool blended = false;
};

class Painter
{
public:
    Painter() : m_Pixels(kSize * kSize), m_Stencil(kSize * kSize, false) {}

    // The box's pixels, each taking the colour the source gives (alpha 0 leaves it alone).
    template <class Source>
    void Paint(const Box& box, Source source, double alphaScale = 1.0, bool stencilTest = false, bool stencilWrite = false)
    {
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x)
            {
                const int index = (y + kSize / 2) * kSize + (x + kSize / 2);
                if (stencilTest && !m_Stencil[index])
                    continue;
                if (stencilWrite)
                    m_Stencil[index] = true;
                const Rgba c = source(x - box.x, y - box.y);
                const double alpha = c.a / 255.0 * alphaScale;
                Painted& p = m_Pixels[index];
                p.r = c.r * alpha + p.r * (1 - alpha);
                p.g = c.g * alpha + p.g * (1 - alpha);
                p.b = c.b * alpha + p.b * (1 - alpha);
                p.blended = p.blended || (alpha > 0 && alpha < 1);
            }
    }
    const Painted& At(int x, int yFromBottom) const { return m_Pixels[yFromBottom * kSize + x]; }

private:
    std::vector<Painted> m_Pixels;
    std::vector<bool> m_Stencil;
};

Rgba Times(Rgba a, Rgba b) { return {a.r * b.r / 255, a.g * b.g / 255, a.b * b.b / 255, a.a * b.a / 255}; }

// The texel of the quarters under a point of a box of that size.
auto QuartersOf(const Quarters& quarters, const Box& box, Rgba tint = {255, 255, 255, 255})
{
    return [quarters, box, tint](int u, int v) {
        const bool right = u >= box.w / 2, top = v >= box.h / 2;
        const Rgba texel = top ? (right ? quarters.topRight : quarters.topLeft)
                               : (right ? quarters.bottomRight : quarters.bottomLeft);
        return Times(texel, tint);
    };
}

Painter Expected(bool tinted)
{
    Painter painter;
    painter.Paint(kOpaqueBox, QuartersOf(kOpaque, kOpaqueBox, tinted ? kTint : Rgba{255, 255, 255, 255}));
    painter.Paint(kHalfBox, QuartersOf(kHalf, kHalfBox));
    painter.Paint(kNestedBox, QuartersOf(kNested, kNestedBox));
    painter.Paint(kFadedBox, QuartersOf(kOpaque, kFadedBox), 0.5);
    painter.Paint(kMaskBox, [](int, int) { return kMaskColor; }, 1.0, false, true);
    painter.Paint(kClippedBox, QuartersOf(kOpaque, kClippedBox), 1.0, true);
    for (int glyph = 0; glyph < 2; ++glyph)
    {
        const Box box = {kTextX + glyph * kGlyphAdvance, kTextY, 3 * kTexelPixels, 5 * kTexelPixels};
        painter.Paint(box, [glyph](int u, int v) {
            return GlyphCovers(glyph, u / kTexelPixels, v / kTexelPixels) ? kTextColor : Rgba{0, 0, 0, 0};
        });
    }
    return painter;
}

// Pixels off the painted image: flat colours exactly, blends within one step.
int CompareWithPainted(const mesaplayer::Frame& frame, const Painter& painter)
{
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const Painted& expected = painter.At(x, y);
            const mesaplayer::Pixel actual = frame.AtFromBottom(x, y);
            const double tolerance = expected.blended ? 1.0 : 0.0;
            const bool matches = std::fabs(actual.r - std::round(expected.r)) <= tolerance &&
                                 std::fabs(actual.g - std::round(expected.g)) <= tolerance &&
                                 std::fabs(actual.b - std::round(expected.b)) <= tolerance;
            if (!matches && ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << " from the bottom) is " << actual.r << "," << actual.g << ","
                              << actual.b << ", expected " << expected.r << "," << expected.g << "," << expected.b;
        }
    return wrong;
}

class CanvasFrameTest : public ::testing::Test
{
protected:
    static mesaplayer::Options PlayerOptions()
    {
        mesaplayer::Options options;
        options.width = options.height = kSize;
        return options;
    }
    void SetUp() override
    {
        CanvasScene::s_WillRenderCalls = 0;
        CanvasScene::s_TintRequested = false;
    }
    void TearDown() override
    {
        RemoveHandler();
        if (s_DrivenHandler)
            ze::RectTransform::remove_reapplyDrivenProperties(s_DrivenHandler);
        s_DrivenHandler = Ref<ze::RectTransform::ReapplyDrivenProperties>();
    }
    // Compiles and starts the level and runs its first two frames; the test is skipped without a
    // headless context.
    static void StartLevel(mesaplayer::MesaPlayer& player, bool& started, Mode mode = Mode::kOverlay)
    {
        std::string error;
        ASSERT_TRUE(player.Compile(Level(mode), error)) << error;
        if (!player.Start(error))
            STOP_WITHOUT_GL() << error;
        player.Step(2);
        ASSERT_TRUE(CanvasScene::s_Handler) << "the behaviour did not start";
        started = true;
    }
    static Ref<ze::RectTransform::ReapplyDrivenProperties> s_DrivenHandler;
    // The engine's runtime outlives the player: leave no handler behind.
    static void RemoveHandler()
    {
        if (CanvasScene::s_Handler)
            ze::Canvas::remove_willRenderCanvases(CanvasScene::s_Handler);
        CanvasScene::s_Handler = Ref<ze::Canvas::WillRenderCanvases>();
    }
};

Ref<ze::RectTransform::ReapplyDrivenProperties> CanvasFrameTest::s_DrivenHandler;

TEST_F(CanvasFrameTest, TheOverlayCanvasDrawsTheImageWorkedOutByHandAndAChangedColourOnlyItsPixels)
{
    mesaplayer::MesaPlayer player(PlayerOptions());
    bool started = false;
    StartLevel(player, started);
    if (!started)
        return;

    const mesaplayer::Frame first = player.LastFrame();
    ASSERT_EQ(first.width, kSize);
    ASSERT_EQ(first.height, kSize);
    EXPECT_EQ(CompareWithPainted(first, Expected(false)), 0);

    // The callback runs once a frame, before the canvases are prepared: a colour it sets is drawn
    // in the same frame.
    const int callsBefore = CanvasScene::s_WillRenderCalls;
    CanvasScene::s_TintRequested = true;
    player.Step();
    EXPECT_EQ(CanvasScene::s_WillRenderCalls, callsBefore + 1);
    const mesaplayer::Frame second = player.LastFrame();
    EXPECT_EQ(CompareWithPainted(second, Expected(true)), 0);
    int changed = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const mesaplayer::Pixel before = first.AtFromBottom(x, y), after = second.AtFromBottom(x, y);
            const bool differs = before.r != after.r || before.g != after.g || before.b != after.b;
            if (kOpaqueBox.Contains(x - kSize / 2, y - kSize / 2))
                changed += differs ? 1 : 0;
            else
                EXPECT_FALSE(differs) << "pixel (" << x << ", " << y << " from the bottom) changed";
        }
    // The red quarter turns black and the white one cyan, under the half-transparent image too.
    EXPECT_EQ(changed, 8 * 8 * 2);

    player.Step(3);
    EXPECT_EQ(CanvasScene::s_WillRenderCalls, callsBefore + 4);
}

// A canvas drawn by its camera at a plane distance fills that camera's view as the overlay fills the
// screen: the same image, its batches going through the camera's render loop.
TEST_F(CanvasFrameTest, ACameraCanvasDrawsTheSameImageThroughItsCamera)
{
    mesaplayer::MesaPlayer player(PlayerOptions());
    bool started = false;
    StartLevel(player, started, Mode::kCamera);
    if (!started)
        return;
    EXPECT_EQ(CompareWithPainted(player.LastFrame(), Expected(false)), 0);
    RemoveHandler();
}

// In world space the canvas is depth-tested against the scene: the half of the turned quad in front
// of the canvas hides it, and the canvas draws over the half behind it.
TEST_F(CanvasFrameTest, AWorldSpaceCanvasIsHiddenWhereAMeshInFrontCoversIt)
{
    mesaplayer::MesaPlayer player(PlayerOptions());
    bool started = false;
    StartLevel(player, started, Mode::kWorld);
    if (!started)
        return;
    auto quad = [](int, int) { return kQuadColor; };
    const Box behind = {kTurnedQuadBox.x, kTurnedQuadBox.y, kTurnedQuadCrossing - kTurnedQuadBox.x, kTurnedQuadBox.h};
    const Box inFront = {kTurnedQuadCrossing, kTurnedQuadBox.y, kTurnedQuadBox.x + kTurnedQuadBox.w - kTurnedQuadCrossing,
                         kTurnedQuadBox.h};
    Painter expected;
    expected.Paint(behind, quad);
    expected.Paint(kOpaqueBox, QuartersOf(kOpaque, kOpaqueBox));
    expected.Paint(kHalfBox, QuartersOf(kHalf, kHalfBox));
    expected.Paint(inFront, quad);
    EXPECT_EQ(CompareWithPainted(player.LastFrame(), expected), 0);
    RemoveHandler();
}

// The rect transforms the engine asked to apply their driven properties again, by instance ID, with
// the rectangle each had when asked.
struct DrivenCall
{
    int32_t transform;
    ze::Rect rect;
};
std::vector<DrivenCall>& DrivenCalls()
{
    static std::vector<DrivenCall> s_Calls;
    return s_Calls;
}
void RecordDriven(Ref<ze::RectTransform> driven)
{
    DrivenCalls().push_back({driven ? driven->GetInstanceID() : 0, driven ? driven->get_rect() : ze::Rect()});
}
std::vector<int32_t> DrivenTransforms()
{
    std::vector<int32_t> ids;
    for (const DrivenCall& call : DrivenCalls())
        ids.push_back(call.transform);
    std::sort(ids.begin(), ids.end());
    return ids;
}
int32_t TransformID(Ref<ze::GameObject> gameObject) { return gameObject ? gameObject->get_transform()->GetInstanceID() : -1; }

// The engine asks script code to apply driven properties again with the rect transform itself: when
// a rect transform awakes (on load, and on a copy) and whenever it is deactivated (the object made
// inactive, or destroyed); never for a plain transform.
TEST_F(CanvasFrameTest, RectTransformsAskForTheirDrivenPropertiesOnAwakeAndDeactivation)
{
    s_DrivenHandler = ze::RectTransform::ReapplyDrivenProperties::FromFunction(&RecordDriven);
    ze::RectTransform::add_reapplyDrivenProperties(s_DrivenHandler);
    DrivenCalls().clear();
    mesaplayer::MesaPlayer player(PlayerOptions());
    bool started = false;
    StartLevel(player, started);
    if (!started)
        return;
    // Loading the level awoke every rect transform once: the canvas and its nine elements.
    std::vector<int32_t> loaded = DrivenTransforms();
    EXPECT_EQ(loaded.size(), 10u);
    for (const char* name : {"Canvas", "Opaque", "Inner", "Faded", "Clipped", "Text"})
        EXPECT_EQ(std::count(loaded.begin(), loaded.end(), TransformID(ze::GameObject::Find(Str(name)))), 1) << name;
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), TransformID(ze::GameObject::Find(Str("Main Camera")))), 0);

    // A copy awakes with its own transform, its rectangle already worked out.
    Ref<ze::GameObject> opaque = ze::GameObject::Find(Str("Opaque"));
    DrivenCalls().clear();
    Ref<ze::GameObject> copy = managed::As<ze::GameObject>(ze::Object::Instantiate(opaque.Get()));
    ASSERT_TRUE(copy);
    ASSERT_EQ(DrivenCalls().size(), 1u);
    EXPECT_EQ(DrivenCalls()[0].transform, TransformID(copy));
    EXPECT_NE(DrivenCalls()[0].transform, TransformID(opaque));
    EXPECT_EQ(DrivenCalls()[0].rect.width, 100.0f);
    EXPECT_EQ(DrivenCalls()[0].rect.x, -50.0f);

    // Made inactive: the object's rect transform and its child's, each once.
    Ref<ze::GameObject> mask = ze::GameObject::Find(Str("Mask"));
    Ref<ze::GameObject> clipped = ze::GameObject::Find(Str("Clipped"));
    DrivenCalls().clear();
    mask->SetActive(false);
    std::vector<int32_t> expected = {TransformID(mask), TransformID(clipped)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DrivenTransforms(), expected);
    mask->SetActive(true);

    // Destroyed: the copy's rect transform once more.
    DrivenCalls().clear();
    const int32_t copyTransform = TransformID(copy);
    ze::Object::DestroyImmediate(copy.Get());
    EXPECT_EQ(DrivenTransforms(), std::vector<int32_t>{copyTransform});

    // A plain transform asks nothing.
    Ref<ze::GameObject> camera = ze::GameObject::Find(Str("Main Camera"));
    DrivenCalls().clear();
    camera->SetActive(false);
    EXPECT_TRUE(DrivenCalls().empty());
    camera->SetActive(true);
}

// The canvas hooks of the player loop, each noting itself and, after the three that prepare and
// draw, how many renderers of the world, camera and overlay canvases still wait to be copied.
PlayerLoopHooks g_CanvasHooks;

Canvas* RootCanvasNamed(const char* name)
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager != nullptr)
        for (Canvas* canvas : manager->GetRootCanvases())
            if (canvas->GetGameObjectPtr() != nullptr && std::string(canvas->GetGameObject().GetName()) == name)
                return canvas;
    return nullptr;
}

void NoteWaiting(const char* hook)
{
    std::string event = std::string(hook) + " done, waiting";
    for (const char* name : {"World Canvas", "Camera Canvas", "Overlay Canvas"})
    {
        Canvas* canvas = RootCanvasNamed(name);
        event += canvas != nullptr ? " " + std::to_string(GetCanvasManagerPtr()->GetDirtyRendererCount(canvas)) : " -";
    }
    FrameEvents().push_back(event);
}

template <PlayerLoopHook PlayerLoopHooks::*Slot>
void RecordedHook(const char* name, bool noteWaiting)
{
    if (HookProbe::s_Recording)
        FrameEvents().push_back(name);
    if (PlayerLoopHook original = g_CanvasHooks.*Slot)
        original();
    if (HookProbe::s_Recording && noteWaiting)
        NoteWaiting(name);
}
void RecordedFrameStart() { RecordedHook<&PlayerLoopHooks::canvasFrameStartHook>("FrameStart", false); }
void RecordedPrepare() { RecordedHook<&PlayerLoopHooks::canvasPrepareHook>("Prepare", false); }
void RecordedWillRender() { RecordedHook<&PlayerLoopHooks::canvasWillRenderHook>("WillRender", false); }
void RecordedRender() { RecordedHook<&PlayerLoopHooks::canvasRenderHook>("SubmitWorld", true); }
void RecordedRenderCamera() { RecordedHook<&PlayerLoopHooks::canvasRenderOverlayHook>("SubmitCamera", true); }
void RecordedRenderWithView() { RecordedHook<&PlayerLoopHooks::canvasRenderWithViewHook>("DrawOverlay", true); }

std::string ModesLevel()
{
    auto canvas = [](const char* name, const std::string& fields, const char* image) {
        return std::string(R"(,
      {"name": ")") + name + R"(", "components": [)" + RectTransform() + R"(, {"class": "Canvas", "fields": )" + fields +
               R"(}], "children": [)" + Element(image, kRenderer) + "]}";
    };
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + "," +
           mesaplayer::ScriptEntry("hookProbe", "HookProbe", kAssembly) + R"(],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "id": "mainCamera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0.2, 0.2, 0.2, 1],
                                                           "orthographic": true, "orthographic size": 32}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "hookProbe"}}}]})" +
           canvas("World Canvas", R"({"m_RenderMode": 2})", "World Image") +
           canvas("Camera Canvas", R"({"m_RenderMode": 1, "m_Camera": {"ref": "mainCamera"}, "m_PlaneDistance": 5})",
                  "Camera Image") +
           canvas("Overlay Canvas", R"({"m_RenderMode": 0})", "Overlay Image") + R"(]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

// Puts the recording hooks in the canvas slots for its lifetime, the player's own back afterwards.
class RecordedCanvasHooks
{
public:
    RecordedCanvasHooks()
    {
        g_CanvasHooks = GetPlayerLoopHooks();
        for (size_t i = 0; i < std::size(kSlots); ++i)
            GetPlayerLoopHooks().*kSlots[i] = kRecorders[i];
    }
    ~RecordedCanvasHooks()
    {
        for (size_t i = 0; i < std::size(kSlots); ++i)
            GetPlayerLoopHooks().*kSlots[i] = g_CanvasHooks.*kSlots[i];
    }
    RecordedCanvasHooks(const RecordedCanvasHooks&) = delete;
    RecordedCanvasHooks& operator=(const RecordedCanvasHooks&) = delete;

private:
    static constexpr PlayerLoopHook PlayerLoopHooks::*kSlots[] = {
        &PlayerLoopHooks::canvasFrameStartHook, &PlayerLoopHooks::canvasPrepareHook,
        &PlayerLoopHooks::canvasWillRenderHook, &PlayerLoopHooks::canvasRenderHook,
        &PlayerLoopHooks::canvasRenderOverlayHook, &PlayerLoopHooks::canvasRenderWithViewHook};
    static constexpr PlayerLoopHook kRecorders[] = {RecordedFrameStart, RecordedPrepare,      RecordedWillRender,
                                                    RecordedRender,     RecordedRenderCamera, RecordedRenderWithView};
};

class CanvasHookOrderTest : public CanvasFrameTest
{
protected:
    void TearDown() override
    {
        HookProbe::s_Recording = false;
        if (HookProbe::s_Handler)
            ze::Canvas::remove_willRenderCanvases(HookProbe::s_Handler);
        HookProbe::s_Handler = Ref<ze::Canvas::WillRenderCanvases>();
        CanvasFrameTest::TearDown();
    }
};

// Within one frame: the root canvases follow the screen, the behaviours update, the camera canvases
// are placed, the will-render callback runs, and only then is each canvas prepared (its renderers'
// changes copied) as it is submitted or drawn: world space, then camera canvases before the camera
// renders, then the overlay after it. The colours set in the callback are all drawn in that frame.
TEST_F(CanvasHookOrderTest, TheWillRenderCallbackRunsAfterPlacingAndBeforeAnyCanvasIsPrepared)
{
    mesaplayer::MesaPlayer player(PlayerOptions());
    std::string error;
    ASSERT_TRUE(player.Compile(ModesLevel(), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step(2);
    ASSERT_TRUE(HookProbe::s_Handler) << "the behaviour did not start";
    const RecordedCanvasHooks recorded;

    FrameEvents().clear();
    HookProbe::s_Recording = true;
    player.Step();
    HookProbe::s_Recording = false;

    const std::vector<std::string> expected = {"FrameStart",
                                               "Update",
                                               "LateUpdate",
                                               "Prepare",
                                               "WillRender",
                                               "Callback after the camera canvas was placed",
                                               "SubmitWorld",
                                               "SubmitWorld done, waiting 0 1 1",
                                               "SubmitCamera",
                                               "SubmitCamera done, waiting 0 0 1",
                                               "Camera renders",
                                               "Camera rendered",
                                               "DrawOverlay",
                                               "DrawOverlay done, waiting 0 0 0"};
    EXPECT_EQ(FrameEvents(), expected);

    // The world canvas stays where it is while the camera moved right; the other two follow the view.
    Painter painter;
    const Box world = {kWorldImageBox.x - int(kCameraStep), kWorldImageBox.y, kWorldImageBox.w, kWorldImageBox.h};
    painter.Paint(world, [](int, int) { return kWorldTint; });
    painter.Paint(kCameraImageBox, [](int, int) { return kCameraTint; });
    painter.Paint(kOverlayImageBox, [](int, int) { return kOverlayTint; });
    EXPECT_EQ(CompareWithPainted(player.LastFrame(), painter), 0);
}

// The engine's runtime stays up between players: a player started again over new data draws the
// same image, masks and textures included.
TEST_F(CanvasFrameTest, APlayerStartedAgainInTheProcessDrawsTheSameImage)
{
    for (int start = 0; start < 2; ++start)
    {
        mesaplayer::MesaPlayer player(PlayerOptions());
        bool started = false;
        StartLevel(player, started);
        if (!started)
            return;
        EXPECT_EQ(CompareWithPainted(player.LastFrame(), Expected(false)), 0) << "start " << start;
        RemoveHandler();
    }
}
}  // namespace
}  // namespace canvasframetests
