// A camera's GUI layer drawn headless on Mesa through the OpenGL ES 2.0 device
// with the built-in GUI texture and font shaders: a flat-coloured GUI texture
// and a GUI text in a box-glyph font, read back and compared with an image
// worked out by hand (box glyphs have exact coverage, so colours are exact).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"
#include "tools/TrueTypeFixture/TrueTypeFixtureWriter.h"

namespace texttest
{
namespace
{
// Builds a small scene of one camera, one image and one label, draws its GUI layer once and checks
// the whole 64 × 64 result. The fixture brings up the GL context first, then the device, the
// shader runtime, the fonts and the camera manager. TearDown removes the scene objects while that
// device is still installed. Framebuffer, viewport, back buffer and window all take their size
// from kSize, so a normalized position times 64 is a pixel, and changing kSize moves every
// expected edge.
constexpr int kSize = 64;

struct Pixel
{
    // Ints rather than bytes, because a uint8_t sent to a stream prints as a character and not as
    // a number. Alpha is not compared.
    int r, g, b;
    bool operator==(const Pixel& other) const { return r == other.r && g == other.g && b == other.b; }
};

// Uses EXPECT because a function that returns a value cannot contain ASSERT; an unreadable file is
// reported by name and the caller goes on with whatever text it got.
std::string ShaderText(const char* name)
{
    std::string text;
    EXPECT_TRUE(ReadWholeFileToString(text, std::string(TEXT_SHADER_DIR) + "/" + name)) << name;
    return text;
}
}  // namespace

class GUILayerGLFrameTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        StartTextScriptingOnce();
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = kSize;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        // Copied before the device is created, so that TearDown can put back the capabilities that
        // held before this test.
        m_SavedCaps = GetDeviceCaps();
        m_Device = CreateGfxDeviceGLES20();
        // A failure here ends SetUp and skips the test body, but TearDown still runs, hence its
        // null check on the device.
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, kSize, kSize);
        // The offscreen framebuffer stands for the display: cameras take their pixel size from it.
        if (RenderSurfaceHandle backBuffer = m_Device->GetBackBufferColorSurface())
        {
            backBuffer->width = kSize;
            backBuffer->height = kSize;
        }
        InitializeShaderRuntime();
        StartFontServices();
        // Started at most once per process: TearDown leaves the manager running and a later test
        // finds it here.
        if (GetCameraManager() == nullptr)
            StartCameraServices();
        GetCameraManager()->SetWindowRect(Rectf(0, 0, kSize, kSize));
        // The registry is shared by the whole process; elements left in it by an earlier test
        // could be drawn into this image.
        GUIElementRegistry::Clear();
        InstallGUILayerHook();
    }

    void TearDown() override
    {
        OverrideDefaultGUITextureMaterial(nullptr);
        SetCameraGUILayerHook(nullptr);
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectHighLevel(*it, false);
        m_Made.clear();
        GUIElementRegistry::Clear();
        TextMeshCache::Clear();
        // The base class cleans up before the device goes, so anything it releases still has a
        // device to work with.
        TextTest::TearDown();
        if (m_Device != nullptr)
        {
            // Uninstalled before deletion, so the global never points at a freed device. The GL
            // context is a fixture member and lives until the fixture is destroyed, so it outlasts
            // the device.
            SetGfxDevice(nullptr);
            DeleteObject(m_Device, kMemGfxDevice);
            GetDeviceCaps() = m_SavedCaps;
        }
    }

    // A shader the device cannot run is reported here by file name instead of showing up only as
    // wrong pixels. The material's ID is kept because the test has to destroy it itself.
    Material* MaterialFrom(const char* shaderFile)
    {
        Shader* shader = Make<Shader>();
        shader->SetScript(ShaderText(shaderFile));
        EXPECT_TRUE(shader->IsSupported()) << shaderFile;
        Material* material = Material::CreateMaterial(*shader, 0);
        m_Materials.push_back(material->GetInstanceID());
        return material;
    }

    // All four texels get the same opaque colour, so the sampled result does not depend on where
    // in the texture a pixel lands. Apply comes after the raw bytes are written, since it passes
    // on what they hold at that moment.
    Texture2D* FlatTexture(uint8_t r, uint8_t g, uint8_t b)
    {
        Texture2D* texture = Make<Texture2D>();
        texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0);
        texture->SetFilterMode(0);
        for (int i = 0; i < 4; ++i)
        {
            uint8_t* texel = texture->GetRawImageData() + i * 4;
            texel[0] = r;
            texel[1] = g;
            texel[2] = b;
            texel[3] = 255;
        }
        texture->Apply(false, false);
        return texture;
    }

    // A dynamic font of one face whose 'A' is an 8 × 12 box on the baseline, 12 pixels below the line's top.
    Font* BoxGlyphFont(Material* material)
    {
        // At font size 16 one pixel is 64 font units, so x1 = 512 gives a box 8 pixels wide and y1
        // = 768 one 12 pixels high. A different font size would scale the box and break the
        // expected image.
        BoxFontFace face;
        face.familyName = "Frame Boxes";
        BoxGlyph a;
        a.code = 'A';
        a.x1 = 8 * 64;
        a.y1 = 12 * 64;
        a.advance = 10 * 64;
        face.glyphs = {a};
        Texture2D* texture = Make<Texture2D>();
        Font* font = Make<Font>();
        font->SetConvertCase(Font::kDynamicConvertCase);
        font->SetFontSize(16);
        font->SetAscent(12);
        font->SetLineSpacing(16);
        font->SetTextureID(texture->GetInstanceID());
        font->SetMaterialID(material->GetInstanceID());
        font->GetFontData() = WriteBoxFont(face);
        font->GetFontNames() = {"Frame Boxes"};
        // Runs after size, data, names and IDs are set, because the font builds its state from
        // them. Only then is its texture read and bound to the material, so that the text samples
        // the glyphs.
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        material->SetTexture(Tintforge::GetPropertyID("_MainTex"), font->GetTexture());
        return font;
    }

    // The scale is zero, so an image gets its size from the pixel inset alone.
    GameObject& MakeObject(const char* name, const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
        m_Made.push_back(&gameObject);
        auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
        transform->SetLocalPosition(position);
        transform->SetLocalScale(Vector3f(0, 0, 0));
        return gameObject;
    }

    // Rows run from the bottom up, four bytes to a pixel: (8, 44) starts at byte (44 * 64 + 8) * 4
    // = 11296.
    static Pixel At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = pixels.data() + (y * kSize + x) * 4;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    DeviceCaps m_SavedCaps;
    std::vector<GameObject*> m_Made;
    std::vector<int> m_Materials;
};

TEST_F(GUILayerGLFrameTest, TheLayerDrawsAFlatImageAndBoxGlyphTextWhereWorkedOut)
{
    OverrideDefaultGUITextureMaterial(MaterialFrom("Internal-GUITexture.shader"));
    Font* font = BoxGlyphFont(MaterialFrom("Font.shader"));

    GameObject& cameraObject = MakeObject("camera", Vector3f(0, 0, -10));
    auto* camera = static_cast<Camera*>(AddComponentOrFail(cameraObject, kCameraClassID));
    AddComponentOrFail(cameraObject, kGUILayerClassID);

    // A red image of 16 × 16 pixels centred on the screen: x and y from 24 to 40.
    GameObject& imageObject = MakeObject("image", Vector3f(0.5f, 0.5f, 0));
    auto& image = *static_cast<GUITexture*>(AddComponentOrFail(imageObject, kGUITextureClassID));
    image.SetTexture(FlatTexture(255, 0, 0));
    // Replaces the default tint, which packs to 128 in each channel, with full white.
    image.SetColor(ColorRGBA(1, 1, 1, 1));
    image.SetPixelInset(Rectf(-8, -8, 16, 16));

    // White "A" anchored upper left at pixel (8, 56): the 12-pixel box hangs below, x 8 to 16, y 44 to 56.
    GameObject& textObject = MakeObject("label", Vector3f(0.125f, 0.875f, 1));
    auto& text = *static_cast<GUIText*>(AddComponentOrFail(textObject, kGUITextClassID));
    text.SetFont(font);
    text.SetText("A");

    // Gives the opaque black that is expected wherever neither element is drawn; it has to come
    // before the layer is rendered.
    m_Device->Clear(7, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    // One render is enough: elements enabled this frame are queued and join the registry when the
    // layer renders.
    camera->RenderGUILayer();
    const std::vector<uint8_t> pixels = m_Context->ReadPixels(0, 0, kSize, kSize);

    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            Pixel expected{0, 0, 0};
            // Half-open ranges: x from 24 to 39 is 16 columns. The two rectangles do not overlap,
            // so the order of these checks does not matter.
            if (x >= 24 && x < 40 && y >= 24 && y < 40)
                expected = {255, 0, 0};
            if (x >= 8 && x < 16 && y >= 44 && y < 56)
                expected = {255, 255, 255};
            const Pixel actual = At(pixels, x, y);
            // The counter rises only on a mismatch, and the first eight are described; the rest
            // are just counted, so a blank image does not flood the log.
            if (!(actual == expected) && ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual.r << "," << actual.g << ","
                              << actual.b << ", expected " << expected.r << "," << expected.g << "," << expected.b;
        }
    EXPECT_EQ(wrong, 0);
    for (int id : m_Materials)
        DestroySingleObject(Object::IDToPointer(id));
}
}  // namespace texttest
