// The harness itself: a level with a camera, a flat quad and a script behaviour runs through the
// player in this process; the presented frames show the level, the behaviour sees one fixed step
// per stepped frame, and a touch reaches the script-level input as a mouse press.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

// The shell's system font lookup keeps fontconfig's configuration for the life of the process, as
// the player program does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace mesaplayertests
{
constexpr const char* kAssembly = "MesaPlayerTestScripts.dll";

// Records the game time and the mouse button each frame.
class StepRecorder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StepRecorder, ZelvoEngine::MonoBehaviour)
public:
    static std::vector<float> s_Times;
    static std::vector<bool> s_MouseHeld;

    void Update()
    {
        s_Times.push_back(ZelvoEngine::Time::get_time());
        s_MouseHeld.push_back(ZelvoEngine::Input::GetMouseButton(0));
    }
};
std::vector<float> StepRecorder::s_Times;
std::vector<bool> StepRecorder::s_MouseHeld;
}  // namespace mesaplayertests

MANAGED_REGISTER(mesaplayertests::StepRecorder, mesaplayertests::kAssembly, "", "StepRecorder")
{
    MANAGED_METHOD(Update);
}

namespace mesaplayertests
{
namespace
{
const char* const kFlatShader = R"(Shader "Test/Flat" {
    Properties { _Color ("Color", Color) = (1,1,1,1) }
    SubShader { Pass { Cull Off Lighting Off Color [_Color] } }
})";

// A 64 x 64 screen seen by an orthographic camera of size 2 (16 pixels a unit) over a blue clear
// colour; a red unit quad centred at (-1, 1), so over pixels 8..23 in x and 8..23 from the top.
std::string Level(const std::string& shaderFile)
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + "," +
           mesaplayer::ScriptEntry("recorder", "StepRecorder", kAssembly) + R"(,
      {"class": "Shader", "id": "flat", "fields": {"m_Name": "Test/Flat", "m_Script": {"textFile": ")" +
           shaderFile + R"("}}},
      {"class": "Material", "id": "red", "fields": {"m_Name": "Red", "m_Shader": {"ref": "flat"},
       "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": [1, 0, 0, 1]}]}}},
      {"class": "Mesh", "id": "quad", "fields": {"m_Name": "Quad",
       "m_SubMeshes": [{"firstByte": 0, "indexCount": 6, "topology": 0, "firstVertex": 0, "vertexCount": 4,
                        "localAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}],
       "m_IndexBuffer": {"uint16": [0, 1, 2, 0, 2, 3]},
       "m_VertexData": {"m_CurrentChannels": 1, "m_VertexCount": 4,
                        "m_DataSize": {"float32": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0]}},
       "m_LocalAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}}],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 1, 1],
                                       "orthographic": true, "orthographic size": 2}}]},
      {"name": "Quad", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [-1, 1, 0]}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "red"}]}}]},
      {"name": "Recorder", "components": [
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "recorder"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

TEST(MesaPlayerTest, TheLevelRunsThroughThePlayerInFixedStepsAndTouchesBecomeTheMouse)
{
    StepRecorder::s_Times.clear();
    StepRecorder::s_MouseHeld.clear();
    mesaplayer::Options options;
    options.width = options.height = 64;
    mesaplayer::MesaPlayer player(options);
    const std::string shader = player.File("Flat.shader");
    ASSERT_TRUE(WriteText(shader, kFlatShader));
    std::string error;
    ASSERT_TRUE(player.Compile(Level(shader), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;

    const uint64_t presentedAtStart = player.PresentedFrames();
    const size_t updatesAtStart = StepRecorder::s_Times.size();
    player.Step(3);
    EXPECT_EQ(player.PresentedFrames(), presentedAtStart + 3);
    ASSERT_EQ(StepRecorder::s_Times.size(), updatesAtStart + 3);
    for (size_t i = updatesAtStart + 1; i < StepRecorder::s_Times.size(); ++i)
        EXPECT_FLOAT_EQ(StepRecorder::s_Times[i] - StepRecorder::s_Times[i - 1], 0.02f) << "frame " << i;

    const mesaplayer::Frame& frame = player.LastFrame();
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool red = x >= 8 && x < 24 && y >= 8 && y < 24;
            const mesaplayer::Pixel pixel = frame.At(x, y);
            ASSERT_EQ(pixel.r, red ? 255 : 0) << x << ", " << y;
            ASSERT_EQ(pixel.g, 0) << x << ", " << y;
            ASSERT_EQ(pixel.b, red ? 0 : 255) << x << ", " << y;
        }

    player.MouseDown(30, 30);
    player.Step();
    EXPECT_TRUE(StepRecorder::s_MouseHeld.back()) << "the touch holds the mouse button";
    player.MouseUp(30, 30);
    player.Step();
    EXPECT_FALSE(StepRecorder::s_MouseHeld.back());
}
}  // namespace
}  // namespace mesaplayertests
