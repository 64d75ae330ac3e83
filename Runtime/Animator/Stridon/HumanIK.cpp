/*
 * Refines a posed human skeleton in place: it turns the upper body toward a look-at target, pulls
 * limbs to their goals and shares out limb twist. The local pose holds the result, while the
 * global pose is working data that goes stale whenever a bone above turns. Each step therefore
 * recomputes the chain it is about to read, from the changed bone down. The look-at runs before
 * the position goals, and these before the rotation goals, so that hands and feet are placed after
 * the spine has moved.
 */
#include "Runtime/Animator/Stridon/HumanIK.h"

#include <cmath>

#include "Runtime/Animator/Stridon/Human.h"
#include "Runtime/Animator/Stridon/HumanBones.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
namespace
{
constexpr float kDegrees180 = 180.0f * 0.017453292f;

float Clamp01(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }


// One human skeleton's poses, with the bones looked up by human bone.
struct Limbs
{
    const Human& human;
    const Skeleton& skeleton;
    SkeletonPose& local;
    SkeletonPose& global;

    int32_t Node(int32_t bone) const { return HumanNode(human, bone); }
    xform& Global(int32_t node) const { return global.m_X[static_cast<uint32_t>(node)]; }
    xform& Local(int32_t node) const { return local.m_X[static_cast<uint32_t>(node)]; }
    int32_t Parent(int32_t node) const { return skeleton.NodeAt(static_cast<uint32_t>(node)).m_ParentId; }
    // The pose functions take the lower end of the chain first, so the two nodes are passed in
    // reverse.
    void GlobalsDown(int32_t from, int32_t to) const { SkeletonPoseComputeGlobalChain(skeleton, local, global, to, from); }
    void RotationsDown(int32_t from, int32_t to) const
    {
        SkeletonPoseComputeGlobalQChain(skeleton, local, global, to, from);
    }
    // A chain of one node: the local rotation is derived again from the global one.
    void LocalRotation(int32_t node) const { SkeletonPoseComputeLocalQChain(skeleton, global, local, node, node); }
    // Turns a bone by a rotation in front of its global rotation, keeping its local in step.
    void Turn(int32_t node, const float4& rotation) const
    {
        // Only this node is updated. Globals below it stay old until the caller runs GlobalsDown.
        xform& g = Global(node);
        g.q = QuatNormalize(QuatMul(rotation, g.q));
        LocalRotation(node);
    }
    // The rotation a node has when its three lanes are all 0; the identity for a node without
    // axes.
    float4 ZeroDoFRotation(int32_t node) const
    {
        const int32_t id = skeleton.NodeAt(static_cast<uint32_t>(node)).m_AxesId;
        if (id < 0)
            return QuatIdentity();
        const Axes& axes = skeleton.m_AxesArray[static_cast<uint32_t>(id)];
        return QuatNormalize(QuatMul(axes.m_PreQ, QuatConj(axes.m_PostQ)));
    }
};

// The point the head looks from: between the eyes when it has both, else the head itself.
float4 LookOrigin(const Limbs& limbs)
{
    // The head must be present; LookAt checks that before any call.
    const int32_t head = limbs.Node(kHead);
    const xform& h = limbs.Global(head);
    const int32_t left = limbs.Node(kLeftEye), right = limbs.Node(kRightEye);
    if (left < 0 || right < 0)
        return h.t;
    // The midpoint comes from the rest pose and is taken as a point in the head's space, so eyes
    // that have already turned do not shift it.
    const SkeletonPose& rest = *limbs.human.m_SkeletonPose;
    const float4 between = (rest.m_X[static_cast<uint32_t>(left)].t + rest.m_X[static_cast<uint32_t>(right)].t) * 0.5f;
    return h.t + QuatRotate(h.q, h.s * between);
}

// The target turned back into the cone the clamp allows around where the head looks now.
float4 ClampTarget(const Limbs& limbs, const float4& target, float clamp)
{
    const int32_t head = limbs.Node(kHead);
    const float4 origin = LookOrigin(limbs);
    const float4 toTarget = target - origin;
    // The head's look direction is minus y of its axes frame, here made as long as the distance to
    // the target.
    const float4 look = QuatRotate(BoneToAxesFrame(limbs.skeleton, head, limbs.Global(head).q),
                                   float4{0, -Length3(toTarget), 0, 0});
    float4 u = QuatFromTo(look, toTarget);
    // u and -u are the same rotation; a w of at least 0 picks the one of at most a half turn,
    // which the comparison with the cone needs.
    if (u.w < 0)
        u = -u;
    // The cone's half angle: none at clamp 1, a half turn (no limit) at 0.
    const float cone = std::cos((1 - clamp) * kDegrees180 * 0.5f);
    // Both sides are cosines of half the turn, so a larger cone value means a tighter limit. Clamp
    // 0.5 allows 90 degrees: cone is cos 45, about 0.707, and a target 120 degrees away has w 0.5
    // and is pulled back to 90.
    if (cone > u.w)
    {
        const float4 axis = float4{u.x, u.y, u.z, 0} * ReciprocalSqrt(Dot3(u, u));
        // Sine and cone belong to the same half angle, which keeps u at unit length.
        const float sine = std::sqrt(1 - cone * cone);
        u = float4{axis.x * sine, axis.y * sine, axis.z * sine, cone};
    }
    // A rotation keeps length, so the clamped target is as far from the origin as the given one.
    return origin + QuatRotate(u, look);
}

void LookWith(const Limbs& limbs, int32_t node, const float4& origin, const float4& axes, const float4& direction,
              const float4& target, float weight)
{
    limbs.Turn(node, LookAtBone(limbs.Global(node), origin, axes, direction, target, weight));
}

void LookAt(const Limbs& limbs, const HumanPose& pose)
{
    // The weight lanes are clamp, body, head and eyes, each limited to 0 to 1.
    const float4& weights = pose.m_LookAtWeight;
    const float clamp = Clamp01(weights.x), body = Clamp01(weights.y), head = Clamp01(weights.z), eyes = Clamp01(weights.w);
    const int32_t headNode = limbs.Node(kHead), spine = limbs.Node(kSpine), chest = limbs.Node(kChest),
                  neck = limbs.Node(kNeck);
    // Without a head or a spine nothing turns, not even the eyes.
    if (headNode < 0 || spine < 0)
        return;
    const float4 up{0, 1, 0, 0};
    float4 target = pose.m_LookAtPosition;
    if (clamp > 0)
        target = ClampTarget(limbs, target, clamp);
    // Evaluated anew at each use, because the turns below change the head's global rotation.
    auto headAxes = [&limbs, headNode]() { return BoneToAxesFrame(limbs.skeleton, headNode, limbs.Global(headNode).q); };
    if (body > 0)
    {
        // With a chest the spine turns by half the weight and the chest then works on what is
        // left: body 0.6 gives 0.3, then 0.6.
        LookWith(limbs, spine, limbs.Global(headNode).t, headAxes(), up, target, chest >= 0 ? body * 0.5f : body);
        if (chest >= 0)
        {
            // The spine's turn moved the chest and the head, and both are read next.
            limbs.GlobalsDown(spine, headNode);
            LookWith(limbs, chest, limbs.Global(headNode).t, headAxes(), up, target, body);
        }
    }
    if (head > 0)
    {
        // Starts at the spine because the body stage leaves the globals below its last turned bone
        // old.
        limbs.GlobalsDown(spine, headNode);
        if (neck >= 0)
        {
            LookWith(limbs, neck, LookOrigin(limbs), headAxes(), up, target, head * 0.5f);
            limbs.GlobalsDown(neck, headNode);
        }
        // Turning the head also moves the point between the eyes, so the aim is taken again in
        // three passes. The squared weight makes each pass gentler: head 0.5 turns by 0.25 each
        // time.
        for (int i = 0; i < 3; ++i)
        {
            LookWith(limbs, headNode, LookOrigin(limbs), headAxes(), up, target, head * head);
            limbs.GlobalsDown(headNode, headNode);
        }
    }
    if (eyes > 0)
        for (int32_t bone : {kLeftEye, kRightEye})
        {
            // Each eye is handled alone, so one missing eye does not stop the other.
            const int32_t eye = limbs.Node(bone);
            if (eye < 0)
                continue;
            limbs.GlobalsDown(spine, eye);
            // LookAtBone subtracts the direction, so minus x here means that an eye looks along
            // plus x of its axes frame.
            LookWith(limbs, eye, limbs.Global(eye).t, BoneToAxesFrame(limbs.skeleton, eye, limbs.Global(eye).q),
                     float4{-1, 0, 0, 0}, target, eyes);
        }
}

bool LimbPresent(const Limbs& limbs, int goal)
{
    const GoalBones& bones = kGoalBones[goal];
    return limbs.Node(bones.end) >= 0 && limbs.Node(bones.mid) >= 0 && limbs.Node(bones.top) >= 0;
}

// Answers whether it solved the limb, which leaves the globals from the hips to its end current.
bool PositionGoal(const Limbs& limbs, const HumanGoal& goal, int index)
{
    // A goal without weight leaves the globals as they are, and false tells the rotation goal to
    // compute them itself.
    const float w = Clamp01(goal.m_WeightT);
    if (w <= 0 || !LimbPresent(limbs, index))
        return false;
    const GoalBones& bones = kGoalBones[index];
    const int32_t end = limbs.Node(bones.end), mid = limbs.Node(bones.mid), top = limbs.Node(bones.top);
    limbs.GlobalsDown(limbs.Node(kHips), end);
    const float4 endPosition = limbs.Global(end).t;
    // The stretch gets a target already blended by the weight, while the two-bone solve gets the
    // full goal and the weight. With the end at 0, the goal at 1 and w 0.25, the stretch aims at
    // 0.25.
    const float4 target = endPosition + (goal.m_X.t - endPosition) * w;
    const float stretch = index < 2 ? limbs.human.m_LegStretch : limbs.human.m_ArmStretch;
    StretchLimb(limbs.skeleton, top, mid, end, target, w * stretch, limbs.local, limbs.global);
    // The solve reads globals, so they must first take in the stretched limb.
    limbs.GlobalsDown(top, end);
    SolveTwoBoneIK(limbs.skeleton, top, mid, end, goal.m_X.t, limbs.local, limbs.global, w);
    return true;
}

// Whether no node another limb's goals write (its top, middle, the middle's parent and its end)
// lies between the hips and this limb's end, so that solving the other limbs leaves this chain alone.
bool ChainAvoidsOtherLimbs(const Limbs& limbs, int goal)
{
    const int32_t hips = limbs.Node(kHips);
    for (int32_t n = limbs.Node(kGoalBones[goal].end); n >= 0; n = limbs.Parent(n))
    {
        for (int other = 0; other < 4; ++other)
        {
            if (other == goal)
                continue;
            const GoalBones& bones = kGoalBones[other];
            const int32_t mid = limbs.Node(bones.mid);
            // The middle's parent counts because RotationGoal overwrites its global rotation.
            // Absent bones are -1 and cannot match, as n is at least 0 here.
            const bool written = n == limbs.Node(bones.top) || n == mid || n == limbs.Node(bones.end) ||
                                 (mid >= 0 && n == limbs.Parent(mid));
            if (written)
                return false;
        }
        if (n == hips)
            return true;
    }
    // The chain ended at a root without passing the hips, and no node on it was written.
    return true;
}

// `chainCurrent`: the limb's position goal was solved, and the other limbs' goals since touched only
// their own limbs, so the globals from the hips down are what computing them again would give.
void RotationGoal(const Limbs& limbs, const HumanGoal& goal, int index, bool chainCurrent)
{
    const float w = Clamp01(goal.m_WeightR);
    if (w <= 0 || !LimbPresent(limbs, index))
        return;
    const GoalBones& bones = kGoalBones[index];
    const int32_t end = limbs.Node(bones.end), mid = limbs.Node(bones.mid);
    if (!chainCurrent)
        limbs.GlobalsDown(limbs.Node(kHips), end);
    float4 a = BoneToAxesFrame(limbs.skeleton, end, limbs.Global(end).q);
    // The lane-wise blend of two unit quaternions can be shorter than 1, hence the normalisation.
    a = QuatNormalize(a + (QuatAlign(a, goal.m_X.q) - a) * w);
    limbs.Global(end).q = AxesToBoneFrame(limbs.skeleton, end, a);
    limbs.LocalRotation(end);

    // The twist that brings the end's rest orientation onto the goal goes into the middle bone.
    const int32_t parent = limbs.Parent(mid);
    // With the parent at identity, the rotations computed below it are relative to that parent.
    // These globals stay so on return; the locals carry the result.
    if (parent >= 0)
        limbs.Global(parent).q = QuatIdentity();
    limbs.RotationsDown(mid, end);
    // Both rotations are saved here because the next lines overwrite them with the zero-DoF ones.
    const float4 midKept = limbs.Local(mid).q;
    const float4 endGlobal = limbs.Global(end).q;
    limbs.Local(mid).q = limbs.ZeroDoFRotation(mid);
    limbs.Local(end).q = limbs.ZeroDoFRotation(end);
    limbs.RotationsDown(mid, end);
    // Chosen so that twist times the end's zero-DoF rotation gives the wanted end rotation.
    const float4 twist = QuatMul(endGlobal, QuatConj(limbs.Global(end).q));
    float4 midRotation = QuatNormalize(QuatMul(twist, limbs.Local(mid).q));
    AlignNodeAxis(limbs.skeleton, midKept, midRotation, mid);
    limbs.Local(mid).q = midRotation;
    limbs.RotationsDown(mid, end);
    // The middle bone has changed, so the end gets its saved orientation back and its local is
    // derived from that.
    limbs.Global(end).q = endGlobal;
    limbs.LocalRotation(end);
}

// One pair of HumanTwist: the parent bone keeps the factor of its twist, the child its orientation.
void SpreadTwist(const Limbs& limbs, int32_t parentBone, int32_t childBone, float factor)
{
    const int32_t a = limbs.Node(parentBone), b = limbs.Node(childBone);
    if (a < 0 || b < 0)
        return;
    const int32_t above = limbs.Parent(a);
    // As in RotationGoal, this makes the rotations below relative to the parent.
    if (above >= 0)
        limbs.Global(above).q = QuatIdentity();
    limbs.RotationsDown(a, b);
    const float4 kept = limbs.Local(a).q;
    const float4 childGlobal = limbs.Global(b).q;
    float4 dof = GetNodeDoF(limbs.skeleton, limbs.local, a);
    // Only the twist lane shrinks: a twist of 0.8 with factor 0.5 becomes 0.4, while y and z stay.
    dof.x *= factor;
    SetNodeRotationFromDoF(limbs.skeleton, limbs.local, dof, a);
    float4 q = limbs.Local(a).q;
    AlignNodeAxis(limbs.skeleton, kept, q, a);
    limbs.Local(a).q = q;
    limbs.RotationsDown(a, b);
    // Restoring the child's orientation moves the twist taken from the parent into the child's
    // local rotation.
    limbs.Global(b).q = childGlobal;
    limbs.LocalRotation(b);
}
}  // namespace

float4 LookAtBone(const xform& bone, const float4& origin, const float4& axesRotation, const float4& direction,
                  const float4& target, float weight)
{
    const float distance = Length3(target - origin);
    // The looked-at point is the origin minus the rotated direction: with no rotation, direction
    // plus y and distance 2, it lies 2 below the origin. Both vectors start at the bone, as it is
    // the pivot.
    const float4 from = (origin - QuatRotate(axesRotation, direction * distance)) - bone.t;
    const float4 to = target - bone.t;
    const float4 arc = QuatFromTo(from, to);
    // Scaling x, y and z but not w scales the tangent of the half angle, not the angle: weight 0.5
    // turns a 90 degree arc into about 53 degrees.
    return QuatNormalize(float4{arc.x * weight, arc.y * weight, arc.z * weight, arc.w});
}

void HumanIKPass(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Limbs limbs{human, *human.m_Skeleton, local, global};
    LookAt(limbs, pose);
    bool solved[4];
    for (int g = 0; g < 4; ++g)
        solved[g] = PositionGoal(limbs, pose.m_GoalArray[static_cast<size_t>(g)], g);
    for (int g = 0; g < 4; ++g)
    {
        // A chain is reused only if its own position goal computed it and no other limb's goal can
        // have written to it since.
        const bool chainCurrent = solved[g] && ChainAvoidsOtherLimbs(limbs, g);
        RotationGoal(limbs, pose.m_GoalArray[static_cast<size_t>(g)], g, chainCurrent);
    }
}

void HumanTwist(const Human& human, SkeletonPose& local, SkeletonPose& global)
{
    const Limbs limbs{human, *human.m_Skeleton, local, global};
    // The lower bone of each limb goes first. In the other order, the twist that the upper bone
    // hands down would be scaled again by the lower bone's factor.
    SpreadTwist(limbs, kLeftLowerArm, kLeftHand, human.m_ForeArmTwist);
    SpreadTwist(limbs, kLeftUpperArm, kLeftLowerArm, human.m_ArmTwist);
    SpreadTwist(limbs, kRightLowerArm, kRightHand, human.m_ForeArmTwist);
    SpreadTwist(limbs, kRightUpperArm, kRightLowerArm, human.m_ArmTwist);
    SpreadTwist(limbs, kLeftLowerLeg, kLeftFoot, human.m_LegTwist);
    SpreadTwist(limbs, kLeftUpperLeg, kLeftLowerLeg, human.m_UpperLegTwist);
    SpreadTwist(limbs, kRightLowerLeg, kRightFoot, human.m_LegTwist);
    SpreadTwist(limbs, kRightUpperLeg, kRightLowerLeg, human.m_UpperLegTwist);
}
}  // namespace stridon
