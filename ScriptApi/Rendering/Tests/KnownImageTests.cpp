// A frame drawn on Mesa's headless OpenGL ES context by script code alone, compared with the image
// worked out by hand: the main camera made orthographic through the script Camera, two meshes built
// at run time, materials made from a shader found by name with their colour set, one square placed
// with ViewportToWorldPoint, both drawn with SetPass and DrawMeshNow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"

namespace knownimagetests
{
using managed::Ref;
namespace ze = ZelvoEngine;

constexpr int kSize = 32;

const char* const kFlatShader = R"(Shader "Test/Flat" {
    Properties { _Color ("Color", Color) = (1,1,1,1) }
    SubShader { Pass { Cull Off Color [_Color] } }
})";

// A square of the given half size around the origin, two triangles.
Ref<ze::Mesh> Square(float half)
{
    Ref<ze::Mesh> mesh = managed::New<ze::Mesh>();
    auto vertices = managed::Array<ze::Vector3>::New(4);
    (*vertices)[0] = ze::Vector3(-half, -half, 0);
    (*vertices)[1] = ze::Vector3(half, -half, 0);
    (*vertices)[2] = ze::Vector3(half, half, 0);
    (*vertices)[3] = ze::Vector3(-half, half, 0);
    mesh->set_vertices(vertices);
    auto triangles = managed::Array<int32_t>::New(6);
    const int32_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::copy(indices, indices + 6, triangles->begin());
    mesh->set_triangles(triangles);
    return mesh;
}

class KnownImageTest : public renderingassets::RenderingAssetsTest
{
protected:
    void SetUp() override
    {
        RenderingAssetsTest::SetUp();
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = kSize;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        m_Gles = CreateGfxDeviceGLES20();
        ASSERT_NE(m_Gles, nullptr);
        SetGfxDevice(m_Gles);
        // The shell would size the back buffer to the window; cameras draw into it.
        if (RenderSurfaceHandle backBuffer = m_Gles->GetBackBufferColorSurface())
        {
            backBuffer->width = kSize;
            backBuffer->height = kSize;
        }
        StartCameraServices();
        GetCameraManager()->SetWindowRect(Rectf(0, 0, kSize, kSize));
    }
    void TearDown() override
    {
        if (GameObject* camera = PPtr<GameObject>(m_Camera).Get())
            DestroyObjectHighLevel(camera, true);
        StopCameraServices();
        RenderingAssetsTest::TearDown();
        if (m_Gles != nullptr)
            DeleteObject(m_Gles, kMemGfxDevice);
        m_Context.reset();
    }

    Ref<ze::Material> FlatMaterial(ze::Color color)
    {
        Ref<ze::Material> material = ze::Material::Create(ze::Shader::Find(managed::String::FromUtf8("Test/Flat")));
        KeepID(material->GetInstanceID());
        material->set_color(color);
        return material;
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Gles = nullptr;
    int m_Camera = 0;
};

TEST_F(KnownImageTest, ScriptCodeDrawsTheFrameWorkedOutByHand)
{
    MakeShader(kFlatShader);
    GameObject& cameraObject = CreateGameObjectWithComponents("Main Camera", {"Transform", "Camera"});
    m_Camera = cameraObject.GetInstanceID();
    cameraObject.SetTag(kMainCameraTagValue);
    static_cast<Transform*>(cameraObject.QueryTransform())->SetPosition(Vector3f(0, 0, -10));

    // Script code: an orthographic main camera two units high over the whole 32 x 32 target.
    Ref<ze::Camera> camera = ze::Camera::get_main();
    ASSERT_TRUE(camera);
    camera->set_orthographic(true);
    camera->set_orthographicSize(1);
    camera->set_rect(ze::Rect(0, 0, 1, 1));
    ze::GL::Viewport(camera->get_pixelRect());
    m_Gles->SetProjectionMatrix(ze::ToEngine(camera->get_projectionMatrix()));
    m_Gles->SetViewMatrix(static_cast<Camera*>(cameraObject.QueryComponentExactClass(kCameraClassID))->GetWorldToCameraMatrix());
    m_Gles->Clear(kClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);

    // A red unit square in the lower left quarter; a green half-unit square centred on the viewport
    // point (0.75, 0.75).
    Ref<ze::Material> red = FlatMaterial(ze::Color(1, 0, 0, 1));
    Ref<ze::Material> green = FlatMaterial(ze::Color(0, 1, 0, 1));
    Ref<ze::Mesh> unit = Square(0.5f);
    Ref<ze::Mesh> small = Square(0.25f);
    KeepID(unit->GetInstanceID());
    KeepID(small->GetInstanceID());
    Matrix4x4f lowerLeft;
    lowerLeft.SetTranslate(Vector3f(-0.5f, -0.5f, 0));
    ASSERT_TRUE(red->SetPass(0));
    ze::Graphics::DrawMeshNow(unit, ze::FromEngine(lowerLeft));
    const ze::Vector3 centre = camera->ViewportToWorldPoint(ze::Vector3(0.75f, 0.75f, 10));
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    Matrix4x4f placed;
    placed.SetTranslate(Vector3f(centre.x, centre.y, centre.z));
    ASSERT_TRUE(green->SetPass(0));
    ze::Graphics::DrawMeshNow(small, ze::FromEngine(placed));

    // By hand: 16 pixels per unit; the red square covers pixels 0..15 in x and y, the green one
    // 20..27; the rest is the black clear colour.
    const std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kSize, kSize);
    ASSERT_EQ(frame.size(), size_t(kSize * kSize * 4));
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* pixel = &frame[(size_t(y) * kSize + size_t(x)) * 4];
            const bool isRed = x < 16 && y < 16;
            const bool isGreen = x >= 20 && x < 28 && y >= 20 && y < 28;
            const int expected[3] = {isRed ? 255 : 0, isGreen ? 255 : 0, 0};
            if ((pixel[0] != expected[0] || pixel[1] != expected[1] || pixel[2] != expected[2]) && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(pixel[0]) << "," << int(pixel[1]) << ","
                              << int(pixel[2]) << ", expected " << expected[0] << "," << expected[1] << "," << expected[2];
        }
    EXPECT_EQ(mismatches, 0);
}
}  // namespace knownimagetests
