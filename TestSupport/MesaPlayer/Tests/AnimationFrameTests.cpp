// Legacy animation through the whole player loop: an event method that returns an enumerator runs on
// as a coroutine of its behaviour, a component that animates physics is advanced once in each fixed
// step that falls due and never in the frame pass, and a clip that moves and colours a quad shows
// the pose and colour it gives at each frame's game time in the presented frame. Frames advance by
// 1/32 s, so every time below is exact in binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Managed/Exception.h"
#include "ScriptApi/Animation/AnimationEvent.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace animationframetests
{
namespace ze = ZelvoEngine;
using managed::Ref;
constexpr const char* kAssembly = "AnimationFrameTestScripts.dll";
constexpr double kFrameTime = 1.0 / 32;

std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

std::string FrameLabel() { return " in frame " + std::to_string(ze::Time::get_frameCount()); }

// Beside an Animation whose clip fires "Begin" with the event record.
class EventCoroutine : public ze::MonoBehaviour
{
    MANAGED_CLASS(EventCoroutine, ze::MonoBehaviour)
public:
    void Update() { Heard().push_back("update" + FrameLabel()); }

    managed::IEnumerator Begin(ze::AnimationEvent* event)
    {
        Ref<ze::AnimationEvent> kept(event);
        Heard().push_back("begin " + kept->get_functionName()->ToUtf8() + FrameLabel() +
                          (kept->get_animationState() ? " from a state" : ""));
        co_yield Ref<managed::Object>();
        std::string afterCall;
        try
        {
            kept->get_time();
            afterCall = "still readable";
        }
        catch (const managed::ManagedException& thrown)
        {
            afterCall = thrown.GetException()->get_Message()->ToUtf8();
        }
        Heard().push_back("resumed" + FrameLabel() + ": " + afterCall);
        co_yield Ref<managed::Object>();
        Heard().push_back("ended" + FrameLabel());
    }
};

// What one pass of the loop saw: a fixed step, an event, the frame's update or its late update.
struct Seen
{
    char kind;     // 'F', 'E', 'U' or 'L'
    double time;   // Time.time then
    double x;      // the animated position (F and L), the event's time (E)
};

// Beside an Animation with "m_AnimatePhysics" whose clip moves it along x at one unit a second and
// fires "Tick" at every half fixed step.
class StepWatcher : public ze::MonoBehaviour
{
    MANAGED_CLASS(StepWatcher, ze::MonoBehaviour)
public:
    static inline std::vector<Seen> s_Seen;

    double X() { return get_transform()->get_localPosition().x; }
    void FixedUpdate() { s_Seen.push_back({'F', ze::Time::get_time(), X()}); }
    void Update() { s_Seen.push_back({'U', ze::Time::get_time(), 0.0}); }
    void LateUpdate() { s_Seen.push_back({'L', ze::Time::get_time(), X()}); }
    void Tick(ze::AnimationEvent* event) { s_Seen.push_back({'E', ze::Time::get_time(), event->get_time()}); }
};

// Beside the animated quad: the time of its state once the frame's animation pass has run.
class PoseWatcher : public ze::MonoBehaviour
{
    MANAGED_CLASS(PoseWatcher, ze::MonoBehaviour)
public:
    static inline std::vector<float> s_StateTimes;

    void LateUpdate()
    {
        Ref<ze::AnimationState> state = GetComponent<ze::Animation>()->get_Item(managed::String::FromUtf8("Slide"));
        s_StateTimes.push_back(state ? state->get_time() : -1.0f);
    }
};
}  // namespace animationframetests

MANAGED_REGISTER(animationframetests::EventCoroutine, animationframetests::kAssembly, "", "EventCoroutine")
{
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Begin);
}

MANAGED_REGISTER(animationframetests::StepWatcher, animationframetests::kAssembly, "", "StepWatcher")
{
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(Tick);
}

MANAGED_REGISTER(animationframetests::PoseWatcher, animationframetests::kAssembly, "", "PoseWatcher")
{
    MANAGED_METHOD(LateUpdate);
}

namespace animationframetests
{
namespace
{
std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A key of a linear curve: the value and the slope it shares with its neighbours.
struct Key
{
    double time, value, slope;
};

std::string FloatKeys(const std::vector<Key>& keys)
{
    std::string text;
    for (const Key& key : keys)
        text += std::string(text.empty() ? "" : ", ") + R"({"time": )" + Number(key.time) + R"(, "value": )" +
                Number(key.value) + R"(, "inSlope": )" + Number(key.slope) + R"(, "outSlope": )" + Number(key.slope) + "}";
    return R"({"m_Curve": [)" + text + R"(], "m_PreInfinity": 2, "m_PostInfinity": 2})";
}

// Position keys moving along x only.
std::string PositionCurve(const std::vector<Key>& keys)
{
    std::string text;
    for (const Key& key : keys)
        text += std::string(text.empty() ? "" : ", ") + R"({"time": )" + Number(key.time) + R"(, "value": [)" +
                Number(key.value) + R"(, 0, 0], "inSlope": [)" + Number(key.slope) + R"(, 0, 0], "outSlope": [)" +
                Number(key.slope) + ", 0, 0]}";
    return R"({"curve": {"m_Curve": [)" + text + R"(], "m_PreInfinity": 2, "m_PostInfinity": 2}, "path": ""})";
}

// A clip of the given position curve, further fields (JSON, each with a leading comma) and events.
std::string Clip(const std::string& id, const std::string& name, const std::vector<Key>& x, const std::string& more,
                 const std::vector<std::pair<double, std::string>>& events)
{
    std::string eventText;
    for (const auto& [time, function] : events)
        eventText += std::string(eventText.empty() ? "" : ", ") + R"({"time": )" + Number(time) +
                     R"(, "functionName": ")" + function + R"("})";
    return R"({"class": "AnimationClip", "id": ")" + id + R"(", "fields": {"m_Name": ")" + name +
           R"(", "m_PositionCurves": [)" + PositionCurve(x) + "]" + more + R"(, "m_Events": [)" + eventText + "]}}";
}

std::string AnimationComponent(const std::string& clipID, bool animatePhysics)
{
    return R"({"class": "Animation", "fields": {"m_Animation": {"ref": ")" + clipID + R"("}, "m_Animations": [{"ref": ")" +
           clipID + R"("}], "m_AnimatePhysics": )" + (animatePhysics ? "true" : "false") + "}}";
}

std::string Behaviour(const std::string& scriptID)
{
    return R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": ")" + scriptID + R"("}}})";
}

// The global managers with the given fixed step.
std::string Managers(double fixedStep)
{
    std::string managers = mesaplayer::GlobalManagers({kAssembly});
    const std::string plain = R"({"class": "TimeManager"})";
    const size_t at = managers.find(plain);
    if (at != std::string::npos)
        managers.replace(at, plain.size(),
                         R"({"class": "TimeManager", "fields": {"Fixed Timestep": )" + Number(fixedStep) + "}}");
    return managers;
}

std::string LevelOf(const std::string& objects, const std::string& gameObjects, double fixedStep = 0.02)
{
    return R"({"mainData": {"objects": [)" + Managers(fixedStep) + "," + objects + R"(], "gameObjects": [)" +
           gameObjects + R"(]}, "defaultResources": )" + mesaplayer::DefaultResources() + "}";
}

mesaplayer::Options SmallScreen()
{
    mesaplayer::Options options;
    options.width = options.height = 64;
    options.fixedDeltaTime = kFrameTime;
    return options;
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

size_t IndexOf(const std::vector<std::string>& list, const std::string& prefix)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].rfind(prefix, 0) == 0)
            return i;
    return list.size();
}

int FrameOf(const std::string& line)
{
    const size_t at = line.find(" in frame ");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 10);
}

TEST(AnimationFrameTest, AnEventMethodReturningAnEnumeratorRunsOnAsACoroutineInTheFollowingFrames)
{
    Heard().clear();
    mesaplayer::MesaPlayer player(SmallScreen());
    const std::string level = LevelOf(
        mesaplayer::ScriptEntry("coroutine", "EventCoroutine", kAssembly) + "," +
            Clip("clip", "Begins", {{0, 0, 1}, {1, 1, 1}}, "", {{0.1, "Begin"}}),
        R"({"name": "Mover", "components": [)" + AnimationComponent("clip", false) + "," + Behaviour("coroutine") + "]}");
    std::string error;
    ASSERT_TRUE(player.Compile(level, error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step(8);

    const std::vector<std::string>& heard = Heard();
    std::string all;
    for (const std::string& line : heard)
        all += line + "\n";
    const size_t begin = IndexOf(heard, "begin ");
    ASSERT_LT(begin, heard.size()) << all;
    EXPECT_EQ(IndexOf(std::vector<std::string>(heard.begin() + static_cast<long>(begin) + 1, heard.end()), "begin "),
              heard.size() - begin - 1)
        << "the event fired once\n" << all;
    const int frame = FrameOf(heard[begin]);
    EXPECT_EQ(heard[begin], "begin Begin in frame " + std::to_string(frame) + " from a state") << all;
    ASSERT_GT(begin, 0u);
    EXPECT_EQ(heard[begin - 1], "update in frame " + std::to_string(frame)) << "fired by the frame's animation pass\n"
                                                                            << all;
    // The rest runs as a coroutine of the behaviour: one step in each of the next two frames, after
    // their updates, with the event's record no longer reachable once its call has returned.
    const size_t resumed = IndexOf(heard, "resumed");
    const size_t ended = IndexOf(heard, "ended");
    ASSERT_LT(ended, heard.size()) << all;
    EXPECT_EQ(heard[resumed], "resumed in frame " + std::to_string(frame + 1) + ": Animation Event is out of scope")
        << all;
    EXPECT_EQ(heard[resumed - 1], "update in frame " + std::to_string(frame + 1)) << all;
    EXPECT_EQ(heard[ended], "ended in frame " + std::to_string(frame + 2)) << all;
    EXPECT_EQ(heard[ended - 1], "update in frame " + std::to_string(frame + 2)) << all;
}

struct FixedStepCase
{
    const char* name;
    double fixedStep;
    // How many fixed steps some frame must have run.
    int somePerFrame;
};

class FixedStepAnimationTest : public testing::TestWithParam<FixedStepCase>
{
};

TEST_P(FixedStepAnimationTest, APhysicsAnimationAdvancesOnceInEachFixedStepDueAndNeverInTheFramePass)
{
    const FixedStepCase& param = GetParam();
    StepWatcher::s_Seen.clear();
    const double spacing = param.fixedStep / 2;
    std::vector<std::pair<double, std::string>> ticks;
    for (int i = 0; i * spacing < 0.6; ++i)
        ticks.emplace_back(i * spacing, "Tick");
    mesaplayer::MesaPlayer player(SmallScreen());
    const std::string level =
        LevelOf(mesaplayer::ScriptEntry("watcher", "StepWatcher", kAssembly) + "," +
                    Clip("clip", "Steps", {{0, 0, 1}, {2, 2, 1}}, "", ticks),
                R"({"name": "Stepper", "components": [)" + AnimationComponent("clip", true) + "," + Behaviour("watcher") + "]}",
                param.fixedStep);
    std::string error;
    ASSERT_TRUE(player.Compile(level, error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step(12);

    const std::vector<Seen>& seen = StepWatcher::s_Seen;
    std::string all;
    for (const Seen& entry : seen)
        all += std::string(1, entry.kind) + " " + Number(entry.time) + " " + Number(entry.x) + "\n";
    // The pose after a step is the fixed time less the time the clip started at: the same offset
    // after every step, and unchanged by the frames (even those that ran no step).
    bool haveOffset = false;
    double offset = 0, lastFixedTime = 0, poseBefore = 0;
    int stepsThisFrame = 0, eventsThisStep = 0;
    std::vector<int> stepsPerFrame;
    std::vector<double> eventTimes;
    char previous = 'L';
    for (const Seen& entry : seen)
    {
        switch (entry.kind)
        {
            case 'F':
                if (previous == 'F' || previous == 'E')
                {
                    // The pose the previous step left.
                    if (haveOffset)
                    {
                        EXPECT_NEAR(lastFixedTime - entry.x, offset, 1e-5) << all;
                    }
                    offset = lastFixedTime - entry.x;
                    haveOffset = true;
                }
                poseBefore = entry.x;
                lastFixedTime = entry.time;
                eventsThisStep = 0;
                ++stepsThisFrame;
                break;
            case 'E':
                EXPECT_TRUE(previous == 'F' || previous == 'E') << "an event outside a fixed step\n" << all;
                EXPECT_EQ(entry.time, lastFixedTime) << all;
                EXPECT_GE(entry.x, poseBefore - 1e-5) << all;
                eventTimes.push_back(entry.x);
                ++eventsThisStep;
                break;
            case 'U':
                break;
            case 'L':
                if (stepsThisFrame > 0 || haveOffset)
                {
                    if (haveOffset)
                    {
                        EXPECT_NEAR(lastFixedTime - entry.x, offset, 1e-5) << all;
                    }
                    offset = lastFixedTime - entry.x;
                    haveOffset = true;
                }
                stepsPerFrame.push_back(stepsThisFrame);
                stepsThisFrame = 0;
                break;
        }
        previous = entry.kind;
    }
    ASSERT_GE(stepsPerFrame.size(), 12u) << all;
    EXPECT_NE(std::find(stepsPerFrame.begin(), stepsPerFrame.end(), param.somePerFrame), stepsPerFrame.end()) << all;
    // Every event once, in order: the steps together crossed each half step exactly once.
    ASSERT_FALSE(eventTimes.empty()) << all;
    EXPECT_EQ(eventTimes.front(), 0.0) << all;
    for (size_t i = 1; i < eventTimes.size(); ++i)
        EXPECT_NEAR(eventTimes[i] - eventTimes[i - 1], spacing, 1e-6) << all;
    EXPECT_GE(eventTimes.back() + spacing, seen.back().x - 1e-5) << "no event was left behind\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Steps, FixedStepAnimationTest,
                         testing::Values(FixedStepCase{"FourStepsInEachFrame", 1.0 / 128, 4},
                                         FixedStepCase{"SomeFramesWithoutAStep", 3.0 / 64, 0}),
                         [](const testing::TestParamInfo<FixedStepCase>& info) { return std::string(info.param.name); });

const char* const kFlatShader = R"(Shader "Test/Flat" {
    Properties { _Color ("Color", Color) = (1,1,1,1) }
    SubShader { Pass { Cull Off Lighting Off Color [_Color] } }
})";

// A unit quad over a black clear seen by an orthographic camera of size 2 (16 pixels a unit, world
// x is pixel 32 + 16 x); its clip moves it from x = -1 to 1 and turns its material from blue to red
// over one second: at clip time t it is centred at -1 + 2t in colour (t, 0, 1 - t).
std::string SlideLevel(const std::string& shaderFile)
{
    const std::string colour = R"(, "m_FloatCurves": [
        {"curve": )" + FloatKeys({{0, 0, 1}, {1, 1, 1}}) + R"(, "attribute": "_Color.r", "path": "", "classID": 21},
        {"curve": )" + FloatKeys({{0, 1, -1}, {1, 0, -1}}) + R"(, "attribute": "_Color.b", "path": "", "classID": 21}])";
    return LevelOf(
        mesaplayer::ScriptEntry("watcher", "PoseWatcher", kAssembly) + R"(,
      {"class": "Shader", "id": "flat", "fields": {"m_Name": "Test/Flat", "m_Script": {"textFile": ")" +
            shaderFile + R"("}}},
      {"class": "Material", "id": "tint", "fields": {"m_Name": "Tint", "m_Shader": {"ref": "flat"},
       "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": [0, 0, 1, 1]}]}}},
      {"class": "Mesh", "id": "quad", "fields": {"m_Name": "Quad",
       "m_SubMeshes": [{"firstByte": 0, "indexCount": 6, "topology": 0, "firstVertex": 0, "vertexCount": 4,
                        "localAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}],
       "m_IndexBuffer": {"uint16": [0, 1, 2, 0, 2, 3]},
       "m_VertexData": {"m_CurrentChannels": 1, "m_VertexCount": 4,
                        "m_DataSize": {"float32": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0]}},
       "m_LocalAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}},)" +
            Clip("clip", "Slide", {{0, -1, 2}, {1, 1, 2}}, colour, {}),
        R"({"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1],
                                       "orthographic": true, "orthographic size": 2}}]},
      {"name": "Slider", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [-1, 0, 0]}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "tint"}]}},)" +
            AnimationComponent("clip", false) + "," + Behaviour("watcher") + "]}");
}

// The frame against the pose and colour at clip time t, a whole number of 32nds of a second so that
// the quad's edges fall between pixels: 16 columns from 8 + 32 t and rows 24 to 39 from the top in
// its colour (within one step of each 8-bit channel), black elsewhere.
void ExpectSlideAt(const mesaplayer::Frame& frame, double t)
{
    const double left = 32 + 16 * (-1 + 2 * t - 0.5);
    const int red = static_cast<int>(std::lround(255 * t)), blue = static_cast<int>(std::lround(255 * (1 - t)));
    int wrong = 0, inside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const mesaplayer::Pixel pixel = frame.At(x, y);
            const bool rows = y >= 24 && y < 40;
            const double centre = x + 0.5;
            const bool quad = rows && centre > left && centre < left + 16;
            const bool tinted = std::abs(pixel.r - red) <= 1 && pixel.g == 0 && std::abs(pixel.b - blue) <= 1;
            const bool black = pixel.r == 0 && pixel.g == 0 && pixel.b == 0;
            inside += quad ? 1 : 0;
            if (quad ? !tinted : !black)
                if (++wrong <= 6)
                    ADD_FAILURE() << "at clip time " << t << " pixel (" << x << ", " << y << ") is " << pixel.r << ","
                                  << pixel.g << "," << pixel.b << "; the quad starts at " << left << " in colour "
                                  << red << ",0," << blue;
        }
    EXPECT_EQ(wrong, 0) << "at clip time " << t;
    EXPECT_EQ(inside, 16 * 16) << "at clip time " << t;
}

TEST(AnimationFrameTest, AClipMovingAndColouringAQuadShowsItsPoseAtEachFramesTime)
{
    PoseWatcher::s_StateTimes.clear();
    mesaplayer::MesaPlayer player(SmallScreen());
    const std::string shader = player.File("Flat.shader");
    ASSERT_TRUE(WriteText(shader, kFlatShader));
    std::string error;
    ASSERT_TRUE(player.Compile(SlideLevel(shader), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    // The clip started with the level: after each frame its state stands at that frame's game time,
    // one frame's time further each frame.
    for (double expected : {10.0 / 32, 18.0 / 32, 26.0 / 32})
    {
        player.Step(8);
        ASSERT_FALSE(PoseWatcher::s_StateTimes.empty());
        EXPECT_EQ(PoseWatcher::s_StateTimes.back(), expected);
        ExpectSlideAt(player.LastFrame(), PoseWatcher::s_StateTimes.back());
    }
    for (size_t i = 0; i < PoseWatcher::s_StateTimes.size(); ++i)
        EXPECT_EQ(PoseWatcher::s_StateTimes[i], i * kFrameTime) << "frame " << i;
}
}  // namespace
}  // namespace animationframetests
