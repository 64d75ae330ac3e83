// A webcam picture drawn through the player loop: a scripted camera delivers a picture of four known
// colours every frame, a behaviour plays a webcam texture of that device on a quad in front of an
// orthographic camera, and the frame read back shows the picture the right way up, each quadrant
// exactly where its texels are not blended with a neighbour's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Camera/ScriptedCameras.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Video/WebCamTexture.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace webcamframetests
{
namespace ze = ZelvoEngine;
using managed::Ref;
constexpr const char* kAssembly = "WebCamFrameTestScripts.dll";
constexpr const char* kDeviceName = "Test Camera";

// Plays the webcam on a unit quad at the origin and delivers one camera frame every update.
class WebCamPicture : public ze::MonoBehaviour
{
    MANAGED_CLASS(WebCamPicture, ze::MonoBehaviour)
public:
    // Static because the player creates the behaviour from the level, so the test holds no
    // instance to ask. Start fills it, and the test destroys the object and sets it back to null.
    static WebCamTexture* s_WebCam;
    // Overwritten at each post-render, so after the steps the test sees the value from the last
    // frame drawn.
    static bool s_UpdatedWhenDrawn;

    void Start()
    {
        Ref<ze::Camera> camera = ze::Camera::get_main();
        // The level gives its camera no projection fields, so the pixel arithmetic in Expected
        // rests on these two calls. Size 1 is half the view's height: 2 units over 64 pixels make
        // 32 pixels a unit.
        camera->set_orthographic(true);
        camera->set_orthographicSize(1);

        s_WebCam = static_cast<WebCamTexture*>(
            ::Object::CreateByClassID(kWebCamTextureClassID, 0, kMemBaseObject, kCreateObjectDefault));
        s_WebCam->SetDevice(kDeviceName);
        s_WebCam->Play();
        // The webcam texture is made as a native object, so it needs its script wrapper before a
        // material can take it.
        Ref<ze::Texture> texture(static_cast<ze::Texture*>(ObjectToScriptingWrapper(s_WebCam)));

        Ref<ze::Mesh> quad = managed::New<ze::Mesh>();
        auto vertices = managed::Array<ze::Vector3>::New(4);
        (*vertices)[0] = ze::Vector3(-0.5f, -0.5f, 0);
        (*vertices)[1] = ze::Vector3(0.5f, -0.5f, 0);
        (*vertices)[2] = ze::Vector3(0.5f, 0.5f, 0);
        (*vertices)[3] = ze::Vector3(-0.5f, 0.5f, 0);
        quad->set_vertices(vertices);
        // Texture coordinate (0, 0) sits at the quad's lower left corner and (1, 1) at its upper
        // right, so an upright texture gives an upright picture on screen.
        auto uv = managed::Array<ze::Vector2>::New(4);
        (*uv)[0] = ze::Vector2(0, 0);
        (*uv)[1] = ze::Vector2(1, 0);
        (*uv)[2] = ze::Vector2(1, 1);
        (*uv)[3] = ze::Vector2(0, 1);
        quad->set_uv(uv);
        // Two triangles share the diagonal from corner 0 to corner 2. Their winding does not
        // matter here, as the shader culls nothing.
        auto triangles = managed::Array<int32_t>::New(6);
        const int32_t indices[] = {0, 1, 2, 0, 2, 3};
        std::copy(std::begin(indices), std::end(indices), triangles->begin());
        quad->set_triangles(triangles);

        Ref<ze::Material> material =
            ze::Material::Create(ze::Shader::Find(managed::String::FromUtf8("Test/Textured")));
        material->set_mainTexture(texture);
        Ref<ze::GameObject> picture = ze::GameObject::Create(managed::String::FromUtf8("Picture"));
        picture->AddComponent<ze::MeshFilter>()->set_mesh(quad);
        picture->AddComponent<ze::MeshRenderer>()->set_material(material);
    }

    // Index 0 is the test's own camera, as the test empties the scripted list before adding it.
    // Delivering from Update puts a new picture in place before that frame is rendered.
    void Update() { camera::DeliverScriptedFrame(0); }

    // Asks while the frame is being drawn, as the answer holds for the current frame only. The
    // null check covers a render with no webcam texture in place.
    void OnPostRender() { s_UpdatedWhenDrawn = s_WebCam != nullptr && s_WebCam->DidUpdateThisFrame(); }
};
WebCamTexture* WebCamPicture::s_WebCam = nullptr;
bool WebCamPicture::s_UpdatedWhenDrawn = false;
}  // namespace webcamframetests

MANAGED_REGISTER(webcamframetests::WebCamPicture, webcamframetests::kAssembly, "", "WebCamPicture")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnPostRender);
}

namespace webcamframetests
{
namespace
{
// Expected has the pixel positions for this size written into it (16, 30, 32, 34, 48), so the two
// must change together.
constexpr int kSize = 64;
// Must be even for four equal quadrants. It also sets the width of the blended band: 32 screen
// pixels over 8 texels is 4 pixels.
constexpr int kPictureSide = 8;

// Puts out the texel unchanged, without lighting or tint, which is what lets the test compare
// colours exactly. The name must match the one in the level's shader entry, in its ScriptMapper
// and in Start's lookup.
const char* const kTexturedShader = R"(Shader "Test/Textured" {
    Properties { _MainTex ("Texture", 2D) = "white" {} }
    SubShader { Pass { Cull Off Lighting Off SetTexture [_MainTex] { combine texture } } }
})";

struct Rgb
{
    int r, g, b;
};
// The picture's quadrants as the camera sees them, top row first.
constexpr Rgb kTopLeft{255, 0, 0}, kTopRight{0, 255, 0}, kBottomLeft{0, 0, 255}, kBottomRight{50, 100, 200};

// B, G, R, A, top row first: each quadrant 4 x 4 pixels of one colour.
std::vector<uint8_t> Picture()
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x)
        {
            const bool top = y < kPictureSide / 2, left = x < kPictureSide / 2;
            // The bottom right colour has three different channels, so swapped red and blue would
            // show: (50, 100, 200) would come back as (200, 100, 50).
            const Rgb c = top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
            bgra.insert(bgra.end(), {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), 255});
        }
    return bgra;
}

std::string Level(const std::string& texturedShader)
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + "," +
           mesaplayer::ScriptEntry("webcamPicture", "WebCamPicture", kAssembly) + R"(,
      {"class": "Shader", "id": "textured", "fields": {"m_Name": "Test/Textured", "m_Script": {"textFile": ")" +
           texturedShader + R"("}}},
      {"class": "ScriptMapper", "fields": {"m_Shaders": {"m_ObjectToName": [
        {"first": {"ref": "textured"}, "second": "Test/Textured"}]}}}],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "webcamPicture"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

// By hand, rows from the bottom: 32 pixels a unit, so the quad covers pixels 16 to 47 both ways and
// each picture pixel 4 screen pixels. Bilinear filtering blends neighbouring quadrants only within
// pixels 30 to 33; outside the quad the clear colour shows.
bool Expected(int x, int y, Rgb& colour)
{
    auto in = [](int v) { return v >= 16 && v < 48; };
    if (!in(x) || !in(y))
    {
        colour = {0, 0, 0};
        return true;
    }
    // Texel centres lie 4 pixels apart from 18, so the last left one is at 30 and the first right
    // one at 34; pixel centres 30.5 to 33.5 fall between them and mix both. Pixels 16 and 17 are
    // still expected exact, so sampling at the quad's rim must not wrap round to the opposite
    // side.
    auto blended = [](int v) { return v >= 30 && v < 34; };
    if (blended(x) || blended(y))
        return false;
    // An upside-down picture fails here: pixel (20, 40) is expected red and would be blue.
    const bool top = y >= 32, left = x < 32;
    colour = top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
    return true;
}

bool WriteText(const std::string& path, const char* text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::string content(text);
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // Closing comes first in the condition, so the file is closed even after a short write, and a
    // failed close counts as a failed write.
    return std::fclose(file) == 0 && written;
}

TEST(WebCamFrameTest, AQuadWithTheWebCamTextureShowsTheScriptedPictureUpright)
{
    // Clears whatever an earlier test left, so that the camera added next gets index 0.
    camera::RemoveAllScriptedCameras();
    camera::AddScriptedCamera(kDeviceName, false);
    const std::vector<uint8_t> picture = Picture();
    std::string error;
    ASSERT_TRUE(camera::SetScriptedPicture(0, kPictureSide, kPictureSide, picture.data(), picture.size(), error))
        << error;

    mesaplayer::Options options;
    options.width = options.height = kSize;
    mesaplayer::MesaPlayer player(options);
    const std::string textured = player.File("Textured.shader");
    ASSERT_TRUE(WriteText(textured, kTexturedShader));
    ASSERT_TRUE(player.Compile(Level(textured), error)) << error;
    if (!player.Start(error))
    {
        // The scripted cameras outlive the test body, so they are removed before it stops.
        camera::RemoveAllScriptedCameras();
        STOP_WITHOUT_GL() << error;
    }
    player.Step(2);

    ASSERT_NE(WebCamPicture::s_WebCam, nullptr);
    EXPECT_TRUE(WebCamPicture::s_WebCam->IsCaptureOpen());
    EXPECT_TRUE(WebCamPicture::s_UpdatedWhenDrawn);
    EXPECT_EQ(WebCamPicture::s_WebCam->GetDataWidth(), kPictureSide);
    const mesaplayer::Frame& frame = player.LastFrame();
    ASSERT_EQ(frame.width, kSize);
    ASSERT_EQ(frame.height, kSize);
    int wrong = 0, checked = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            Rgb expected{};
            if (!Expected(x, y, expected))
                continue;
            ++checked;
            const mesaplayer::Pixel actual = frame.AtFromBottom(x, y);
            // The count goes up for each mismatch, but only the first 8 are described, to keep a
            // wholly wrong frame readable.
            if ((actual.r != expected.r || actual.g != expected.g || actual.b != expected.b) && ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << " from the bottom) is " << actual.r << "," << actual.g
                              << "," << actual.b << ", expected " << expected.r << "," << expected.g << ","
                              << expected.b;
        }
    EXPECT_EQ(wrong, 0);
    // Guards against a comparison that skips too much. The two blended bands cover 4 x 32 pixels
    // each and share 16, so 240 are skipped and 3856 checked, just above the bound of 3840.
    EXPECT_GT(checked, kSize * kSize - 2 * 4 * 32);

    // Destroyed without a call to stop it first, so the count of zero below shows that destruction
    // itself closes the capture.
    DestroySingleObject(WebCamPicture::s_WebCam);
    WebCamPicture::s_WebCam = nullptr;
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
    camera::RemoveAllScriptedCameras();
}
}  // namespace
}  // namespace webcamframetests
