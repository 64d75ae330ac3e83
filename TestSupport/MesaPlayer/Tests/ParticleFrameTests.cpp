// A known image of particles drawn through the player loop in fixed-delta mode: two systems loaded
// from the level burst single particles from a point at set times, with constant start speed, size,
// colour and lifetime and no gravity; one draws camera-facing squares, the other quads stretched
// along the velocity. An orthographic camera sees them through flat-colour materials over a blue
// clear (so a quad drawn black shows), and the frame read back is compared pixel for pixel with the
// image worked out by hand. Every edge lies on a pixel boundary, so no pixel is left to rounding.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace particleframetests
{
constexpr const char* kAssembly = "ParticleFrameTestScripts.dll";

// Records each frame's delta time: the particle systems advance by it before LateUpdate runs.
class FrameTimes : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FrameTimes, ZelvoEngine::MonoBehaviour)
public:
    static std::vector<float> s_Deltas;

    void LateUpdate() { s_Deltas.push_back(ZelvoEngine::Time::get_deltaTime()); }
};
std::vector<float> FrameTimes::s_Deltas;
}  // namespace particleframetests

MANAGED_REGISTER(particleframetests::FrameTimes, particleframetests::kAssembly, "", "FrameTimes")
{
    MANAGED_METHOD(LateUpdate);
}

namespace particleframetests
{
namespace
{
constexpr int kSize = 64;
// Orthographic size 2 on a 64-pixel screen: 16 pixels a unit, world (0, 0) at pixel (32, 32).
// Speed 6.25 over a 0.02 s step moves a particle 0.125 units, two pixels.
constexpr int kPixelsPerStep = 2;
// Both systems are 0.25 units (4 pixels) across.
constexpr int kParticleSize = 4;
// Frames stepped after start-up.
constexpr int kFrames = 20;
// A stretched quad is lengthScale 2 times the size long plus velocityScale 0.04 times the speed
// (0.25 units): 12 pixels.
constexpr int kStretchedLength = 2 * kParticleSize + 4;

// The flat-colour shader's text as a JSON string, given inline as the shader's source.
const char* const kFlatShaderJson = R"("Shader \"Test/Flat\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } )"
                                    R"(SubShader { Pass { Cull Off Lighting Off Color [_Color] } } }")";

std::string FlatMaterial(const std::string& id, const std::string& color)
{
    return R"({"class": "Material", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id +
           R"(", "m_Shader": {"ref": "flat"}, "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": )" +
           color + "}]}}}";
}

// One burst of one particle at each of the given times (at most four).
std::string Bursts(const std::vector<float>& times)
{
    std::string text;
    for (size_t i = 0; i < times.size(); ++i)
        text += ", \"cnt" + std::to_string(i) + "\": 1, \"time" + std::to_string(i) + "\": " + std::to_string(times[i]);
    return text + ", \"m_BurstCount\": " + std::to_string(times.size());
}

// A world-space system at position, turned by rotation (a quaternion) so that its +z, the direction
// of its particles with no shape, points where they should go.
std::string ParticleObject(const std::string& name, const std::string& position, const std::string& rotation,
                           float lifetime, const std::vector<float>& burstTimes, const std::string& rendererFields,
                           const std::string& moreModules = std::string())
{
    return R"({"name": ")" + name + R"(", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": )" + position + R"(, "m_LocalRotation": )" + rotation + R"(}},
        {"class": "ParticleSystem", "fields": {"lengthInSec": 5, "looping": false, "playOnAwake": true,
          "moveWithTransform": false, "randomSeed": 7, "speed": 1,
          "InitialModule": {"enabled": true, "startLifetime": {"scalar": )" +
           std::to_string(lifetime) + R"(, "minMaxState": 0},
            "startSpeed": {"scalar": 6.25, "minMaxState": 0}, "startSize": {"scalar": 0.25, "minMaxState": 0},
            "startColor": {"maxColor": {"rgba": 4278190335}, "minColor": {"rgba": 4278190335}, "minMaxState": 0},
            "startRotation": {"scalar": 0, "minMaxState": 0}, "gravityModifier": 0, "maxNumParticles": 100},
          "ShapeModule": {"enabled": false},
          "EmissionModule": {"enabled": true, "m_Type": 0, "rate": {"scalar": 0, "minMaxState": 0})" +
           Bursts(burstTimes) + "}" + moreModules + R"(}},
        {"class": "ParticleSystemRenderer", "fields": {)" + rendererFields + R"(}}]})";
}

// The managers, the flat shader with the given materials, and a main camera (orthographic size 2,
// clearing to blue) with the frame-time recorder, followed by the given game objects.
std::string Level(const std::string& materials, const std::string& gameObjects)
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + ",\n" +
           mesaplayer::ScriptEntry("frameTimes", "FrameTimes", kAssembly) + R"(,
      {"class": "Shader", "id": "flat", "fields": {"m_Name": "Test/Flat", "m_Script": )" + kFlatShaderJson + R"(}},
      {"class": "ScriptMapper", "fields": {"m_Shaders": {"m_ObjectToName": [{"first": {"ref": "flat"}, "second": "Test/Flat"}]}}},
      )" + materials + R"(],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 1, 1],
                                       "orthographic": true, "orthographic size": 2}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "frameTimes"}}}]},
      )" + gameObjects + R"(]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

struct Rgb
{
    int r, g, b;
    // Either this colour or the blue background: a pixel whose centre some but not all of the
    // possible places cover.
    bool either = false;
};

// The update in which a burst at this time fires: the step whose (t0, t1] holds it.
int EmissionUpdate(float burstTime) { return static_cast<int>(burstTime / 0.02f) + 1; }

// By hand, rows from the bottom. A particle sits at its system's origin after the update that emits
// it and moves two pixels in each later one; it dies in the update that takes its remaining lifetime
// below zero.
Rgb Expected(int updates, int x, int y)
{
    auto in = [x, y](int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    // Squares: from world (-1.5, 1) = pixel (8, 48) along +x; a lifetime of 0.37 s outlives 18 more
    // updates, not 19.
    for (float time : {0.01f, 0.11f, 0.21f})
    {
        const int age = updates - EmissionUpdate(time);
        if (age > 18)
            continue;
        const int cx = 8 + kPixelsPerStep * age, cy = 48;
        if (in(cx - kParticleSize / 2, cy - kParticleSize / 2, cx + kParticleSize / 2, cy + kParticleSize / 2))
            return {255, 0, 0};
    }
    // Streaks: from world (1, -1.5) = pixel (48, 8) along +y, the quad from the head back.
    for (float time : {0.01f, 0.15f})
    {
        const int age = updates - EmissionUpdate(time);
        const int cx = 48, head = 8 + kPixelsPerStep * age;
        if (in(cx - kParticleSize / 2, head - kStretchedLength, cx + kParticleSize / 2, head))
            return {0, 255, 0};
    }
    return {0, 0, 255};
}

// Runs the level for kFrames frames after start-up and compares the last frame with expected(updates,
// x, y), counting the expected pixels of each colour. False when no OpenGL ES context can be had.
template <class ExpectedImage>
bool RunAndCompare(const std::string& level, ExpectedImage expected, std::map<int, int>& expectedColours)
{
    mesaplayer::Options options;
    options.width = options.height = kSize;
    mesaplayer::MesaPlayer player(options);
    std::string error;
    EXPECT_TRUE(player.Compile(level, error)) << error;
    FrameTimes::s_Deltas.clear();
    if (!player.Start(error))
        return false;
    player.Step(kFrames);

    // Every frame that advanced time advanced it by one fixed step, and so updated the particles once.
    int updates = 0;
    for (float delta : FrameTimes::s_Deltas)
        if (delta > 0.0f)
        {
            EXPECT_FLOAT_EQ(delta, 0.02f);
            ++updates;
        }
    EXPECT_GE(updates, kFrames);

    const mesaplayer::Frame& frame = player.LastFrame();
    EXPECT_EQ(frame.width, kSize);
    EXPECT_EQ(frame.height, kSize);
    int wrong = 0;
    for (int y = 0; y < kSize && frame.height == kSize; ++y)
        for (int x = 0; x < kSize && frame.width == kSize; ++x)
        {
            const Rgb want = expected(updates, x, y);
            const mesaplayer::Pixel actual = frame.AtFromBottom(x, y);
            ++expectedColours[want.either ? -1 : want.r << 16 | want.g << 8 | want.b];
            const bool background = actual.r == 0 && actual.g == 0 && actual.b == 255;
            if ((actual.r != want.r || actual.g != want.g || actual.b != want.b) && !(want.either && background) &&
                ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << " from the bottom) is " << actual.r << "," << actual.g << ","
                              << actual.b << ", expected " << want.r << "," << want.g << "," << want.b;
        }
    EXPECT_EQ(wrong, 0);
    return true;
}

TEST(ParticleFrameTest, BurstsDrawAsSquaresAndStreaksWhereWorkedOutByHand)
{
    const std::string level =
        Level(FlatMaterial("red", "[1, 0, 0, 1]") + ",\n" + FlatMaterial("green", "[0, 1, 0, 1]"),
              ParticleObject("Squares", "[-1.5, 1, 0]", "[0, 0.70710678, 0, 0.70710678]", 0.37f, {0.01f, 0.11f, 0.21f},
                             R"("m_RenderMode": 0, "m_Materials": [{"ref": "red"}])") +
                  ",\n" +
                  ParticleObject("Streaks", "[1, -1.5, 0]", "[-0.70710678, 0, 0, 0.70710678]", 5.0f, {0.01f, 0.15f},
                                 R"("m_RenderMode": 1, "m_LengthScale": 2, "m_VelocityScale": 0.04,
                                    "m_Materials": [{"ref": "green"}])"));
    std::map<int, int> colours;
    if (!RunAndCompare(level, Expected, colours))
        STOP_WITHOUT_GL() << "no headless OpenGL ES context";
    // Two squares are left (the oldest outlived its lifetime) and two whole streaks.
    EXPECT_EQ(colours[0xFF0000], 2 * kParticleSize * kParticleSize);
    EXPECT_EQ(colours[0x00FF00], 2 * kParticleSize * kStretchedLength);
}

// A particle falling at 6.25 units a second from world (0, 1) = pixel (32, 48) meets the plane at
// y -1.01, which it touches at its radius 0.01 when its centre reaches y -1 (pixel row 16), and comes
// back up at the same speed: its row is its free fall's mirrored about row 16. A stretched quad
// (0.25 by 0.5 units: 4 by 8 pixels) trails from the head away from the velocity, above the head
// while falling and below it once bounced.
Rgb ExpectedBounce(int updates, int x, int y)
{
    for (float time : {0.01f, 0.11f, 0.29f})
    {
        const int age = updates - EmissionUpdate(time);
        const int freeHead = 48 - kPixelsPerStep * age;
        const bool bounced = freeHead < 16;
        const int head = bounced ? 32 - freeHead : freeHead;
        const int low = bounced ? head - 2 * kParticleSize : head, high = bounced ? head : head + 2 * kParticleSize;
        if (x >= 30 && x < 34 && y >= low && y < high)
            return {255, 255, 0};
    }
    return {0, 0, 255};
}

TEST(ParticleFrameTest, ParticlesBounceOffACollisionPlaneWhereWorkedOutByHand)
{
    const std::string level = Level(
        FlatMaterial("yellow", "[1, 1, 0, 1]"),
        R"({"name": "Floor", "components": [{"class": "Transform", "id": "floor", "fields": {"m_LocalPosition": [0, -1.01, 0]}}]},
        )" + ParticleObject("Bouncer", "[0, 1, 0]", "[0.70710678, 0, 0, 0.70710678]", 5.0f, {0.01f, 0.11f, 0.29f},
                            R"("m_RenderMode": 1, "m_LengthScale": 2, "m_VelocityScale": 0,
                               "m_Materials": [{"ref": "yellow"}])",
                            R"(, "CollisionModule": {"enabled": true, "type": 0, "plane0": {"ref": "floor"},
                                  "dampen": 0, "bounce": 1, "energyLossOnCollision": 0, "minKillSpeed": 0,
                                  "particleRadius": 0.01})"));
    std::map<int, int> colours;
    if (!RunAndCompare(level, ExpectedBounce, colours))
        STOP_WITHOUT_GL() << "no headless OpenGL ES context";
    // Two particles have bounced and one still falls, none of them near the plane at that moment.
    EXPECT_EQ(colours[0xFFFF00], 3 * kParticleSize * 2 * kParticleSize);
}

// The legacy emitter at world (-1, 0) = pixel (16, 32) with a zero-size ellipsoid sends its ten
// one-shot particles along +x at 3.125 units a second, a pixel a frame. Each starts at a random point
// of the emitter's path over its first frame and moves on in the same update, so after n updates its
// centre lies between pixels 16 + n and 17 + n; its 4-pixel square surely covers the pixel centres
// within 2 of both ends and may cover those within 2 of either.
Rgb ExpectedLegacy(int updates, int x, int y)
{
    const float centre = x + 0.5f;
    const float nearest = 16.0f + updates, farthest = nearest + 1.0f;
    if (y < 30 || y >= 34 || centre <= nearest - 2.0f || centre >= farthest + 2.0f)
        return {0, 0, 255};
    const bool sure = centre > farthest - 2.0f && centre < nearest + 2.0f;
    return {255, 0, 255, !sure};
}

TEST(ParticleFrameTest, ALegacyOneShotEmitterMovesItsParticlesAtConstantVelocity)
{
    const std::string level = Level(FlatMaterial("magenta", "[1, 0, 1, 1]"), R"({"name": "Legacy", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [-1, 0, 0]}},
        {"class": "EllipsoidParticleEmitter", "fields": {"m_Enabled": true, "m_Emit": true, "m_OneShot": true,
          "minSize": 0.25, "maxSize": 0.25, "minEnergy": 5, "maxEnergy": 5, "minEmission": 10, "maxEmission": 10,
          "worldVelocity": [3.125, 0, 0], "localVelocity": [0, 0, 0], "rndVelocity": [0, 0, 0],
          "emitterVelocityScale": 0, "tangentVelocity": [0, 0, 0], "angularVelocity": 0, "rndAngularVelocity": 0,
          "rndRotation": false, "Simulate in Worldspace?": true, "m_Ellipsoid": [0, 0, 0], "m_MinEmitterRange": 0}},
        {"class": "ParticleAnimator", "fields": {"Does Animate Color?": false, "sizeGrow": 0, "rndForce": [0, 0, 0],
          "force": [0, 0, 0], "damping": 1, "stopSimulation": false, "autodestruct": false,
          "worldRotationAxis": [0, 0, 0], "localRotationAxis": [0, 0, 0]}},
        {"class": "ParticleRenderer", "fields": {"m_MaxParticleSize": 1, "m_Materials": [{"ref": "magenta"}]}}]})");
    std::map<int, int> colours;
    if (!RunAndCompare(level, ExpectedLegacy, colours))
        STOP_WITHOUT_GL() << "no headless OpenGL ES context";
    // Three columns of four rows are covered whatever the random starts.
    EXPECT_EQ(colours[0xFF00FF], 3 * kParticleSize);
}
}  // namespace
}  // namespace particleframetests
