/*
 * Plays clips on an Animation component and compares the resulting pose and state weights with
 * numbers worked out by hand. Most tests attach clips that move the root along x at constant
 * speed, so the root's x tells which time was sampled. UpdateAt sets an absolute time, and the
 * elapsed time is the difference from the previous call. Other tests set times and weights
 * directly and call Sample, which applies the pose without advancing the clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Tests/AnimationTestEnvironment.h"
#include "TestSupport/Log/LogMessageCapture.h"

using namespace animationtests;

namespace playtests
{
// Cubic Hermite between two keys, computed by hand.
float Hermite(float t, float t0, float y0, float m0, float t1, float y1, float m1)
{
    // `u` runs from 0 to 1 between the keys, and the slopes are per second, so they are scaled by
    // `dt`. With t = 0.5 between keys at 0 and 2, u is 0.25; values 1 and 5 with slopes 3 and -1
    // give 0.84375 + 0.84375 + 0.78125 + 0.09375 = 2.5625.
    const float dt = t1 - t0, u = (t - t0) / dt;
    return (2 * u * u * u - 3 * u * u + 1) * y0 + (u * u * u - 2 * u * u + u) * dt * m0 +
           (-2 * u * u * u + 3 * u * u) * y1 + (u * u * u - u * u) * dt * m1;
}

// The list is changed through a reference, so the clip is notified afterwards, before anything
// plays it.
void AddPosition(AnimationClip& clip, const char* path, const AnimationCurveVec3& curve)
{
    Vector3Curve record;
    record.path = path;
    record.curve = curve;
    clip.GetPositionCurves().push_back(record);
    clip.NotifyChanged();
}

// A clip that moves `path` along x from 0 to `distance` over `length` seconds.
AnimationClip& MoveClip(AnimationClip& clip, const char* path, float length, float distance)
{
    AddPosition(clip, path, LinearVectorCurve(0.0f, Vector3f(0, 0, 0), length, Vector3f(distance, 0, 0)));
    return clip;
}

class PlayTest : public AnimationTest
{
public:
    // The empty path means the animated object itself. With length 1 and distance 2, x is twice
    // the clip time.
    AnimationClip& Move(const std::string& name, float length, float distance)
    {
        AnimationClip& clip = NewClip(name);
        MoveClip(clip, "", length, distance);
        Attach(clip);
        return clip;
    }
    float RootX() { return Root().GetLocalPosition().x; }
};
}  // namespace playtests

using namespace playtests;

TEST_F(PlayTest, SampledValuesOnThreeLevelsAreTheHermiteValuesOfTheKeys)
{
    AnimationClip& clip = NewClip("pose");
    AnimationCurveVec3 position;
    AnimationCurveVec3::KeyframeType p0(0.0f, Vector3f(1, 2, 3)), p1(2.0f, Vector3f(5, -2, 0));
    // Keys two seconds apart make the slope scaling count; with a gap of one second a forgotten
    // `dt` would go unnoticed.
    p0.outSlope = Vector3f(3, 0, -1);
    p1.inSlope = Vector3f(-1, 2, 0);
    position.AddKey(p0);
    position.AddKey(p1);
    AddPosition(clip, "", position);

    QuaternionCurve rotation;
    rotation.path = "Arm";
    AnimationCurveQuat::KeyframeType r0(0.0f, Quaternionf(0, 0, 0, 1)), r1(2.0f, Quaternionf(0, 0.7071068f, 0, 0.7071068f));
    rotation.curve.AddKey(r0);
    rotation.curve.AddKey(r1);
    clip.GetRotationCurves().push_back(rotation);

    Vector3Curve scale;
    scale.path = "Arm/Hand";
    AnimationCurveVec3::KeyframeType s0(0.0f, Vector3f(1, 1, 1)), s1(2.0f, Vector3f(2, 3, 4));
    s0.outSlope = Vector3f(0.5f, 0.5f, 0.5f);
    scale.curve.AddKey(s0);
    scale.curve.AddKey(s1);
    clip.GetScaleCurves().push_back(scale);
    clip.NotifyChanged();
    Attach(clip);

    ASSERT_TRUE(Anim().Play("pose", kPlaySameLayer));
    for (float t : {0.5f, 1.25f})
    {
        UpdateAt(t);
        const Vector3f p = Root().GetLocalPosition();
        EXPECT_NEAR(p.x, Hermite(t, 0, 1, 3, 2, 5, -1), 1e-4f) << t;
        EXPECT_NEAR(p.y, Hermite(t, 0, 2, 0, 2, -2, 2), 1e-4f) << t;
        EXPECT_NEAR(p.z, Hermite(t, 0, 3, -1, 2, 0, 0), 1e-4f) << t;
        // The rotation keys have zero slopes: y and w follow the Hermite blend, then normalise.
        const float y = Hermite(t, 0, 0, 0, 2, 0.7071068f, 0), w = Hermite(t, 0, 1, 0, 2, 0.7071068f, 0);
        const float length = std::sqrt(y * y + w * w);
        const Quaternionf q = Find("Arm").GetLocalRotation();
        EXPECT_NEAR(q.y, y / length, 1e-4f) << t;
        EXPECT_NEAR(q.w, w / length, 1e-4f) << t;
        EXPECT_NEAR(Find("Arm/Hand").GetLocalScale().z, Hermite(t, 0, 1, 0.5f, 2, 4, 0), 1e-4f) << t;
    }
}

TEST_F(PlayTest, PlayingAnUnknownNameLogsAndStillReturnsTrue)
{
    Move("walk", 1.0f, 1.0f);
    LogMessageCapture log;
    // True does not mean that something plays; the log and IsPlaying tell the difference.
    EXPECT_TRUE(Anim().Play("run", kPlaySameLayer));
    EXPECT_TRUE(log.Contains("The animation state run could not be played because it couldn't be found!"));
    EXPECT_FALSE(Anim().IsPlaying());
}

TEST_F(PlayTest, ACrossFadeOfAtMostAMillisecondSwitchesAtOnce)
{
    Move("a", 1.0f, 1.0f);
    Move("b", 1.0f, 2.0f);
    Anim().Play("a", kPlaySameLayer);
    UpdateAt(0.25);
    // One millisecond is still within the limit, so the weights are final before any update runs.
    Anim().CrossFade("b", 0.001f, kPlaySameLayer);
    EXPECT_FALSE(Anim().GetState("a")->IsEnabled());
    EXPECT_EQ(Anim().GetState("a")->GetWeight(), 0.0f);
    EXPECT_EQ(Anim().GetState("b")->GetWeight(), 1.0f);

    // A longer fade blends both for a while.
    Anim().CrossFade("a", 0.5f, kPlaySameLayer);
    UpdateAt(0.5);
    // The fade began at 0.25 and lasts 0.5 s, so at 0.5 it is half done. It ends at 0.75, before
    // the update at 0.8.
    EXPECT_NEAR(Anim().GetState("a")->GetWeight(), 0.5f, 1e-4f);
    EXPECT_TRUE(Anim().GetState("b")->IsEnabled());
    UpdateAt(0.8);
    EXPECT_FALSE(Anim().GetState("b")->IsEnabled()) << "faded out and stopped";
}

TEST_F(PlayTest, AQueuedPlayStartsWhenItsLayerIsFreeAndNeverBehindALoop)
{
    Move("first", 1.0f, 1.0f);
    Move("second", 1.0f, 5.0f);
    Anim().Play("second", kPlayQueuedBehind);
    // Even with nothing playing, the call just queues; the start waits for an update.
    EXPECT_FALSE(Anim().IsPlaying("second"));
    UpdateAt(0.1);
    EXPECT_TRUE(Anim().IsPlaying("second")) << "nothing enabled: starts at the next update";

    Anim().Stop();
    Anim().GetState("first")->SetWrapMode(kWrapLoop);
    Anim().Play("first", kPlaySameLayer);
    Anim().Play("second", kPlayQueuedBehind);
    // Runs to 4.95 s, several lengths of the one-second loop, so a queue that waited for one pass
    // only would have started by now.
    for (double t = 0.2; t < 5.0; t += 0.25)
        UpdateAt(t);
    EXPECT_FALSE(Anim().IsPlaying("second")) << "a looping state never ends";
}

TEST_F(PlayTest, StopEmptiesTheQueueAndKeepsUnstartedClonesDisabled)
{
    Move("first", 1.0f, 1.0f);
    Move("second", 1.0f, 5.0f);
    Anim().Play("first", kPlaySameLayer);
    Anim().Play("second", kPlayQueuedBehind);
    // Queuing behind a playing state adds a clone at once: two attached clips and the clone make
    // 3.
    ASSERT_EQ(Anim().GetStateCount(), 3);
    Anim().Stop();
    EXPECT_EQ(Anim().GetStateCount(), 3);
    AnimationState* clone = Anim().GetStateAtIndex(2);
    EXPECT_EQ(clone->GetName(), "second - Queued Clone");
    EXPECT_FALSE(clone->IsEnabled());
    UpdateAt(2.0);
    EXPECT_FALSE(Anim().IsPlaying()) << "the queue is gone";
}

TEST_F(PlayTest, WrapModesFoldTheTime)
{
    Move("walk", 1.0f, 1.0f);
    AnimationState& state = *Anim().GetState("walk");
    // A playback mode, the unfolded time and the time expected on a clip of one second.
    struct Case
    {
        int mode;
        float time;
        float wrapped;
    };
    // Loop maps the end itself, 1, to 0. Ping-pong runs back on odd passes, so 1.25 becomes 0.75
    // and 2.25 becomes 0.25. The default mode leaves 1.5 as it is.
    for (const Case& c : {Case{kWrapLoop, 1.0f, 0.0f}, Case{kWrapLoop, 2.25f, 0.25f}, Case{kWrapPingPong, 1.25f, 0.75f},
                          Case{kWrapPingPong, 2.25f, 0.25f}, Case{kWrapHoldEnd, 3.0f, 1.0f},
                          Case{kWrapOnce, -1.0f, 0.0f}, Case{kWrapDefault, 1.5f, 1.5f}, Case{kWrapLoop, 0.5f, 0.5f}})
    {
        state.SetWrapMode(c.mode);
        EXPECT_FLOAT_EQ(state.WrapTime(c.time), c.wrapped) << c.mode << " " << c.time;
    }
}

TEST_F(PlayTest, AOnceStateStopsWithOneEndSampleAtTheClampedEnd)
{
    Move("walk", 1.0f, 2.0f);
    Anim().GetState("walk")->SetWrapMode(kWrapOnce);
    Anim().Play("walk", kPlaySameLayer);
    UpdateAt(0.5);
    EXPECT_NEAR(RootX(), 1.0f, 1e-5f);
    UpdateAt(1.2);
    EXPECT_FALSE(Anim().IsPlaying());
    // The update jumps from 0.5 to 1.2, past the end, and the sample is taken at 1, not at 1.2.
    EXPECT_NEAR(RootX(), 2.0f, 1e-5f) << "the last pose stays";
    // Moves the root by hand so that any further sample would be seen, as it would overwrite the
    // 9.
    Root().SetLocalPosition(Vector3f(9, 0, 0));
    UpdateAt(1.5);
    EXPECT_EQ(RootX(), 9.0f) << "no more samples";

    // Played again after it ended, it starts from the start.
    Anim().Play("walk", kPlaySameLayer);
    UpdateAt(1.75);
    // Restarted at 1.5, so at 1.75 the clip is at 0.25 and x is 2 * 0.25.
    EXPECT_NEAR(RootX(), 0.5f, 1e-5f);
}

TEST_F(PlayTest, LayersAndWeightsShareTheBlend)
{
    Move("low", 1.0f, 4.0f);
    Move("top", 1.0f, 8.0f);
    AnimationState& low = *Anim().GetState("low");
    AnimationState& top = *Anim().GetState("top");
    top.SetLayer(1);
    for (AnimationState* state : {&low, &top})
        state->SetEnabled(true);
    low.SetWeight(1.0f);
    top.SetWeight(0.5f);
    Anim().Sample();  // both at time 0
    low.SetTime(0.5f);
    top.SetTime(0.5f);
    Anim().Sample();
    // At 0.5 the lower clip gives x = 2 and the top one x = 4. The top takes half, leaving half
    // for the layer below: 1 + 2 = 3.
    EXPECT_NEAR(RootX(), 0.5f * 2.0f + 0.5f * 4.0f, 1e-4f) << "the top layer takes 0.5, the lower one the rest";

    top.SetWeight(1.0f);
    Anim().Sample();
    EXPECT_NEAR(RootX(), 4.0f, 1e-4f) << "a full top layer hides the lower one";

    top.SetLayer(0);
    Anim().Sample();
    EXPECT_NEAR(RootX(), 3.0f, 1e-4f) << "two states of weight 1 on one layer blend at 0.5";

    low.SetEnabled(false);
    top.SetWeight(0.3f);
    Anim().Sample();
    // Nothing else fills the remaining 0.7, so the weight is normalised and x is the full 4, not
    // 1.2.
    EXPECT_NEAR(RootX(), 4.0f, 1e-4f) << "one state alone is applied with full weight";
}
