/*
 * Moves the avatar by its root motion, poses and solves the humanoid skeleton, and converts
 * between value arrays and skeleton poses. The three humanoid passes share one gate and hand
 * results on through the workspace: PrepareHumanIK leaves the retargeted pose in
 * m_BodySkeletonPoseWs, SolveHumanIK adjusts that pose, and WriteHumanSkeleton spreads the twist
 * on a copy and writes the avatar's nodes, so they must run in that order. The foot transforms
 * SolveHumanIK saves are what the next frame's PrepareHumanIK stabilises against. The two value
 * conversions stand apart and use only their arguments.
 */
#include "Runtime/Animator/Stridon/AvatarPasses.h"

#include <cmath>

#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/HumanBones.h"
#include "Runtime/Animator/Stridon/HumanIK.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/HumanRetargeting.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/ValueArray.h"

namespace stridon
{
namespace
{
// Below these the feet are held still; above the second ones they may move twice as fast.
constexpr float kFootSpeedFloorT = 0.1f;
// The Q limits are compared with RotationVector lengths per second, so they are in radians per
// second.
constexpr float kFootSpeedFloorQ = 0.17453292f;
constexpr float kFootSpeedDoubleT = 1.0f;
constexpr float kFootSpeedDoubleQ = 1.7453293f;

// One gate for the three humanoid passes, so that none of them reads scratch poses an earlier one
// did not fill. The pointers are null where CreateAvatarWorkspace or CreateAvatarOutput built no
// humanoid blocks.
bool HumanPassesRun(const AvatarConstant& avatar, const AvatarOutput& output, const AvatarWorkspace& workspace,
                    const ControllerConstant* controller)
{
    return controller != nullptr && HasHumanSkeleton(avatar) && output.m_HumanPoseOutput != nullptr &&
           output.m_HumanPoseBaseOutput != nullptr && workspace.m_BodySkeletonPoseWs != nullptr;
}

float SafeW(float w) { return w == 0 ? 1e-6f : w; }

// A rotation as three angles about x, y and z (twice the arctangent of each lane over w).
float4 RotationVector(const float4& q)
{
    // Dividing by w gives q and -q, which are the same rotation, the same angles. A quarter turn
    // about x, (0.7071, 0, 0, 0.7071), gives 2 * atan(1) = 1.5708 in x.
    const float w = SafeW(q.w);
    return {2 * std::atan(q.x / w), 2 * std::atan(q.y / w), 2 * std::atan(q.z / w), 0};
}

float TanApprox(float x)
{
    const float x2 = x * x;
    return (x - 0.0957823f * x * x2) / (1 - 0.4291162f * x2 + 0.009709937f * x2 * x2);
}

// Keeps a half angle within about a quarter turn, where the denominator of TanApprox is still
// positive. Further out the tangent changes sign and the rotation would flip.
float ClampHalfAngle(float a) { return a < -1.5707954f ? -1.5707954f : (a > 1.5707973f ? 1.5707973f : a); }

// The inverse of RotationVector: the tangent of each half angle is that lane over w, so w is set
// to 1 and the normalisation restores the unit length.
float4 RotationFromVector(const float4& r)
{
    const float4 half{ClampHalfAngle(r.x * 0.5f), ClampHalfAngle(r.y * 0.5f), ClampHalfAngle(r.z * 0.5f), 0};
    return QuatNormalize(float4{TanApprox(half.x), TanApprox(half.y), TanApprox(half.z), 1});
}

// The speed a foot may move at: none below the floor, twice as fast above the threshold.
float AllowedSpeed(float speed, float floor, float doubling)
{
    // With the translation limits 0.1 and 1.0, a speed of 0.05 gives 0, 0.5 stays 0.5, and 1.5
    // becomes 3.
    if (speed <= floor)
        return 0;
    return speed > doubling ? 2 * speed : speed;
}

// The fraction of a gap that may be closed this frame, at most 1. Distance and deltaTime must both
// be above 0. A gap of 0.2 in 0.02 s wants speed 10; with 2 allowed the result is 0.2, a step of
// 0.04.
float SpeedScale(float distance, float deltaTime, float allowed)
{
    const float wanted = distance / deltaTime;
    return (wanted < allowed ? wanted : allowed) / wanted;
}

// Sets one foot's goal. With stabilisation on, the goal becomes last frame's foot moved towards
// the retargeted one, no faster than the avatar's own motion plus the foot's speed in the
// workspace permits. The goal must already be in world space, as the remembered foot is.
void ComputeFootGoal(const Human& human, const AvatarInput& input, const AvatarMemory& memory,
                     const AvatarWorkspace& workspace, HumanPose& full, bool left)
{
    HumanGoal& goal = full.m_GoalArray[left ? 0 : 1];
    const xform& avatarX = memory.m_AvatarX;
    // Full weights make HumanPoseNeedsIK true, so SolveHumanIK runs the solvers for this pose.
    goal.m_WeightT = 1;
    goal.m_WeightR = 1;
    // On the first evaluation there is no earlier foot to start from, so the goal is taken as it
    // is.
    if (input.m_StabilizeFeet && !memory.m_FirstEval)
    {
        xform foot = left ? memory.m_LeftFootX : memory.m_RightFootX;
        const float dt = input.m_DeltaTime;
        // A frame without time gives the feet nowhere to go.
        if (dt > 0)
        {
            // memory.m_AvatarX is still this frame's start and workspace.m_AvatarX the next
            // transform; the difference between them is the avatar's own movement.
            const xform& next = workspace.m_AvatarX;
            const float ownT = Length3(QuatRotate(QuatConj(avatarX.q), next.t - avatarX.t));
            const float ownQ = Length3(RotationVector(QuatMul(QuatConj(avatarX.q), next.q)));
            float4 h = QuatRotate(QuatConj(foot.q), goal.m_X.t - foot.t);
            const float lengthH = Length3(h);
            // A gap of 0 would make SpeedScale divide 0 by 0. The step is then already zero and
            // needs no scaling.
            if (lengthH > 0)
            {
                const float speed = ownT / dt + (left ? workspace.m_LeftFootSpeedT : workspace.m_RightFootSpeedT);
                h = h * SpeedScale(lengthH, dt, AllowedSpeed(speed, kFootSpeedFloorT, kFootSpeedDoubleT));
            }
            float4 r = RotationVector(QuatMul(QuatConj(foot.q), goal.m_X.q));
            const float lengthR = Length3(r);
            float4 turn = QuatIdentity();
            if (lengthR > 0)
            {
                const float speed = ownQ / dt + (left ? workspace.m_LeftFootSpeedQ : workspace.m_RightFootSpeedQ);
                r = r * SpeedScale(lengthR, dt, AllowedSpeed(speed, kFootSpeedFloorQ, kFootSpeedDoubleQ));
                turn = RotationFromVector(r);
            }
            // The position has to be updated first: h is expressed in the foot's old rotation,
            // which the next statement replaces.
            foot.t = foot.t + QuatRotate(foot.q, foot.s * h);
            foot.q = QuatNormalize(QuatMul(foot.q, turn));
        }
        // Also reached when no time passed, which pins the goal to last frame's foot.
        goal.m_X = foot;
    }
    // The feet are pushed apart along the goal's own z axis, left to the negative side and right
    // to the positive, by a distance that grows with both the human's and the avatar's scale.
    const float spacing = (left ? -1.0f : 1.0f) * human.m_Scale * human.m_FeetSpacing;
    goal.m_X.t = goal.m_X.t + avatarX.s * QuatRotate(goal.m_X.q, float4{0, 0, spacing, 0});
}

}  // namespace

bool HumanPoseNeedsIK(const HumanPose& pose)
{
    const float4& look = pose.m_LookAtWeight;
    if (look.x > 0 || look.y > 0 || look.z > 0 || look.w > 0)
        return true;
    for (const HumanGoal& goal : pose.m_GoalArray)
        if (goal.m_WeightT > 0 || goal.m_WeightR > 0)
            return true;
    return false;
}

namespace
{
// Rejects -1, the mark for no slot, as well as indices past the end, so table entries can be
// passed in as they are.
bool Bound(int32_t index, uint32_t size) { return index >= 0 && static_cast<uint32_t>(index) < size; }
}  // namespace

bool HasHumanSkeleton(const AvatarConstant& avatar)
{
    // IsHuman has to be tested first, because the other conditions dereference m_Human.
    return avatar.IsHuman() && HumanNode(*avatar.m_Human, kHips) >= 0 && !avatar.m_Human->m_SkeletonPose.IsNull();
}

void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput&, const AvatarOutput& output,
                         AvatarMemory& memory, AvatarWorkspace&)
{
    if (!avatar.HasMotion() || output.m_MotionOutput == nullptr)
        return;
    // The motion's translation is scaled by the human's size: with m_Scale 0.9, a delta of 1 moves
    // the avatar 0.9. Generic avatars use it unscaled.
    xform delta = output.m_MotionOutput->m_DX;
    if (avatar.IsHuman())
        delta.t = delta.t * avatar.m_Human->m_Scale;
    xform& root = memory.m_AvatarX;
    // The delta is relative to the root as it stood, so the translation has to use the old
    // rotation and scale before they advance. The rotation is renormalised because rounding error
    // would otherwise build up in m_AvatarX from frame to frame.
    root.t = root.t + QuatRotate(root.q, root.s * delta.t);
    root.q = QuatNormalize(QuatMul(root.q, delta.q));
    root.s = root.s * delta.s;
}

void PrepareHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (!HumanPassesRun(avatar, output, workspace, controller))
        return;
    const Human& human = *avatar.m_Human;
    const xform avatarX = memory.m_AvatarX;
    HumanPose& body = *output.m_HumanPoseBaseOutput;
    HumanPose& full = *output.m_HumanPoseOutput;
    const HumanPose* limbs = nullptr;
    // When the layers affect the body, the body pose is made equal to the full pose and no
    // separate limbs are needed. A controller with a single layer takes neither branch and keeps
    // its body pose.
    if (input.m_LayersAffectBody)
        HumanPoseCopy(body, full);
    else if (controller->m_LayerArray.size() >= 2 && workspace.m_HumanPoseWs != nullptr)
    {
        // The later layers move the limbs; only the base layers place the hips.
        HumanPoseCopy(*workspace.m_HumanPoseWs, full);
        // The limbs come from the copy, not from full, because the call below also moves full's
        // root and goals to world space.
        limbs = workspace.m_HumanPoseWs;
    }
    HumanPoseToSkeleton(human, body, limbs, avatarX, full, *workspace.m_BodySkeletonPoseWs,
                        *workspace.m_BodySkeletonPoseWsA, workspace.m_ZeroDoFPoseWs);
    // The feet goals come after the retargeting, since only then are they in the world space that
    // the remembered feet use.
    if (workspace.m_IKOnFeet)
    {
        ComputeFootGoal(human, input, memory, workspace, full, true);
        ComputeFootGoal(human, input, memory, workspace, full, false);
    }
}

void SolveHumanIK(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                  AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (!HumanPassesRun(avatar, output, workspace, controller))
        return;
    const Human& human = *avatar.m_Human;
    HumanPose& full = *output.m_HumanPoseOutput;
    SkeletonPose& local = *workspace.m_BodySkeletonPoseWs;
    SkeletonPose& global = *workspace.m_BodySkeletonPoseWsA;
    // Node 0 takes the full pose's world-space root whether or not any IK runs; WriteHumanSkeleton
    // relies on it to place the hips.
    local.m_X[0] = full.m_RootX;
    if (HumanPoseNeedsIK(full))
    {
        // The solvers read the body's bones only.
        SkeletonPoseComputeGlobalTo(*human.m_Skeleton, local, global, HumanBodyLastNode(human));
        HumanIKPass(human, full, local, global);
    }
    // Saved even when nothing was solved, so that stabilisation has a start next frame. The
    // weights are cleared afterwards, and IK must be requested anew.
    memory.m_LeftFootX = full.m_GoalArray[0].m_X;
    memory.m_RightFootX = full.m_GoalArray[1].m_X;
    full.m_LookAtWeight = float4{0, 0, 0, 0};
    for (HumanGoal& goal : full.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0;
}

void WriteHumanSkeleton(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                        AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (!HumanPassesRun(avatar, output, workspace, controller) || output.m_SkeletonPoseOutput == nullptr ||
        avatar.m_AvatarSkeleton.IsNull() || avatar.m_AvatarSkeletonPose.IsNull())
        return;
    const Human& human = *avatar.m_Human;
    const Skeleton& skeleton = *avatar.m_AvatarSkeleton;
    const BlobArray<int32_t>& map = avatar.m_HumanSkeletonIndexArray;
    SkeletonPose& pose = *output.m_SkeletonPoseOutput;
    // Node indices are checked against the smaller of the two sizes, so a short output pose limits
    // what is written.
    const uint32_t nodes = pose.m_X.size() < skeleton.m_NodeCount ? pose.m_X.size() : skeleton.m_NodeCount;
    // The twist is applied to a copy, leaving the solved pose unchanged. This overwrites the
    // global pose SolveHumanIK kept in the same buffer, so that pass must be finished by now.
    SkeletonPose& twisted = *workspace.m_BodySkeletonPoseWsA;
    CopySkeletonPose(*workspace.m_BodySkeletonPoseWs, twisted);
    HumanTwist(human, twisted, *workspace.m_BodySkeletonPoseWsB);

    // Starting from the avatar's reference pose gives the nodes no human node maps to a valid
    // transform. If the human root itself is unmapped, this pose at the avatar's position is the
    // whole result.
    CopySkeletonPose(*avatar.m_AvatarSkeletonPose, pose);
    pose.m_X[0] = memory.m_AvatarX;
    if (map.size() == 0 || !Bound(map[0], nodes) || twisted.m_X.size() < 2)
        return;
    // The hips are placed in world space; below the human root's avatar node they become local.
    const int32_t top = map[0];
    // The chain from the top node to the root goes global in place and back to local below. In
    // between, the hips are re-expressed under the top node: without rotation or scale, hips at
    // height 1.0 and a top node at 0.2 give a local height of 0.8.
    SkeletonPoseComputeGlobalChain(skeleton, pose, pose, top, 0);
    twisted.m_X[1] = XformMul(twisted.m_X[0], twisted.m_X[1]);
    twisted.m_X[0] = pose.m_X[static_cast<uint32_t>(top)];
    SkeletonPoseComputeLocalChain(skeleton, pose, pose, top, 0);
    twisted.m_X[1] = XformInvMul(twisted.m_X[0], twisted.m_X[1]);
    twisted.m_X[0] = pose.m_X[static_cast<uint32_t>(top)];
    for (uint32_t i = 0; i < map.size() && i < twisted.m_X.size(); ++i)
        if (Bound(map[i], nodes))
            pose.m_X[static_cast<uint32_t>(map[i])] = twisted.m_X[i];
}

void ValuesToSkeletonPose(uint32_t nodeCount, const SkeletonPose* defaultPose, const ValueArray& values,
                          const SkeletonValueBindings& bindings, SkeletonPose& pose, const int32_t* skip,
                          uint32_t firstNode)
{
    for (uint32_t node = firstNode; node < nodeCount && node < pose.m_X.size(); ++node)
    {
        // The skip table is indexed by node, so it needs an entry for each node visited.
        if (skip != nullptr && skip[node] != -1)
            continue;
        // The default comes first and the three channels are replaced one by one, so a node with
        // only an animated rotation keeps its default position and scale. Without a default pose
        // it starts from xform().
        xform x = defaultPose != nullptr && node < defaultPose->m_X.size() ? defaultPose->m_X[node] : xform();
        if (node < bindings.m_NodeCount)
        {
            // Three consecutive entries per node: node 4 uses entries 12, 13 and 14.
            const int32_t* slots = bindings.m_Triples + node * 3;
            if (Bound(slots[0], values.m_PositionValues.size()))
                x.t = values.m_PositionValues[static_cast<uint32_t>(slots[0])];
            if (Bound(slots[1], values.m_QuaternionValues.size()))
                x.q = values.m_QuaternionValues[static_cast<uint32_t>(slots[1])];
            if (Bound(slots[2], values.m_ScaleValues.size()))
                x.s = values.m_ScaleValues[static_cast<uint32_t>(slots[2])];
        }
        pose.m_X[node] = x;
    }
}

// The reverse of ValuesToSkeletonPose. Channels without a slot are passed over, and values no node
// is bound to keep what they held.
void SkeletonPoseToValues(const SkeletonPose& pose, const SkeletonValueBindings& bindings, ValueArray& values)
{
    for (uint32_t node = 0; node < pose.m_X.size() && node < bindings.m_NodeCount; ++node)
    {
        const int32_t* slots = bindings.m_Triples + node * 3;
        const xform& x = pose.m_X[node];
        if (Bound(slots[0], values.m_PositionValues.size()))
            values.m_PositionValues[static_cast<uint32_t>(slots[0])] = x.t;
        if (Bound(slots[1], values.m_QuaternionValues.size()))
            values.m_QuaternionValues[static_cast<uint32_t>(slots[1])] = x.q;
        if (Bound(slots[2], values.m_ScaleValues.size()))
            values.m_ScaleValues[static_cast<uint32_t>(slots[2])] = x.s;
    }
}
}  // namespace stridon
