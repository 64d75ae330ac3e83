/*
 * Turns a humanoid clip's sampled curves into a pose measured from the clip's motion, together
 * with the frame's delta, the matched target and the previous feet. EvaluateMuscleClip drives the
 * work: PrepareFrame derives the motion at both ends of the clip and the loop correction, and
 * MuscleClipFrame carries them to the helpers. The motion comes from motion curves where the clip
 * has them, otherwise from the root reduced by ProcessRootMotionX; what that reduction drops stays
 * in the pose. Everything is computed in the clip's own space, and mirroring comes last.
 */
#include "Runtime/Animator/Stridon/MuscleClip.h"

#include <cmath>

#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ClipRootMotion.h"
#include "Runtime/Animator/Stridon/HumanNames.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"

namespace stridon
{
namespace
{
constexpr float kOffsetToRadians = 0.017453292f;
// Just under a quarter turn, where tan is about a million but still finite and positive, so an
// offset of 180 degrees gives almost exactly a half turn.
constexpr float kOffsetHalfLimit = 1.5707954f;

// The value of humanoid position k from a value source, the rest pose's without a curve.
template <class Read>
void FillPose(const ClipMuscleConstant& clip, Read read, HumanPose& pose)
{
    // Index -1 marks a value without a curve. The fallbacks, 0 everywhere and 1 for a quaternion's
    // w, then add up to an identity transform.
    auto v = [&clip, &read](int k, float fallback) {
        const int32_t curve = clip.m_IndexArray[static_cast<size_t>(k)];
        return curve == -1 ? fallback : read(static_cast<uint32_t>(curve), fallback);
    };
    // Seven values in a row, translation then rotation, so goal 1 starts 7 after goal 0. The
    // rotation is normalised because its components are read one by one; the scale is not touched
    // here.
    auto transform = [&v](int first, xform& x) {
        x.t = {v(first, 0), v(first + 1, 0), v(first + 2, 0), 0};
        x.q = QuatNormalize(float4{v(first + 3, 0), v(first + 4, 0), v(first + 5, 0), v(first + 6, 1)});
    };
    transform(kRootValueStart, pose.m_RootX);
    pose.m_RootX.s = {1, 1, 1, 1};
    for (int g = 0; g < kHumanGoalCount; ++g)
        transform(kGoalValueStart + 7 * g, pose.m_GoalArray[static_cast<size_t>(g)].m_X);
    for (int m = 0; m < kHumanMuscleCount; ++m)
        pose.m_DoFArray[static_cast<size_t>(m)] = v(kMuscleValueStart + m, 0);
    for (int f = 0; f < 20; ++f)
    {
        pose.m_LeftHandPose.m_DoFArray[static_cast<size_t>(f)] = v(kLeftFingerValueStart + f, 0);
        pose.m_RightHandPose.m_DoFArray[static_cast<size_t>(f)] = v(kRightFingerValueStart + f, 0);
    }
}

// Without x and z only the turn about the vertical is left, so pitch and roll remain in the pose.
float4 TwistAboutY(const float4& q) { return QuatNormalize(float4{0, q.y, 0, q.w}); }

float4 OffsetRotation(float degrees)
{
    const float a = degrees * kOffsetToRadians;
    // h is half the angle, since normalising (0, tan h, 0, 1) gives (0, sin h, 0, cos h): 90
    // degrees has h = 0.785, tan 1 and y = w = 0.707. Adding and subtracting half pi rounds off
    // the lowest bits; it is done on the absolute value so that both signs round alike.
    float h = std::copysign((std::fabs(a) * 0.5f + 1.5707964f) - 1.5707964f, a);
    h = h < -kOffsetHalfLimit ? -kOffsetHalfLimit : (h > kOffsetHalfLimit ? kOffsetHalfLimit : h);
    return QuatNormalize(float4{0, std::tan(h), 0, 1});
}

float Lowest(float a, float b, float c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

// A root made into motion by the clip's settings: its heading, height (from the feet when asked),
// the kept parts of the start taken away (h0 the start height to take), level and orientation
// offset added, and the loop-blended parts from the processed start.
xform ProcessRootMotionX(const ClipMuscleConstant& clip, const xform& root, const xform& leftFoot,
                         const xform& rightFoot, float startHeight, const xform* processedStart)
{
    xform x = root;
    x.q = TwistAboutY(root.q);
    if (clip.m_KeepOriginalOrientation)
        x.q = QuatNormalize(QuatMul(QuatConj(TwistAboutY(clip.m_StartX.q)), x.q));
    // The feet must be in the same space as the root, not relative to it, because the heights are
    // compared directly.
    if (clip.m_HeightFromFeet)
        x.t.y = Lowest(root.t.y, leftFoot.t.y, rightFoot.t.y);
    if (clip.m_KeepOriginalPositionY)
        x.t.y -= startHeight;
    if (clip.m_KeepOriginalPositionXZ)
    {
        x.t.x -= clip.m_StartX.t.x;
        x.t.z -= clip.m_StartX.t.z;
    }
    // Added after the start is taken away, so they are not cancelled with it, and before the loop
    // blend, whose processed start already contains them.
    x.t.y += clip.m_Level;
    x.q = QuatNormalize(QuatMul(x.q, OffsetRotation(clip.m_OrientationOffsetY)));
    // A part pinned to the processed start does not travel; its movement shows in the pose
    // instead. The pointer is null only while the processed start itself is being made.
    if (processedStart != nullptr)
    {
        if (clip.m_LoopBlendOrientation)
            x.q = processedStart->q;
        if (clip.m_LoopBlendPositionY)
            x.t.y = processedStart->t.y;
        if (clip.m_LoopBlendPositionXZ)
        {
            x.t.x = processedStart->t.x;
            x.t.z = processedStart->t.z;
        }
    }
    return x;
}

// Multiplies from left to right: Compose({a, b, c}) is a ∘ b ∘ c, and an empty list gives the
// identity.
xform Compose(std::initializer_list<xform> parts)
{
    xform result;
    for (const xform& part : parts)
        result = XformMul(result, part);
    return result;
}

// Everything one evaluation derives from the clip before it writes the motion and the pose.
struct MuscleClipFrame
{
    // References to the caller's objects, so a frame must not outlive the evaluation that made it.
    // It is initialised by position, so the member order matters.
    const ClipMuscleConstant& clip;
    const ClipInput& input;
    ClipMemory& memory;
    bool motionCurves;
    bool loopBlend;
    xform start, end;  // the motion at the clip's start and end
    xform processedStart;
    xform loopCorrection;  // L
};

float StartHeight(const ClipMuscleConstant& clip)
{
    if (!clip.m_HeightFromFeet)
        return clip.m_StartX.t.y;
    // The foot transforms are relative to the root and need it multiplied in before heights can be
    // compared: a root at 1 with unrotated feet at -0.95 and -0.9 gives 0.05.
    const xform left = XformMul(clip.m_StartX, clip.m_LeftFootStartX);
    const xform right = XformMul(clip.m_StartX, clip.m_RightFootStartX);
    return Lowest(clip.m_StartX.t.y, left.t.y, right.t.y);
}

void PrepareFrame(MuscleClipFrame& frame)
{
    const ClipMuscleConstant& clip = frame.clip;
    const xform& startX = clip.m_StartX;
    const float startHeight = StartHeight(clip);
    frame.processedStart = ProcessRootMotionX(clip, startX, XformMul(startX, clip.m_LeftFootStartX),
                                              XformMul(startX, clip.m_RightFootStartX), startHeight, nullptr);
    if (frame.motionCurves)
    {
        frame.start = clip.m_MotionStartX;
        frame.end = clip.m_MotionStopX;
    }
    else
    {
        // The root and feet at the end: the start taken back through the delta pose.
        const xform& delta = clip.m_DeltaPose.m_RootX;
        // The delta leads from the end to the start, so its inverse leads from the start to the
        // end: without rotation, a start at z = 0 and a delta of z = -2 put the end at z = 2.
        const xform endRoot = XformMul(startX, XformInverse(delta));
        const xform left = Compose({endRoot, clip.m_LeftFootStartX, XformInverse(clip.m_DeltaPose.m_GoalArray[0].m_X)});
        const xform right = Compose({endRoot, clip.m_RightFootStartX, XformInverse(clip.m_DeltaPose.m_GoalArray[1].m_X)});
        frame.start = frame.processedStart;
        frame.end = ProcessRootMotionX(clip, endRoot, left, right, startHeight, &frame.processedStart);
    }
    frame.loopCorrection = xform();
    // Closes the loop. At the clip's end, inverse(end) ∘ endRoot ∘ L reduces to inverse(start) ∘
    // startX, which is the root relative to the motion at the start, so the last frame meets the
    // first. The cancelling depends on this order of factors.
    if (frame.loopBlend)
        frame.loopCorrection = Compose({clip.m_DeltaPose.m_RootX, XformInverse(startX), frame.end,
                                        XformInverse(frame.start), startX});
}

// The motion at a clip time.
xform MotionAt(const MuscleClipFrame& frame, float clipTime)
{
    if (frame.motionCurves)
        return SampleMotionX(frame.clip, frame.memory, clipTime);
    const xform root = SampleRootX(frame.clip, frame.memory, clipTime);
    return ProcessRootMotionX(frame.clip, root, XformMul(root, SampleGoalX(frame.clip, frame.memory, 0, clipTime)),
                              XformMul(root, SampleGoalX(frame.clip, frame.memory, 1, clipTime)),
                              frame.clip.m_StartX.t.y, &frame.processedStart);
}

xform DeltaGoalWeight(const MuscleClipFrame& frame, int goal, float position)
{
    // The identity without a loop blend lets callers compose the result unconditionally.
    return frame.loopBlend ? XformWeight(frame.clip.m_DeltaPose.m_GoalArray[static_cast<size_t>(goal)].m_X, position)
                           : xform();
}

int32_t WholeCycles(const MuscleClipFrame& frame, float normalizedTime)
{
    // Truncates towards zero: a time of 1.75 with offsets 0.5 and 0 gives 2, and a sum of -0.5
    // gives 0.
    return static_cast<int32_t>(std::trunc(normalizedTime + frame.clip.m_CycleOffset + frame.input.cycleOffset));
}

xform TargetOf(const MuscleClipFrame& frame, const xform& inverseNow, bool mirrored)
{
    const ClipMuscleConstant& clip = frame.clip;
    const int32_t target = frame.input.targetIndex;
    // Target 0 is the motion, 1 the root, 2 and up the goals. Mirroring swaps the sides, so
    // flipping the lowest bit picks the partner: target 2 reads goal 1 instead of 0, and
    // EvaluateMuscleClip mirrors the transform afterwards.
    int goal = target - 2;
    if (mirrored && goal >= 0)
        goal ^= 1;
    if (frame.input.targetTime == 1.0f)
    {
        if (target == 0)
            return XformMul(inverseNow, frame.end);
        const xform endRoot = Compose({inverseNow, clip.m_StartX, XformInverse(clip.m_DeltaPose.m_RootX)});
        return target == 1 ? endRoot : XformMul(endRoot, SampleGoalX(clip, frame.memory, goal, clip.m_StopTime));
    }
    const float position = ClipPosition(clip, frame.input, frame.input.targetTime);
    const float time = ClipTimeAt(clip, position);
    const xform motion = MotionAt(frame, time);
    xform cycles;
    if (frame.loopBlend)
    {
        // Example for a straight clip of 2 units a cycle, no offsets, time 0.75 and target time
        // 1.25: k = 1, the motion is 1.5 now and 0.5 at the target, so the target lies 0.5 - 1.5 +
        // 2 = 1 ahead. A k of zero or less adds no cycle.
        const int32_t k = WholeCycles(frame, frame.input.targetTime) - WholeCycles(frame, frame.input.time);
        const xform cycle = XformMul(XformInverse(frame.start), frame.end);
        for (int32_t i = 0; i < k; ++i)
            cycles = XformMul(cycles, cycle);
    }
    const xform ahead = Compose({inverseNow, motion, cycles});
    if (target == 0)
        return ahead;
    // inverse(motion) ∘ root is the root relative to the motion at the target time. It gets the
    // same loop correction as the pose, so that the target agrees with the pose reached then.
    const xform root = Compose({ahead, XformInverse(motion), SampleRootX(clip, frame.memory, time),
                                XformWeight(frame.loopCorrection, position)});
    if (target == 1)
        return root;
    return Compose({root, SampleGoalX(clip, frame.memory, goal, time), DeltaGoalWeight(frame, goal, position)});
}

xform DeltaOf(const MuscleClipFrame& frame, float now, float previous, const xform& motionNow,
              const xform& motionBefore)
{
    const ClipMuscleConstant& clip = frame.clip;
    const bool changed = clip.m_LoopTime ? now != previous : frame.input.time != frame.input.previousTime;
    if (!changed)
        return xform();
    const xform inverseBefore = XformInverse(motionBefore);
    // A jump of more than half a cycle counts as a wrap, and the delta goes through the clip's
    // ends. With 2 units a cycle, position 0.9 to 0.1 moves (2 - 1.8) + (0.2 - 0) = 0.4; 0.1 to
    // 0.9 is a backward wrap and moves -0.4.
    if (clip.m_LoopTime && std::fabs(now - previous) > 0.5f)
    {
        if (now < previous)
            return Compose({inverseBefore, frame.end, XformInverse(frame.start), motionNow});
        return Compose({inverseBefore, frame.start, XformInverse(frame.end), motionNow});
    }
    return XformMul(inverseBefore, motionNow);
}
}  // namespace

xform MirrorXform(const xform& x)
{
    // A reflection in the plane x = 0; the scale is kept, and a second call restores the input.
    xform result = x;
    result.t.x = -x.t.x;
    result.q.y = -x.q.y;
    result.q.z = -x.q.z;
    return result;
}

void HumanPoseFromValues(const ClipMuscleConstant& clip, const float* values, HumanPose& pose)
{
    // Indexes directly, so `values` needs an entry for each curve index in m_IndexArray.
    FillPose(clip, [values](uint32_t curve, float) { return values[curve]; }, pose);
}

void HumanPoseFromValueDeltaStarts(const ClipMuscleConstant& clip, HumanPose& pose)
{
    FillPose(clip,
             [&clip](uint32_t curve, float fallback) {
                 // A curve beyond the end of m_ValueArrayDelta is treated like a value without a
                 // curve.
                 return curve < clip.m_ValueArrayDelta.size() ? clip.m_ValueArrayDelta[curve].m_Start : fallback;
             },
             pose);
}

void EvaluateMuscleClip(const ClipMuscleConstant& clip, const ClipInput& input, const float* values,
                        MotionOutput& motion, HumanPose& pose, ClipMemory& memory)
{
    MuscleClipFrame frame{clip, input, memory, ClipHasMotionCurves(clip), clip.m_LoopTime && clip.m_LoopBlend, {}, {}, {},
                          {}};
    PrepareFrame(frame);
    const float now = ClipPosition(clip, input, input.time);
    const float previous = ClipPosition(clip, input, input.previousTime);

    HumanPoseFromValues(clip, values, pose);
    // Copied before the loop blend changes the pose: the final root is built from this copy and
    // loopCorrection, not from the blended m_RootX.
    const xform root = pose.m_RootX;
    xform motionNow, motionBefore;
    if (frame.motionCurves)
    {
        motionNow = SampleMotionX(clip, memory, ClipTimeAt(clip, now));
        // Must be read before m_MotionX is overwritten with motionNow below.
        motionBefore = motion.m_MotionX;
    }
    else
    {
        const float height = clip.m_StartX.t.y;
        motionNow = ProcessRootMotionX(clip, root, XformMul(root, pose.m_GoalArray[0].m_X),
                                       XformMul(root, pose.m_GoalArray[1].m_X), height, &frame.processedStart);
        motionBefore = ProcessRootMotionX(clip, motion.m_PrevRootX, XformMul(motion.m_PrevRootX, motion.m_PrevLeftFootX),
                                          XformMul(motion.m_PrevRootX, motion.m_PrevRightFootX), height,
                                          &frame.processedStart);
    }

    if (frame.loopBlend)
    {
        HumanPose scaled;
        HumanPoseScale(scaled, clip.m_DeltaPose, now);
        HumanPoseAdd(pose, pose, scaled);
    }
    const xform inverseBefore = XformInverse(motionBefore);
    // The previous feet come in relative to the root and go out relative to the previous motion,
    // as the pose's goals do through `base`. They must therefore be filled anew before each
    // evaluation.
    const xform previousBase = Compose({inverseBefore, motion.m_PrevRootX, XformWeight(frame.loopCorrection, previous)});
    xform leftBefore = Compose({previousBase, motion.m_PrevLeftFootX, DeltaGoalWeight(frame, 0, previous)});
    xform rightBefore = Compose({previousBase, motion.m_PrevRightFootX, DeltaGoalWeight(frame, 1, previous)});

    const bool mirrored = clip.m_Mirror != input.mirror;
    const xform inverseNow = XformInverse(motionNow);
    motion.m_TargetX = TargetOf(frame, inverseNow, mirrored);
    motion.m_DX = DeltaOf(frame, now, previous, motionNow, motionBefore);
    motion.m_MotionX = motionNow;

    const xform base = Compose({inverseNow, root, XformWeight(frame.loopCorrection, now)});
    pose.m_RootX = base;
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = XformMul(base, goal.m_X);

    if (mirrored)
    {
        HumanPoseMirror(pose);
        motion.m_DX = MirrorXform(motion.m_DX);
        motion.m_TargetX = MirrorXform(motion.m_TargetX);
        const float4 halfTurn{0, 1, 0, 0};
        // The sides swap, so both old values are needed before either is replaced. The half turn
        // is multiplied on the right and so acts about the foot's own Y axis.
        xform left = MirrorXform(rightBefore), right = MirrorXform(leftBefore);
        left.q = QuatNormalize(QuatMul(left.q, halfTurn));
        right.q = QuatNormalize(QuatMul(right.q, halfTurn));
        leftBefore = left;
        rightBefore = right;
    }
    motion.m_PrevLeftFootX = leftBefore;
    motion.m_PrevRightFootX = rightBefore;
}
}  // namespace stridon
