// A frame that the platform's views hide entirely is not drawn: its camera does not render, the
// frame shows the views alone, the game's logic steps as before and its renderers are told nothing
// of going out of sight; the first frame after the views go is the game's, drawn. Views that let
// anything of the frame through leave it drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace coveredframetests
{
namespace ze = ZelvoEngine;
constexpr const char* kAssembly = "CoveredFrameTestScripts.dll";

// Beside the camera: each frame's clear colour is a step of green from the frame count, and every
// render of the camera is counted.
class ClearStepper : public ze::MonoBehaviour
{
    MANAGED_CLASS(ClearStepper, ze::MonoBehaviour)
public:
    static int GreenOf(int frame) { return (frame % 5) * 51; }
    void Update()
    {
        const int green = GreenOf(ze::Time::get_frameCount());
        GetComponent<ze::Camera>()->set_backgroundColor(ze::Color{0.0f, green / 255.0f, 0.0f, 1.0f});
    }
    void OnPreRender() { ++s_Renders; }
    static int s_Renders;
};
int ClearStepper::s_Renders = 0;

// Beside the quad: what its renderer was told of being seen.
class SightWatcher : public ze::MonoBehaviour
{
    MANAGED_CLASS(SightWatcher, ze::MonoBehaviour)
public:
    void OnBecameVisible() { s_Heard.push_back("visible"); }
    void OnBecameInvisible() { s_Heard.push_back("invisible"); }
    static std::vector<std::string> s_Heard;
};
std::vector<std::string> SightWatcher::s_Heard;
}  // namespace coveredframetests

MANAGED_REGISTER(coveredframetests::ClearStepper, coveredframetests::kAssembly, "", "ClearStepper")
{
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnPreRender);
}

MANAGED_REGISTER(coveredframetests::SightWatcher, coveredframetests::kAssembly, "", "SightWatcher")
{
    MANAGED_METHOD(OnBecameVisible);
    MANAGED_METHOD(OnBecameInvisible);
}

namespace coveredframetests
{
namespace
{
// A 64 x 64 screen seen by an orthographic camera of size 2 (16 pixels a unit); a red unit quad at
// the centre, over pixels 24..39 both ways.
std::string Level()
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + "," +
           mesaplayer::ScriptEntry("stepper", "ClearStepper", kAssembly) + "," +
           mesaplayer::ScriptEntry("watcher", "SightWatcher", kAssembly) + R"(,
      {"class": "Shader", "id": "flat", "fields": {"m_Name": "Test/Flat",
       "m_Script": "Shader \"Test/Flat\" { SubShader { Pass { Cull Off Lighting Off Color (1,0,0,1) } } }"}},
      {"class": "Material", "id": "red", "fields": {"m_Name": "Red", "m_Shader": {"ref": "flat"}}},
      )" + mesaplayer::UnitQuadMesh("quad") + R"(],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1],
                                       "orthographic": true, "orthographic size": 2}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "stepper"}}}]},
      {"name": "Quad", "components": [
        {"class": "Transform"},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "red"}]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "watcher"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

// How many pixels of the frame are not the game's of that frame count: the quad red, the rest the
// clear colour of the count.
int WrongGamePixels(const mesaplayer::Frame& frame, int frameCount)
{
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const bool quad = x >= 24 && x < 40 && y >= 24 && y < 40;
            const mesaplayer::Pixel p = frame.At(x, y);
            const bool right = quad ? p.r == 255 && p.g == 0 && p.b == 0
                                    : p.r == 0 && p.g == ClearStepper::GreenOf(frameCount) && p.b == 0;
            wrong += right ? 0 : 1;
        }
    return wrong;
}

int PixelsNot(const mesaplayer::Frame& frame, int r, int g, int b)
{
    int other = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const mesaplayer::Pixel p = frame.At(x, y);
            other += p.r == r && p.g == g && p.b == b ? 0 : 1;
        }
    return other;
}

class CoveredFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearStepper::s_Renders = 0;
        SightWatcher::s_Heard.clear();
        mesaplayer::Options options;
        options.width = options.height = 64;
        m_Player = std::make_unique<mesaplayer::MesaPlayer>(options);
        std::string error;
        ASSERT_TRUE(m_Player->Compile(Level(), error)) << error;
        if (!m_Player->Start(error))
            STOP_WITHOUT_GL() << error;
        m_Main = GetMainView();
        ASSERT_NE(m_Main, nullptr);
        m_Player->Step(2);
        ASSERT_EQ(WrongGamePixels(m_Player->LastFrame(), ze::Time::get_frameCount()), 0);
        ASSERT_EQ(SightWatcher::s_Heard, std::vector<std::string>{"visible"});
    }

    // Steps one frame: whether its camera rendered.
    bool StepRendered()
    {
        const int before = ClearStepper::s_Renders;
        m_Player->Step(1);
        return ClearStepper::s_Renders != before;
    }

    std::unique_ptr<mesaplayer::MesaPlayer> m_Player;
    uikit::View* m_Main = nullptr;
};

TEST_F(CoveredFrameTest, AFrameAnOpaqueViewHidesIsNotDrawnAndTheFirstAfterItIsTheGames)
{
    // The screen in points, a pixel each.
    uikit::View cover(uikit::Rect{0, 0, 64, 64});
    cover.SetBackgroundColor(uikit::Color{0, 0, 1, 1});
    m_Main->AddSubview(&cover);
    EXPECT_TRUE(StepRendered()) << "a view's first frame is drawn under it";
    const int countBefore = ze::Time::get_frameCount();
    for (int frame = 0; frame < 4; ++frame)
    {
        EXPECT_FALSE(StepRendered()) << "hidden frame " << frame;
        EXPECT_EQ(PixelsNot(m_Player->LastFrame(), 0, 0, 255), 0) << "hidden frame " << frame;
    }
    EXPECT_EQ(ze::Time::get_frameCount(), countBefore + 4) << "the game's frames ran";

    cover.RemoveFromSuperview();
    EXPECT_TRUE(StepRendered());
    EXPECT_EQ(WrongGamePixels(m_Player->LastFrame(), ze::Time::get_frameCount()), 0) << "the game's frame of now";
    m_Player->Step(2);
    EXPECT_EQ(SightWatcher::s_Heard, std::vector<std::string>{"visible"}) << "nothing was told of going out of sight";
}

TEST_F(CoveredFrameTest, ViewsThatLetAnythingThroughLeaveTheFrameDrawn)
{
    uikit::View cover(uikit::Rect{0, 0, 64, 64});
    cover.SetBackgroundColor(uikit::Color{0, 0, 1, 1});
    m_Main->AddSubview(&cover);
    ASSERT_TRUE(StepRendered());
    ASSERT_FALSE(StepRendered());

    const std::vector<std::pair<const char*, std::function<void(bool)>>> gaps = {
        {"translucent", [&cover](bool on) { cover.SetAlpha(on ? 0.99 : 1.0); }},
        {"rounded", [&cover](bool on) { cover.GetLayer().SetCornerRadius(on ? 4.0 : 0.0); }},
        {"a pixel short", [&cover](bool on) { cover.SetFrame(uikit::Rect{0, 0, 64, on ? 63.0 : 64.0}); }},
        {"moved off the edge", [&cover](bool on) { cover.SetFrame(uikit::Rect{on ? 1.0 : 0.0, 0, 64, 64}); }},
        {"a colour not opaque", [&cover](bool on) { cover.SetBackgroundColor(uikit::Color{0, 0, 1, on ? 0.5 : 1.0}); }},
        {"a border alone", [&cover](bool on) {
             cover.SetBackgroundColor(uikit::Color{0, 0, 1, on ? 0.0 : 1.0});
             cover.GetLayer().SetBorderWidth(on ? 64.0 : 0.0);
         }},
    };
    for (const auto& [name, gap] : gaps)
    {
        gap(true);
        EXPECT_TRUE(StepRendered()) << name;
        gap(false);
        EXPECT_FALSE(StepRendered()) << name << ": covered again";
    }
    // Once no view showed over a frame, the next one is drawn whatever covers it.
    cover.SetHidden(true);
    EXPECT_TRUE(StepRendered());
    cover.SetHidden(false);
    EXPECT_TRUE(StepRendered());
    EXPECT_FALSE(StepRendered());
}
}  // namespace
}  // namespace coveredframetests
