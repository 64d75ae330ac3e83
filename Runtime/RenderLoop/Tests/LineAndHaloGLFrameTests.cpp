// A frame with a line strip and a halo drawn headless on Mesa through the OpenGL ES 2.0 device,
// read back and compared with the image worked out by hand.

#include "Runtime/Camera/LineRenderer.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"
#include "Runtime/RenderLoop/Tests/HeadlessFrameDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/RequireGL.h"

using namespace renderlooptest;

namespace
{
constexpr int kSize = 32;

class LineAndHaloGLFrameTest : public FlareAndHaloTest
{
protected:
    void PrepareDevice() override
    {
        const std::string failure = m_Frame.Start(kSize);
        if (!failure.empty())
            STOP_WITHOUT_GL() << failure;
        m_Gles = m_Frame.device;
        m_Context = m_Frame.context.get();
        m_Gles->SetViewport(0, 0, kSize, kSize);
    }
    void SetUp() override
    {
        FlareAndHaloTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            GetCameraManager()->SetWindowRect(Rectf(0, 0, kSize, kSize));
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        FlareAndHaloTest::TearDown();
        m_Frame.Stop();
    }

    template <class T>
    T* Keep(T* object)
    {
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    HeadlessFrameDevice m_Frame;
    testsupport::HeadlessGLContext* m_Context = nullptr;
    GfxDevice* m_Gles = nullptr;
    std::vector<Object*> m_Objects;
};

TEST_F(LineAndHaloGLFrameTest, ALineStripAndAHaloDrawTheFrameWorkedOutByHand)
{
    // An orthographic camera two units high over the 32 × 32 target, 16 pixels a unit.
    static_cast<Transform*>(camera->GetGameObject().QueryTransform())->SetPosition(Vector3f(0, 0, -10));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1);
    m_Gles->SetProjectionMatrix(camera->GetProjectionMatrix());
    m_Gles->SetViewMatrix(camera->GetWorldToCameraMatrix());
    m_Gles->Clear(kClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);

    // A red line across the frame at y = −0.5, half a unit wide, drawn in its vertex colours.
    GameObject& lineObject = CreateGameObjectWithComponents("line", {"Transform"});
    Keep(&lineObject);
    auto& line = *static_cast<LineRenderer*>(AddComponent(lineObject, kLineRendererClassID, nullptr, nullptr));
    line.SetPosition(0, Vector3f(-1, -0.5f, 0));
    line.SetPosition(1, Vector3f(1, -0.5f, 0));
    line.SetWidth(0.5f, 0.5f);
    line.SetColors(ColorRGBA(1, 0, 0, 1), ColorRGBA(1, 0, 0, 1));
    Material* colours = MakeMaterialFromText(2000, "SubShader { Cull Off Lighting Off ZWrite Off BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color } Pass { } }");
    const VertexChannelBinding* channels = colours->SetPassWithShader(0, colours->GetShader(), 0);
    ASSERT_NE(channels, nullptr);
    line.Render(0, *channels);

    // A green halo of size 0.25 at (0.5, 0.5), ten units in front: full colour; a flat falloff
    // texture so that every covered pixel gets all of it.
    auto* falloff = Keep(static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault)));
    falloff->Reset();
    ASSERT_TRUE(falloff->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    falloff->SetFilterMode(0);
    std::fill(falloff->GetRawImageData(), falloff->GetRawImageData() + 16, uint8_t(255));
    falloff->Apply(false, false);
    Tintforge::GetGlobalProperties().SetTexture(Tintforge::GetPropertyID("_HaloFalloff"), falloff);
    auto* halos = Keep(static_cast<HaloManager*>(CreateManagerFromCode(kHaloManagerClassID)));
    halos->UpdateHalo(halos->AddHalo(), ColorRGBA32(0, 255, 0, 255), 1, Vector3f(0.5f, 0.5f, 0), 0.25f);
    halos->RenderRenderable(output);

    // By hand: the line covers rows 4 to 11 (y from −0.75 to −0.25) across the whole width; the
    // halo's square covers pixels 20 to 27 in x and y; the rest is the black clear colour.
    const std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kSize, kSize);
    ASSERT_EQ(frame.size(), size_t(kSize * kSize * 4));
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* pixel = &frame[(size_t(y) * kSize + size_t(x)) * 4];
            const bool isLine = y >= 4 && y < 12;
            const bool isHalo = x >= 20 && x < 28 && y >= 20 && y < 28;
            const int expected[3] = {isLine ? 255 : 0, isHalo ? 255 : 0, 0};
            if ((pixel[0] != expected[0] || pixel[1] != expected[1] || pixel[2] != expected[2]) && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(pixel[0]) << "," << int(pixel[1]) << ","
                              << int(pixel[2]) << ", expected " << expected[0] << "," << expected[1] << "," << expected[2];
        }
    EXPECT_EQ(mismatches, 0);
}
}  // namespace
