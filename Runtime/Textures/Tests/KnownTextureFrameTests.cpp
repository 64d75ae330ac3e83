// A small frame rendered headless on Mesa through the OpenGL ES 2.0 device:
// a compiled-in-a-data-file texture drawn from its scaled main image, a 4 x 4
// texture filled by SetPixels, the built-in grey ramp and bump textures bound
// through their built-in property names, all drawn as immediate-mode quads
// whose stage bindings come from a property sheet, into a render texture from
// the pool, which is then drawn to the back buffer and read back.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Shaders/ParserTextureStage.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace texturetest
{
namespace knownframe
{
const int kSize = 32;

struct Rgb
{
    int r, g, b;
};
// The halves of the stored texture, left and right, on every mip level.
const Rgb kLeft = {200, 40, 40};
const Rgb kRight = {30, 90, 220};

Rgb TexelOf4x4(int x, int y)
{
    return {60 * x + 10, 60 * y + 20, 250 - 50 * x};
}

// The stored 100 x 60 RGBA32 texture with mip maps as a hex string, each level split in two halves.
std::string StoredPixelsHex(int& completeSize)
{
    std::string hex;
    completeSize = 0;
    char byte[3];
    for (int width = 100, height = 60;; width = std::max(width / 2, 1), height = std::max(height / 2, 1))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const Rgb c = 2 * x < width ? kLeft : kRight;
                for (int value : {c.r, c.g, c.b, 255})
                {
                    std::snprintf(byte, sizeof(byte), "%02x", value);
                    hex += byte;
                }
            }
        completeSize += width * height * 4;
        if (width == 1 && height == 1)
            break;
    }
    return hex;
}
}

class KnownTextureFrame : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        // The built-in textures live for the whole process: made (once) as the other tests make them.
        GetDeviceCaps().hasTexture3D = false;
        InitializeBuiltinTextures();
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = knownframe::kSize;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        m_Device = CreateGfxDeviceGLES20();
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
        GetDeviceCaps().npotSupport = 1;
        m_Device->SetViewport(0, 0, knownframe::kSize, knownframe::kSize);
        const Matrix4x4f identity;
        m_Device->SetViewMatrix(identity);
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
        // Onto this device with them.
        Texture::ReloadAll(true, true, false);
    }
    void TearDown() override
    {
        m_Pool.DestroyAll();
        // Loaded objects go with their manager: the next manager hands out the same IDs again.
        if (Object* loaded = Object::IDToPointer(m_LoadedID))
            DestroySingleObject(loaded);
        if (GetPersistentManager() != nullptr)
            DestroyPersistentManager();
        if (m_Device != nullptr)
        {
            TextureTest::TearDown();
            DeleteObject(m_Device, kMemGfxDevice);
            // Later tests bind the built-ins on their own devices again.
            BindBuiltinTextureProperties();
        }
        else
            TextureTest::TearDown();
        m_Context.reset();
    }

    // The stored texture, compiled into a data file and loaded by the persistent manager.
    Texture2D* LoadCompiledTexture()
    {
        int completeSize = 0;
        const std::string pixels = knownframe::StoredPixelsHex(completeSize);
        const std::string description =
            R"({"mainData": {"objects": [{"class": "Texture2D", "localID": 7, "fields": {
                "m_Name": "Halves", "m_Width": 100, "m_Height": 60, "m_CompleteImageSize": )" +
            std::to_string(completeSize) + R"(, "m_TextureFormat": 4, "m_MipMap": true, "m_IsReadable": false,
                "m_ImageCount": 1, "m_TextureDimension": 2, "m_TextureSettings": {"m_FilterMode": 0},
                "image data": ")" + pixels + R"("}}]}})";
        std::string error;
        EXPECT_TRUE(CompileScene(description, "texture.json", m_Folder.Path(), error)) << error;
        CreatePersistentManager();
        const int32_t id = GetPersistentManager()->InstanceIDForPathAndLocalID(m_Folder.Path() + "/mainData", 7);
        Object* object = LoadObjectByInstanceID(id);
        m_LoadedID = id;
        return object != nullptr && object->IsDerivedFrom(kTexture2DClassID) ? static_cast<Texture2D*>(object)
                                                                            : nullptr;
    }

    // A quad in clip coordinates through one fixed-function stage reading the property.
    void DrawQuad(FastPropertyName property, float x0, float y0, float x1, float y1)
    {
        Tintforge::ParserTextureStage stage;
        stage.textureProperty = property;
        stage.colorCombiner = stage.alphaCombiner = 0x01010103u; // texture x vertex colour
        TextureCombiners* combiners = m_Device->CreateTextureCombiners(1, &stage, &m_Sheet, true, false);
        ASSERT_NE(combiners, nullptr);
        m_Device->SetTextureCombiners(combiners, &m_Sheet);
        m_Device->ImmediateBegin(kImmediateQuads);
        m_Device->ImmediateColor(1, 1, 1, 1);
        const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
        for (const auto& corner : corners)
        {
            m_Device->ImmediateTexCoordAll(corner[2], corner[3], 0);
            m_Device->ImmediateVertex(corner[0], corner[1], 0);
        }
        m_Device->ImmediateEnd();
        m_Device->DeleteTextureCombiners(combiners);
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    Tintforge::PropertySheet m_Sheet;
    TemporaryRenderTexturePool m_Pool;
    testsupport::TempDirectory m_Folder;
    int32_t m_LoadedID = 0;
};

TEST_F(KnownTextureFrame, MatchesTheFrameComputedByHand)
{
    using namespace knownframe;
    Texture2D* stored = LoadCompiledTexture();
    ASSERT_NE(stored, nullptr);
    // Restricted non-power-of-two support with mip maps: drawn from the scaled 128 x 64 image.
    EXPECT_EQ(stored->GetGLWidth(), 128);
    EXPECT_EQ(stored->GetGLHeight(), 64);
    EXPECT_TRUE(stored->IsUnscaledUploaded());
    EXPECT_EQ(stored->GetRawImageData(), nullptr);

    Texture2D* small = Make<Texture2D>();
    ASSERT_TRUE(small->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    std::vector<ColorRGBA> colors;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const Rgb c = TexelOf4x4(x, y);
            colors.emplace_back(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        }
    small->SetPixels(0, 0, 4, 4, 16, colors.data(), 0, 0);
    small->GetSettings().m_FilterMode = 0;
    small->Apply(false, false);

    const FastPropertyName storedProperty = Tintforge::GetPropertyID("_Stored");
    const FastPropertyName smallProperty = Tintforge::GetPropertyID("_Small");
    m_Sheet.SetTexture(storedProperty, stored);
    m_Sheet.SetTexture(smallProperty, small);

    RenderTexture* target = m_Pool.Get(kSize, kSize, kDepthFormatNone, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
    ASSERT_NE(target, nullptr);
    target->GetSettings().m_FilterMode = 0;
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0));
    ASSERT_TRUE(target->IsCreated());
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    DrawQuad(storedProperty, -1, -1, 0, 0);
    DrawQuad(smallProperty, 0, -1, 1, 0);
    DrawQuad(Tintforge::GetPropertyID("grayscaleRamp"), -1, 0, 0, 1);
    DrawQuad(Tintforge::GetPropertyID("bump"), 0, 0, 1, 1);

    RenderTexture::SetActive(nullptr, 0, -1, kRTKeepViewport);
    m_Device->SetViewport(0, 0, kSize, kSize);
    const FastPropertyName targetProperty = Tintforge::GetPropertyID("_Target");
    m_Sheet.SetTexture(targetProperty, target);
    DrawQuad(targetProperty, -1, -1, 1, 1);

    const std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kSize, kSize);
    ASSERT_EQ(frame.size(), size_t(kSize * kSize * 4));
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* pixel = &frame[(size_t(y) * kSize + size_t(x)) * 4];
            Rgb low{}, high{};
            const int qx = x % 16, qy = y % 16;
            if (y < 16 && x < 16)
            {
                // Halves of the scaled image; the two middle columns blend them. The padded copy
                // (data in the left 100 of 128 columns) would turn column 6 to the right half.
                if (qx <= 6)
                    low = high = kLeft;
                else if (qx >= 9)
                    low = high = kRight;
                else
                {
                    low = {std::min(kLeft.r, kRight.r), std::min(kLeft.g, kRight.g), std::min(kLeft.b, kRight.b)};
                    high = {std::max(kLeft.r, kRight.r), std::max(kLeft.g, kRight.g), std::max(kLeft.b, kRight.b)};
                }
            }
            else if (y < 16)
                low = high = TexelOf4x4(qx / 4, qy / 4);
            else if (x < 16)
            {
                // Texel 16 qx + 7.5 of the ramp: one step either way.
                low = {16 * qx + 7, 16 * qx + 7, 16 * qx + 7};
                high = {16 * qx + 8, 16 * qx + 8, 16 * qx + 8};
            }
            else
                low = high = {127, 127, 255};
            const int got[3] = {pixel[0], pixel[1], pixel[2]};
            const int lows[3] = {low.r, low.g, low.b}, highs[3] = {high.r, high.g, high.b};
            bool ok = true;
            for (int c = 0; c < 3; ++c)
                ok = ok && got[c] >= lows[c] && got[c] <= highs[c];
            if (!ok && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << got[0] << "," << got[1] << "," << got[2]
                              << ", expected " << low.r << "," << low.g << "," << low.b << " to " << high.r << ","
                              << high.g << "," << high.b;
        }
    EXPECT_EQ(mismatches, 0);
    m_Pool.Release(target);
}
}
