/*
 * Works on humanoid poses part by part. Two walks visit the root and goals as transforms and the
 * muscles and fingers as plain floats, and hand each part and its mask bit to a small function
 * that does the arithmetic. Masked and unmasked operations share these walks, while adding and
 * subtracting loop over the same parts themselves. Nothing is kept between calls: the result is
 * the destination pose, which the caller owns.
 */
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"

#include <utility>

#include "Runtime/Animator/Stridon/HandPoseOperations.h"
#include "Runtime/Animator/Stridon/HumanPose.h"

namespace stridon
{
namespace
{
// Every component is zero, rotation and scale included, so it is the empty sum for HumanPoseBlend.
// Starting from xform() instead would mix an identity transform into each blend.
xform ZeroXform() { return xform{float4{0, 0, 0, 0}, float4{0, 0, 0, 0}, float4{0, 0, 0, 0}}; }

// Root and goal transforms under one loop: the root first, then the goals.
template <class Visit>
void ForEachTransform(HumanPose& pose, Visit visit)
{
    visit(pose.m_RootX, kMaskRootBit);
    for (int g = 0; g < kHumanGoalCount; ++g)
        visit(pose.m_GoalArray[static_cast<size_t>(g)].m_X, kMaskFirstGoalBit + g);
}

template <class Visit>
void ForEachTransform(HumanPose& destination, const HumanPose& source, Visit visit)
{
    visit(destination.m_RootX, source.m_RootX, kMaskRootBit);
    for (size_t g = 0; g < static_cast<size_t>(kHumanGoalCount); ++g)
        visit(destination.m_GoalArray[g].m_X, source.m_GoalArray[g].m_X, kMaskFirstGoalBit + static_cast<int>(g));
}

// Every muscle and finger value with its mask bit.
template <class Visit>
void ForEachValue(HumanPose& destination, const HumanPose& source, Visit visit)
{
    for (size_t i = 0; i < static_cast<size_t>(kHumanMuscleCount); ++i)
        visit(destination.m_DoFArray[i], source.m_DoFArray[i], kMaskFirstMuscleBit + static_cast<int>(i));
    // All fingers of a hand share one bit, so a mask takes or leaves a hand as a whole, while each
    // muscle has its own bit.
    for (size_t i = 0; i < static_cast<size_t>(kHandDoFCount); ++i)
    {
        visit(destination.m_LeftHandPose.m_DoFArray[i], source.m_LeftHandPose.m_DoFArray[i], kMaskLeftHandBit);
        visit(destination.m_RightHandPose.m_DoFArray[i], source.m_RightHandPose.m_DoFArray[i], kMaskRightHandBit);
    }
}

// The transform that b⁻¹ ∘ a leaves, without scale.
xform Difference(const xform& a, const xform& b)
{
    // The offset is turned into b's frame, so composing b with the result gives a back, scale
    // aside. The result is built in a local, so the caller may store it over a or b.
    xform result;
    const float4 inverse = QuatConj(b.q);
    result.t = QuatRotate(inverse, a.t - b.t);
    result.q = QuatNormalize(QuatMul(inverse, a.q));
    return result;
}

// Reflects across the plane x = 0: the position changes side, a rotation about x stays, and
// rotations about y and z reverse. A turn of 30 degrees about y becomes one of -30.
xform MirrorRoot(const xform& x)
{
    xform result = x;
    result.t.x = -x.t.x;
    result.q.y = -x.q.y;
    result.q.z = -x.q.z;
    return result;
}
}  // namespace

void InitHumanPose(HumanPose& pose)
{
    pose.m_RootX = xform();
    pose.m_LookAtPosition = float4{0, 0, 0, 0};
    pose.m_LookAtWeight = float4{0, 0, 0, 0};
    for (HumanGoal& goal : pose.m_GoalArray)
        goal = HumanGoal();
    InitHandPose(pose.m_LeftHandPose);
    InitHandPose(pose.m_RightHandPose);
    pose.m_DoFArray.fill(0);
}

void HumanPoseReset(HumanPose& pose)
{
    ForEachTransform(pose, [](xform& x, int) { x = xform(); });
    pose.m_DoFArray.fill(0);
    pose.m_LeftHandPose.m_DoFArray.fill(0);
    pose.m_RightHandPose.m_DoFArray.fill(0);
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool skipRootAndGoals)
{
    destination.m_DoFArray = source.m_DoFArray;
    CopyHandPoseFingers(source.m_LeftHandPose, destination.m_LeftHandPose);
    CopyHandPoseFingers(source.m_RightHandPose, destination.m_RightHandPose);
    if (!skipRootAndGoals)
        ForEachTransform(destination, source, [](xform& d, const xform& s, int) { d = s; });
}

void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, uint64_t mask)
{
    // Bits above 58 don't count in this test. A full mask gives the same result as the loops
    // below, without testing a bit per value.
    if ((mask & kFullHumanPoseMask) == kFullHumanPoseMask)
    {
        HumanPoseCopy(destination, source);
        return;
    }
    // Unselected parts are overwritten with rest values here, where HumanPoseBlendMasked leaves
    // them alone.
    ForEachValue(destination, source, [mask](float& d, const float& s, int bit) { d = MaskBit(mask, bit) ? s : 0.0f; });
    ForEachTransform(destination, source,
                     [mask](xform& d, const xform& s, int bit) { d = MaskBit(mask, bit) ? s : xform(); });
}

void HumanPoseAdd(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    destination.m_RootX = XformMul(a.m_RootX, b.m_RootX);
    for (size_t g = 0; g < static_cast<size_t>(kHumanGoalCount); ++g)
        destination.m_GoalArray[g].m_X = XformMul(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    for (size_t i = 0; i < static_cast<size_t>(kHumanMuscleCount); ++i)
        destination.m_DoFArray[i] = a.m_DoFArray[i] + b.m_DoFArray[i];
    for (size_t i = 0; i < static_cast<size_t>(kHandDoFCount); ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = a.m_LeftHandPose.m_DoFArray[i] + b.m_LeftHandPose.m_DoFArray[i];
        destination.m_RightHandPose.m_DoFArray[i] = a.m_RightHandPose.m_DoFArray[i] + b.m_RightHandPose.m_DoFArray[i];
    }
}

void HumanPoseSub(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    destination.m_RootX = Difference(a.m_RootX, b.m_RootX);
    for (size_t g = 0; g < static_cast<size_t>(kHumanGoalCount); ++g)
        destination.m_GoalArray[g].m_X = Difference(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    for (size_t i = 0; i < static_cast<size_t>(kHumanMuscleCount); ++i)
        destination.m_DoFArray[i] = a.m_DoFArray[i] - b.m_DoFArray[i];
    for (size_t i = 0; i < static_cast<size_t>(kHandDoFCount); ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = a.m_LeftHandPose.m_DoFArray[i] - b.m_LeftHandPose.m_DoFArray[i];
        destination.m_RightHandPose.m_DoFArray[i] = a.m_RightHandPose.m_DoFArray[i] - b.m_RightHandPose.m_DoFArray[i];
    }
}

void HumanPoseScale(HumanPose& destination, const HumanPose& source, float w)
{
    ForEachTransform(destination, source, [w](xform& d, const xform& s, int) { d = XformWeight(s, w); });
    ForEachValue(destination, source, [w](float& d, const float& s, int) { d = s * w; });
}

void HumanPoseMirror(HumanPose& pose)
{
    // Muscles 0 to 17 keep their places and only change sign. In the spine, chest, neck and head
    // triples the first value stays and the other two reverse.
    static const float kSpineSigns[6] = {1, -1, -1, 1, -1, -1};
    static const float kHeadSigns[12] = {1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    std::array<float, 52>& muscles = pose.m_DoFArray;
    for (size_t i = 0; i < 6; ++i)
        muscles[i] *= kSpineSigns[i];
    for (size_t i = 0; i < 12; ++i)
        muscles[6 + i] *= kHeadSigns[i];
    // Limb muscles change sides with their sign kept: legs 18 to 25 with 26 to 33, then arms 34 to
    // 42 with 43 to 51.
    for (size_t i = 0; i < 8; ++i)
        std::swap(muscles[18 + i], muscles[26 + i]);
    for (size_t i = 0; i < 9; ++i)
        std::swap(muscles[34 + i], muscles[43 + i]);

    // Only the transforms change sides; each goal's two weights stay where they are.
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (size_t g = 0; g < static_cast<size_t>(kHumanGoalCount); ++g)
    {
        // A half turn keeps the mirrored goal's axes right-handed: feet about y, hands about z.
        const float4 turn = g < 2 ? float4{0, 1, 0, 0} : float4{0, 0, 1, 0};
        xform& x = pose.m_GoalArray[g].m_X;
        // The turn goes on after the reflection. Mirroring twice restores the rotation: the second
        // reflection reverses the first turn, and the second turn then cancels it.
        x = MirrorRoot(x);
        x.q = QuatNormalize(QuatMul(x.q, turn));
    }
    pose.m_RootX = MirrorRoot(pose.m_RootX);
    std::swap(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray);
}

void HumanPoseBlend(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    // The destination is cleared before the first pose is read, so it can't be one of the inputs.
    ForEachTransform(destination, [](xform& x, int) { x = ZeroXform(); });
    destination.m_DoFArray.fill(0);
    destination.m_LeftHandPose.m_DoFArray.fill(0);
    destination.m_RightHandPose.m_DoFArray.fill(0);
    float total = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        total += w;
        ForEachTransform(destination, *poses[i], [w](xform& d, const xform& s, int) {
            d.t = d.t + s.t * w;
            // q and -q are the same rotation, so a source on the far side of the running sum is
            // added negated; otherwise two nearly equal rotations could cancel out.
            d.q = d.q + (Dot4(d.q, s.q) < 0 ? -w : w) * s.q;
            d.s = d.s + s.s * w;
        });
        ForEachValue(destination, *poses[i], [w](float& d, const float& s, int) { d += s * w; });
    }
    // Weights of 0.3 and 0.5 leave 0.2 for the identity rotation. With no poses rest is 1, so the
    // empty quaternion sum becomes the identity before it is normalised.
    const float rest = total >= 1 ? 0.0f : (total <= 0 ? 1.0f : 1.0f - total);
    ForEachTransform(destination, [rest](xform& x, int) { x.q = QuatNormalize(x.q + float4{0, 0, 0, rest}); });
}

void HumanPoseBlendMasked(HumanPose& destination, const HumanPose& source, uint64_t mask, float w)
{
    if (w <= 0)
        return;
    // From 1 upward the source is copied, so a blend doesn't overshoot. At 0.25, a value of 2
    // moving toward 4 becomes 0.75 * 2 + 0.25 * 4 = 2.5.
    const bool copy = w >= 1;
    ForEachValue(destination, source, [mask, w, copy](float& d, const float& s, int bit) {
        if (MaskBit(mask, bit))
            d = copy ? s : (1 - w) * d + w * s;
    });
    ForEachTransform(destination, source, [mask, w, copy](xform& d, const xform& s, int bit) {
        if (MaskBit(mask, bit))
            d = copy ? s : XformLerp(d, s, w);
    });
}

void HumanPoseAddMasked(HumanPose& destination, const HumanPose& source, uint64_t mask, float w)
{
    if (w <= 0)
        return;
    // Weights above 1 aren't capped, unlike in the blend: at 1.5 a source value of 2 adds 3.
    ForEachValue(destination, source, [mask, w](float& d, const float& s, int bit) {
        if (MaskBit(mask, bit))
            d += s * w;
    });
    ForEachTransform(destination, source, [mask, w](xform& d, const xform& s, int bit) {
        if (MaskBit(mask, bit))
            d = XformMul(d, XformWeight(s, w));
    });
}

bool MaskHasBothLegs(uint64_t mask)
{
    for (int bit = 19; bit <= 34; ++bit)
        if (!MaskBit(mask, bit))
            return false;
    return true;
}
}  // namespace stridon
