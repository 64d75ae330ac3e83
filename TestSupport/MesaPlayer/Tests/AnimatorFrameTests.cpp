// The state-machine animator through the whole player loop: a flat red quad under an animator
// whose controller holds it at x = -1 until a script sets the trigger "Go", then slides it to
// x = 1 over a second. The frame before the trigger and frames after it show the quad where the
// clips' keys put it at those frames' state times, every pixel against the image worked out by
// hand. Frames advance by 1/32 s: the quad moves one pixel a frame, its edges between pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"
#include "TestSupport/MesaPlayer/ImageCompare.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace animatorframetests
{
namespace ze = ZelvoEngine;
constexpr const char* kAssembly = "AnimatorFrameTestScripts.dll";
constexpr double kFrameTime = 1.0 / 32;
constexpr int kTriggerFrame = 12;

// Sets "Go" on its animator in frame kTriggerFrame and notes each frame's number after the
// animator's passes.
class GoAtFrame : public ze::MonoBehaviour
{
    MANAGED_CLASS(GoAtFrame, ze::MonoBehaviour)
public:
    static inline std::vector<int> s_Frames;

    void Update()
    {
        if (ze::Time::get_frameCount() == kTriggerFrame)
            GetComponent<ze::Animator>()->SetTrigger(managed::String::FromUtf8("Go"));
    }
    void LateUpdate() { s_Frames.push_back(ze::Time::get_frameCount()); }
};
}  // namespace animatorframetests

MANAGED_REGISTER(animatorframetests::GoAtFrame, animatorframetests::kAssembly, "", "GoAtFrame")
{
    MANAGED_METHOD(Update);
    MANAGED_METHOD(LateUpdate);
}

namespace animatorframetests
{
namespace
{
const char* const kFlatShader = R"(Shader "Test/Flat" {
    Properties { _Color ("Color", Color) = (1,1,1,1) }
    SubShader { Pass { Cull Off Lighting Off Color [_Color] } }
})";

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// A unit quad child of an animated holder, seen by an orthographic camera of size 2 on 64 x 64
// pixels (16 a unit, world x at pixel 32 + 16 x). "Hold" keeps it at x = -1; "Slide" moves it from
// -1 to 1 in a second; "Go" switches at once.
std::string Level(const std::string& shaderFile)
{
    const std::string objects = mesaplayer::GlobalManagers({kAssembly}) + "," +
                                mesaplayer::ScriptEntry("go", "GoAtFrame", kAssembly) + R"(,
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
       "m_LocalAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}},
      {"class": "AnimationClip", "id": "hold", "animatorClip": {"name": "Hold", "stopTime": 1, "loopTime": true,
        "curves": [{"path": "Quad", "kind": "position", "keys": [[0, -1, 0, 0], [1, -1, 0, 0]]}]}},
      {"class": "AnimationClip", "id": "slide", "animatorClip": {"name": "Slide", "stopTime": 1,
        "curves": [{"path": "Quad", "kind": "position", "keys": [[0, -1, 0, 0], [1, 1, 0, 0]]}]}},
      {"class": "AnimatorController", "id": "controller", "animatorController": {"name": "Sliding",
        "parameters": [{"name": "Go", "type": "trigger"}],
        "stateMachines": [{"name": "Base Layer", "defaultState": "Held", "states": [
          {"name": "Held", "motions": [{"clip": "hold"}],
           "transitions": [{"to": "Sliding", "conditions": [{"mode": "if", "parameter": "Go"}]}]},
          {"name": "Sliding", "motions": [{"clip": "slide"}]}]}],
        "layers": [{"stateMachine": 0}]}})";
    const std::string gameObjects = R"({"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1],
                                       "orthographic": true, "orthographic size": 2}}]},
      {"name": "Holder", "components": [
        {"class": "Transform"},
        {"class": "Animator", "fields": {"m_Controller": {"ref": "controller"}}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "go"}}}],
       "children": [{"name": "Quad", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [3, 0, 0]}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "red"}]}}]}]})";
    return R"({"mainData": {"objects": [)" + objects + R"(], "gameObjects": [)" + gameObjects +
           R"(]}, "defaultResources": )" + mesaplayer::DefaultResources() + "}";
}

// Red over the 16 x 16 pixels of the quad centred at world x, black elsewhere.
mesaplayer::ExpectedImage QuadAt(double x)
{
    const double left = 32 + 16 * (x - 0.5);
    return [left](int column, int yFromBottom) {
        const double centre = column + 0.5;
        const bool quad = yFromBottom >= 24 && yFromBottom < 40 && centre > left && centre < left + 16;
        return quad ? mesaplayer::ExpectedPixel{255, 0, 0} : mesaplayer::ExpectedPixel{0, 0, 0};
    };
}

TEST(AnimatorFrameTest, ATriggerSwitchesTheQuadFromItsHeldPoseToTheSlidesKeys)
{
    GoAtFrame::s_Frames.clear();
    mesaplayer::Options options;
    options.width = options.height = 64;
    options.fixedDeltaTime = kFrameTime;
    mesaplayer::MesaPlayer player(options);
    const std::string shader = player.File("Flat.shader");
    ASSERT_TRUE(WriteText(shader, kFlatShader));
    std::string error;
    ASSERT_TRUE(player.Compile(Level(shader), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    // Step until the frame before the trigger: the held pose, not the quad's own x = 3.
    while (GoAtFrame::s_Frames.empty() || GoAtFrame::s_Frames.back() < kTriggerFrame - 1)
    {
        player.Step();
        ASSERT_LT(GoAtFrame::s_Frames.size(), 100u);
    }
    EXPECT_EQ(mesaplayer::CountWrongPixels(player.LastFrame(), QuadAt(-1)), 0) << "before the trigger";
    // The trigger's frame starts the slide at its first key; each frame after it plays one step.
    for (int after : {0, 4, 8, 16})
    {
        while (GoAtFrame::s_Frames.back() < kTriggerFrame + after)
            player.Step();
        const double stateTime = after * kFrameTime;
        EXPECT_EQ(mesaplayer::CountWrongPixels(player.LastFrame(), QuadAt(-1 + 2 * stateTime)), 0)
            << after << " frames after the trigger";
    }
}
}  // namespace
}  // namespace animatorframetests
