/*
 * Turns a clip's value curves into transforms and, for a generic avatar, into the motion of one
 * frame. A normalized time becomes a position in the clip, the position a clip time, and the
 * curves sampled there pass through the clip's root-motion settings before the frame's delta is
 * taken. TransferRootMotionToBone reads the start, stop and current motion that
 * ComputeGenericRootMotion leaves in the MotionOutput, so it has to run after it. The samplers
 * share one ClipMemory whose key stream is read forward, which is why the previous time is sampled
 * before the current one.
 */
#include "Runtime/Animator/Stridon/ClipRootMotion.h"

#include <cmath>

#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/ClipEvaluation.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/EvaluationWorkspace.h"
#include "Runtime/Animator/Stridon/HumanNames.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Animator/Stridon/ValueArray.h"

namespace stridon
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
// Just under half of pi, so that std::tan in RotationAboutY stays finite and keeps the angle's
// sign.
constexpr float kHalfAngleLimit = 1.5707954f;
// Longer chains from the root to a root-motion bone are left as they are.
constexpr uint32_t kLongestChain = 64;

// Seven values from `first` on: t.x, t.y, t.z, then q.x, q.y, q.z, q.w.
xform SampleXform(const ClipMuscleConstant& clip, ClipMemory& memory, int first, float clipTime)
{
    // Starts as the identity, so a clip with only some of the seven curves still gives a rotation:
    // with q.y alone at 1 it is (0, 1, 0, 1) before normalizing, a quarter turn about y.
    float values[7] = {0, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k < 7; ++k)
    {
        const int32_t curve = clip.m_IndexArray[static_cast<size_t>(first + k)];
        if (curve != -1)
            values[k] = EvaluateClipCurve(*clip.m_Clip, clipTime, memory, static_cast<uint32_t>(curve));
    }
    xform x;
    x.t = {values[0], values[1], values[2], 0};
    // The four components come from separate curves, so their length need not be one between keys.
    x.q = QuatNormalize(float4{values[3], values[4], values[5], values[6]});
    return x;
}


// Puts the tangent of the half angle beside a w of 1 and lets normalizing do the rest: 90 degrees
// gives a half angle of 0.785, a tangent of 1 and (0, 0.707, 0, 0.707). Angles past 180 degrees
// either way are held there and do not wrap, so 270 gives 180.
float4 RotationAboutY(float degrees)
{
    float half = degrees * kDegreesToRadians * 0.5f;
    half = half < -kHalfAngleLimit ? -kHalfAngleLimit : (half > kHalfAngleLimit ? kHalfAngleLimit : half);
    return QuatNormalize(float4{0, std::tan(half), 0, 1});
}

// A motion sample with the clip's settings applied: heading only, the kept parts of the
// start taken away, level and orientation offset added, the loop-blended parts from the
// processed start.
xform ProcessMotion(const ClipMuscleConstant& clip, const xform& sample, const xform& start, const xform* processedStart)
{
    xform x;
    x.t = sample.t;
    x.q = HeadingOf(sample.q);
    // Height, ground position and heading each have their own flag, so one can be measured from
    // the start while another stays in the clip's space: with a start height of 0.9, a sample at
    // 1.1 becomes 0.2.
    if (clip.m_KeepOriginalPositionY)
        x.t.y -= start.t.y;
    if (clip.m_KeepOriginalPositionXZ)
    {
        x.t.x -= start.t.x;
        x.t.z -= start.t.z;
    }
    if (clip.m_KeepOriginalOrientation)
        x.q = QuatNormalize(QuatMul(QuatConj(HeadingOf(start.q)), x.q));
    // Added after the subtraction, so with m_KeepOriginalPositionY set the start itself lands
    // exactly on m_Level.
    x.t.y += clip.m_Level;
    x.q = QuatNormalize(QuatMul(RotationAboutY(clip.m_OrientationOffsetY), x.q));
    // Comes last because processedStart already carries the level and the orientation offset.
    // Samples then agree with the start in the blended parts, which therefore add nothing to the
    // frame's delta. Null when the start itself is processed, as it has nothing to copy from.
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

// The path from the bone up to (not including) node 0, parents first.
uint32_t ChainOf(const Skeleton& skeleton, int32_t bone, int32_t* path, uint32_t capacity)
{
    uint32_t length = 0;
    // Climbs from the bone, so nodes are gathered child first and reversed below: bone 5 under 3
    // under 0 is collected as 5, 3 and returned as 3, 5. A length equal to the capacity can mean a
    // path cut short.
    for (int32_t node = bone; node > 0 && length < capacity; node = skeleton.NodeAt(static_cast<uint32_t>(node)).m_ParentId)
        path[length++] = node;
    for (uint32_t i = 0; i < length / 2; ++i)
    {
        const int32_t swap = path[i];
        path[i] = path[length - 1 - i];
        path[length - 1 - i] = swap;
    }
    return length;
}

// Each avatar node has three consecutive slots, for position, rotation and scale, so node 2 uses
// entries 6 to 8. Null for a node outside the bindings.
const int32_t* SlotsOf(const EvaluationWorkspace& bindings, int32_t avatarNode)
{
    if (avatarNode < 0 || static_cast<uint32_t>(avatarNode) >= bindings.m_SkeletonNodeCount)
        return nullptr;
    return bindings.m_SkeletonSlots + avatarNode * 3;
}

// Begins with the avatar's reference pose and replaces the components bound to a value, so an
// unbound scale keeps the pose's. A node of -1 casts to a huge unsigned index, fails both range
// tests and yields the default transform.
xform ReadBoneValues(const EvaluationWorkspace& bindings, const ValueArray& values, int32_t avatarNode)
{
    const AvatarConstant& avatar = *bindings.m_Avatar;
    const SkeletonPose* reference = avatar.m_AvatarSkeletonPose.Get();
    xform x = reference != nullptr && static_cast<uint32_t>(avatarNode) < reference->m_X.size()
                  ? reference->m_X[static_cast<uint32_t>(avatarNode)]
                  : xform();
    if (const int32_t* slots = SlotsOf(bindings, avatarNode))
    {
        if (slots[0] >= 0 && static_cast<uint32_t>(slots[0]) < values.m_PositionValues.size())
            x.t = values.m_PositionValues[static_cast<uint32_t>(slots[0])];
        if (slots[1] >= 0 && static_cast<uint32_t>(slots[1]) < values.m_QuaternionValues.size())
            x.q = values.m_QuaternionValues[static_cast<uint32_t>(slots[1])];
        if (slots[2] >= 0 && static_cast<uint32_t>(slots[2]) < values.m_ScaleValues.size())
            x.s = values.m_ScaleValues[static_cast<uint32_t>(slots[2])];
    }
    return x;
}

// The counterpart of ReadBoneValues, except that a component without a slot is dropped.
void WriteBoneValues(const EvaluationWorkspace& bindings, ValueArray& values, int32_t avatarNode, const xform& x)
{
    const int32_t* slots = SlotsOf(bindings, avatarNode);
    if (slots == nullptr)
        return;
    if (slots[0] >= 0 && static_cast<uint32_t>(slots[0]) < values.m_PositionValues.size())
        values.m_PositionValues[static_cast<uint32_t>(slots[0])] = x.t;
    if (slots[1] >= 0 && static_cast<uint32_t>(slots[1]) < values.m_QuaternionValues.size())
        values.m_QuaternionValues[static_cast<uint32_t>(slots[1])] = x.q;
    if (slots[2] >= 0 && static_cast<uint32_t>(slots[2]) < values.m_ScaleValues.size())
        values.m_ScaleValues[static_cast<uint32_t>(slots[2])] = x.s;
}

// Keeps the bone in place while node 0 moves to the motion: globals are computed first without it,
// the bone's ancestors again with it, and the bone's local is then solved against its moved
// parent. For a bone directly under node 0 that is the inverse of the motion times the old global.
void RemoveMotionFromBone(const EvaluationWorkspace& bindings, const xform& motion, ValueArray& values,
                          SkeletonPose& local, SkeletonPose& global)
{
    const AvatarConstant& avatar = *bindings.m_Avatar;
    const Skeleton& chain = *avatar.m_RootMotionSkeleton;
    const int32_t* index = avatar.m_RootMotionSkeletonIndexArray.begin();
    const int32_t bone = static_cast<int32_t>(chain.m_NodeCount) - 1;
    int32_t path[kLongestChain];
    const uint32_t length = ChainOf(chain, bone, path, kLongestChain);
    // A full path may be incomplete, so 63 nodes below the root is the longest chain handled.
    if (length == kLongestChain)
        return;
    for (uint32_t i = 0; i < length; ++i)
        local.m_X[static_cast<uint32_t>(path[i])] = ReadBoneValues(bindings, values, index[path[i]]);
    SkeletonPoseComputeGlobal(chain, local, global);
    local.m_X[0] = motion;
    const int32_t parent = chain.NodeAt(static_cast<uint32_t>(bone)).m_ParentId;
    // Starts at the parent and not at the bone, whose global must still be the one from before the
    // motion went in.
    if (avatar.m_RootMotionBoneIndex > 0 && parent >= 0)
        SkeletonPoseComputeGlobalChain(chain, local, global, parent, 0);
    local.m_X[static_cast<uint32_t>(bone)] =
        XformInvMul(global.m_X[static_cast<uint32_t>(parent)], global.m_X[static_cast<uint32_t>(bone)]);
    // The next call reuses this pose and its path leaves out node 0, so a motion left here would
    // enter that call's first globals.
    local.m_X[0] = xform();
    for (uint32_t i = 0; i < length; ++i)
        WriteBoneValues(bindings, values, index[path[i]], local.m_X[static_cast<uint32_t>(path[i])]);
}
}  // namespace

// A looping clip at 2.3 with offsets 0.1 and 0.2 is at 0.6, or 0.4 when reversed. std::fmod keeps
// the sign, so -0.25 without offsets stays -0.25. Clips that do not loop ignore the offsets and
// can rest at exactly 1, where a looping clip is back at 0.
float ClipPosition(const ClipMuscleConstant& clip, const ClipInput& input, float normalizedTime)
{
    float u;
    if (clip.m_LoopTime)
        u = std::fmod(normalizedTime + clip.m_CycleOffset + input.cycleOffset, 1.0f);
    else
        u = normalizedTime < 0 ? 0.0f : (normalizedTime > 1 ? 1.0f : normalizedTime);
    return input.reverse ? 1 - u : u;
}

// Position 0.5 of a clip running from 2 to 5 is 3.5.
float ClipTimeAt(const ClipMuscleConstant& clip, float position)
{
    return clip.m_StartTime + (clip.m_StopTime - clip.m_StartTime) * position;
}

xform SampleMotionX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime)
{
    return SampleXform(clip, memory, kMotionValueStart, clipTime);
}

xform SampleRootX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime)
{
    return SampleXform(clip, memory, kRootValueStart, clipTime);
}

// A goal takes seven consecutive entries of the index table, so goal 2 starts 14 entries after
// goal 0.
xform SampleGoalX(const ClipMuscleConstant& clip, ClipMemory& memory, int goal, float clipTime)
{
    return SampleXform(clip, memory, kGoalValueStart + 7 * goal, clipTime);
}

// One curve out of the seven is enough, since SampleXform fills the others from the identity.
bool ClipHasMotionCurves(const ClipMuscleConstant& clip)
{
    for (int k = 0; k < 7; ++k)
        if (clip.m_IndexArray[static_cast<size_t>(kMotionValueStart + k)] != -1)
            return true;
    return false;
}

// Finds where the rotation sends the up axis, then appends the shortest turn that brings it back
// upright. The result leaves the y axis fixed, so it can only be a turn about y.
float4 HeadingOf(const float4& q)
{
    const float4 up{0, 1, 0, 0};
    return QuatNormalize(QuatMul(QuatFromTo(QuatRotate(q, up), up), q));
}

void ComputeGenericRootMotion(const ClipMuscleConstant& clip, const ClipInput& input, MotionOutput& motion,
                              ClipMemory& memory)
{
    motion.m_DX = xform();
    motion.m_MotionX = xform();
    if (clip.m_IndexArray[kMotionValueStart] == -1)
        return;
    const float u0 = ClipPosition(clip, input, input.previousTime);
    const float u1 = ClipPosition(clip, input, input.time);
    const xform previous = SampleMotionX(clip, memory, ClipTimeAt(clip, u0));
    const xform now = SampleMotionX(clip, memory, ClipTimeAt(clip, u1));
    const xform& start = clip.m_MotionStartX;
    const xform& stop = clip.m_MotionStopX;
    // Has to be first: the other three copy their loop-blended parts from it.
    const xform startX = ProcessMotion(clip, start, start, nullptr);
    const xform stopX = ProcessMotion(clip, stop, start, &startX);
    const xform previousX = ProcessMotion(clip, previous, start, &startX);
    const xform nowX = ProcessMotion(clip, now, start, &startX);
    motion.m_MotionX = nowX;
    motion.m_MotionStartX = startX;
    motion.m_MotionStopX = stopX;

    xform delta;
    // Positions more than half the clip apart count as a wrap. Going from 0.9 to 0.1, the delta is
    // the step from 0.9 to the stop followed by the step from the start to 0.1, so the jump from
    // stop back to start is left out.
    if (clip.m_LoopTime && std::fabs(u1 - u0) > 0.5f)
    {
        // The clip wrapped: to its end and on from its start (or back through its start).
        if (u0 > u1)
            delta = XformMul(XformMul(XformInverse(previousX), stopX), XformMul(XformInverse(startX), nowX));
        else
            delta = XformMul(XformMul(XformInverse(previousX), startX), XformMul(XformInverse(stopX), nowX));
    }
    else if (clip.m_LoopTime ? u1 != u0 : input.time != input.previousTime)
    {
        // The step in the previous motion's own frame: the previous motion times the delta gives
        // the current one. When time stands still this is skipped and the delta stays the
        // identity.
        delta = XformMul(XformInverse(previousX), nowX);
    }
    delta.s = {1, 1, 1, 1};
    motion.m_DX = delta;
}

void SamplePreviousHumanFrames(const ClipMuscleConstant& clip, const ClipInput& input, MotionOutput& motion,
                               ClipMemory& memory)
{
    // One clip time serves the root, both feet and the motion, so the key stream moves only once.
    const float time = ClipTimeAt(clip, ClipPosition(clip, input, input.previousTime));
    motion.m_PrevRootX = SampleRootX(clip, memory, time);
    motion.m_PrevLeftFootX = SampleGoalX(clip, memory, 0, time);
    motion.m_PrevRightFootX = SampleGoalX(clip, memory, 1, time);
    // Sampled here while the clip's key stream stands at the previous time: later, after the
    // current time, it would have to be read again from its start.
    if (ClipHasMotionCurves(clip))
        motion.m_MotionX = SampleMotionX(clip, memory, time);
}

void TransferRootMotionToBone(const EvaluationWorkspace& bindings, const MotionOutput& motion, ValueArray& slotValues,
                              ValueArray& startValues, ValueArray& stopValues, SkeletonPose& chainA, SkeletonPose& chainB)
{
    const AvatarConstant* avatar = bindings.m_Avatar;
    if (avatar == nullptr || avatar->m_RootMotionBoneIndex <= 0 || avatar->m_RootMotionSkeleton.IsNull())
        return;
    const Skeleton& chain = *avatar->m_RootMotionSkeleton;
    // RemoveMotionFromBone indexes the map and both poses by chain node without testing, and needs
    // a root as well as a bone below it.
    if (chain.m_NodeCount < 2 || avatar->m_RootMotionSkeletonIndexArray.size() != chain.m_NodeCount ||
        chainA.m_X.size() < chain.m_NodeCount || chainB.m_X.size() < chain.m_NodeCount)
        return;
    // Each set of values loses the motion of its own moment, so start, stop and current values
    // stay comparable with one another.
    RemoveMotionFromBone(bindings, motion.m_MotionStartX, startValues, chainA, chainB);
    RemoveMotionFromBone(bindings, motion.m_MotionStopX, stopValues, chainA, chainB);
    RemoveMotionFromBone(bindings, motion.m_MotionX, slotValues, chainA, chainB);
}
}  // namespace stridon
