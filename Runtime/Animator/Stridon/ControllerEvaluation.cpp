/*
 * Advances a controller's state machines and turns the states they are in into one frame of
 * values, root motion and humanoid pose. EvaluateStateMachines has to run first: it leaves each
 * machine's leaves, times and blend factor in the controller workspace, where EvaluateLayers reads
 * them. Each layer then samples its leaves' clips into slots, blends the slots into the layer
 * output and mixes that into the avatar output, in layer order. Slots, masks and start and stop
 * values are scratch shared by the leaves and layers, so a result must be used before the next one
 * overwrites it.
 */
#include "Runtime/Animator/Stridon/ControllerEvaluation.h"

#include <cmath>

#include "Runtime/Animator/Stridon/AnimationSetMemory.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ClipEvaluation.h"
#include "Runtime/Animator/Stridon/ClipRootMotion.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Stridon/EvaluationWorkspace.h"
#include "Runtime/Animator/Stridon/Human.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/LayerBlending.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/MuscleClip.h"
#include "Runtime/Animator/Stridon/StateMachine.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Animator/Stridon/ValueArrayOperations.h"

namespace stridon
{
namespace
{
const LayerConstant& LayerAt(const ControllerConstant& controller, uint32_t i) { return *controller.m_LayerArray[i]; }

bool PlaysStateMachine(const ControllerConstant& controller, const LayerConstant& layer)
{
    return layer.m_StateMachineIndex != kNoStateMachine && layer.m_StateMachineIndex < controller.m_StateMachineArray.size();
}

// The clip's curves x into the target values through the clip's bindings; values the clip does
// not drive take their defaults and stay unmarked. An int takes the clip's reference entry its
// curve selects, the default outside the table.
void CopyClipValues(const ValueArray& defaults, const float* x, const ControllerClipEntry& entry, ValueArray& target,
                    ValueArrayMask& written)
{
    // The mask is assigned for each value, not or-ed, so afterwards it describes this clip alone.
    // A clip without a map for a kind of value behaves as if all its indices were -1.
    for (uint32_t i = 0; i < target.m_PositionValues.size(); ++i)
    {
        const int32_t k = entry.m_PositionCurves != nullptr ? entry.m_PositionCurves[i] : -1;
        written.m_PositionValues[i] = k >= 0;
        target.m_PositionValues[i] = k >= 0 ? float4{x[k], x[k + 1], x[k + 2], 0} : defaults.m_PositionValues[i];
    }
    for (uint32_t i = 0; i < target.m_QuaternionValues.size(); ++i)
    {
        const int32_t k = entry.m_QuaternionCurves != nullptr ? entry.m_QuaternionCurves[i] : -1;
        written.m_QuaternionValues[i] = k >= 0;
        target.m_QuaternionValues[i] = k >= 0 ? float4{x[k], x[k + 1], x[k + 2], x[k + 3]} : defaults.m_QuaternionValues[i];
    }
    for (uint32_t i = 0; i < target.m_ScaleValues.size(); ++i)
    {
        const int32_t k = entry.m_ScaleCurves != nullptr ? entry.m_ScaleCurves[i] : -1;
        written.m_ScaleValues[i] = k >= 0;
        target.m_ScaleValues[i] = k >= 0 ? float4{x[k], x[k + 1], x[k + 2], 1} : defaults.m_ScaleValues[i];
    }
    for (uint32_t i = 0; i < target.m_FloatValues.size(); ++i)
    {
        const int32_t k = entry.m_FloatCurves != nullptr ? entry.m_FloatCurves[i] : -1;
        written.m_FloatValues[i] = k >= 0;
        target.m_FloatValues[i] = k >= 0 ? x[k] : defaults.m_FloatValues[i];
    }
    for (uint32_t i = 0; i < target.m_IntValues.size(); ++i)
    {
        const int32_t k = entry.m_IntCurves != nullptr ? entry.m_IntCurves[i] : -1;
        // The -1 sends undriven values to the default through the same range test. The selector is
        // truncated: with 3 references 1.9 picks entry 1, while 3.0 takes the default. In that
        // last case the value still counts as written, because a curve drives it.
        const float selector = k >= 0 ? x[k] : -1.0f;
        const bool inside = selector >= 0 && selector < static_cast<float>(entry.m_ReferenceCount);
        written.m_IntValues[i] = k >= 0;
        target.m_IntValues[i] = inside ? entry.m_ReferenceTable[static_cast<uint32_t>(selector)] : defaults.m_IntValues[i];
    }
}

// Reads a curve's first or last value from the clip's stored table instead of sampling the clip.
// Curves outside the table give 0, so callers can ask for k + 1 to k + 3 without a range test.
float Delta(const ClipMuscleConstant& clip, int32_t curve, bool start)
{
    if (curve < 0 || static_cast<uint32_t>(curve) >= clip.m_ValueArrayDelta.size())
        return 0;
    const ValueDelta& delta = clip.m_ValueArrayDelta[static_cast<uint32_t>(curve)];
    return start ? delta.m_Start : delta.m_Stop;
}

// Needs the mask CopyClipValues produced for the same entry: a marked value proves that the curve
// map exists and its index is not negative, so neither is tested again. Unmarked values keep what
// an earlier clip left there and may only be read under the mask. Ints are left out, being
// selected references with nothing to add or subtract.
void CopyClipStartStopValues(const ClipMuscleConstant& clip, const ControllerClipEntry& entry,
                             const ValueArrayMask& written, ValueArray& start, ValueArray& stop)
{
    auto vector = [&clip](int32_t k, bool first, float w) {
        return float4{Delta(clip, k, first), Delta(clip, k + 1, first), Delta(clip, k + 2, first), w};
    };
    for (uint32_t i = 0; i < start.m_PositionValues.size(); ++i)
        if (written.m_PositionValues[i])
        {
            start.m_PositionValues[i] = vector(entry.m_PositionCurves[i], true, 0);
            stop.m_PositionValues[i] = vector(entry.m_PositionCurves[i], false, 0);
        }
    for (uint32_t i = 0; i < start.m_QuaternionValues.size(); ++i)
        if (written.m_QuaternionValues[i])
        {
            // The fourth component is a curve of its own here, while positions and scales pass a
            // constant.
            const int32_t k = entry.m_QuaternionCurves[i];
            start.m_QuaternionValues[i] = vector(k, true, Delta(clip, k + 3, true));
            stop.m_QuaternionValues[i] = vector(k, false, Delta(clip, k + 3, false));
        }
    for (uint32_t i = 0; i < start.m_ScaleValues.size(); ++i)
        if (written.m_ScaleValues[i])
        {
            start.m_ScaleValues[i] = vector(entry.m_ScaleCurves[i], true, 0);
            stop.m_ScaleValues[i] = vector(entry.m_ScaleCurves[i], false, 0);
        }
    for (uint32_t i = 0; i < start.m_FloatValues.size(); ++i)
        if (written.m_FloatValues[i])
        {
            start.m_FloatValues[i] = Delta(clip, entry.m_FloatCurves[i], true);
            stop.m_FloatValues[i] = Delta(clip, entry.m_FloatCurves[i], false);
        }
}

// Everything one layer's evaluation needs, gathered once.
struct LayerContext
{
    // The context mostly holds references and is rebuilt for each layer inside EvaluateLayers, so
    // it must not be kept beyond that iteration.
    const EvaluationWorkspace& bindings;
    const ControllerConstant& controller;
    const LayerConstant& layer;
    uint32_t index;
    bool additive;
    ControllerWorkspace& workspace;
    ControllerMemory& memory;
    AnimationSetMemory& clipMemory;
    const AvatarInput& input;
    AvatarWorkspace& avatarWorkspace;
    ValueArray* outputValues;  // the first layer's only
    // True only if the avatar output, the slots and the layer output all have motion buffers, so
    // code behind this flag dereferences them without a test.
    bool hasMotion;
    // Implies hasMotion, and adds a human avatar and pose buffers in the same three places.
    bool humanoid;
};

// The root motion of a generic clip, moved out of the root-motion bone unless the layer adds.
void GenericLeafMotion(LayerContext& context, MotionOutput& motion, ValueArray& target)
{
    // The motion computed for the slot before this call is thrown away, so an additive layer
    // cannot move the avatar a second time.
    if (context.additive)
    {
        InitMotionOutput(motion);
        return;
    }
    AvatarWorkspace& avatar = context.avatarWorkspace;
    // Without both scratch poses the transfer is left out, and motion and target stay as they were
    // sampled.
    if (avatar.m_RootMotionSkeletonPoseWsA != nullptr && avatar.m_RootMotionSkeletonPoseWsB != nullptr)
        TransferRootMotionToBone(context.bindings, motion, target, *context.workspace.m_StartValues,
                                 *context.workspace.m_StopValues, *avatar.m_RootMotionSkeletonPoseWsA,
                                 *avatar.m_RootMotionSkeletonPoseWsB);
}

// A humanoid leaf's pose and motion; an additive layer keeps only the pose's difference from the
// clip's first frame, without motion.
void HumanLeaf(LayerContext& context, const ClipMuscleConstant& clip, const ClipInput& leaf, const float* values,
               MotionOutput& motion, HumanPose& pose, ClipMemory& memory)
{
    ClipInput input = leaf;
    const int32_t target = context.input.m_TargetIndex;
    // Limits the target to 0-5: -1 becomes 0 and 9 becomes 5.
    input.targetIndex = target < 0 ? 0 : (target > 5 ? 5 : target);
    input.targetTime = context.input.m_TargetNormalizedTime;
    EvaluateMuscleClip(clip, input, values, motion, pose, memory);
    HumanPose* start = context.avatarWorkspace.m_HumanPoseWs;
    if (!context.additive || start == nullptr)
        return;
    // The reference pose comes from the stored curve starts, so the clip need not be sampled a
    // second time.
    HumanPoseFromValueDeltaStarts(clip, *start);
    if (clip.m_Mirror)
        HumanPoseMirror(*start);
    // The root has to take in m_MotionX before the subtraction, and before InitMotionOutput at the
    // end clears the motion it is read from.
    pose.m_RootX = XformMul(motion.m_MotionX, pose.m_RootX);
    HumanPoseSub(pose, pose, *start);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = xform();
    InitMotionOutput(motion);
}

// Appends one slot for each playable leaf of one state. The slot counter is shared by both sides,
// so the next state continues where the current one stopped, and leaves that find no free slot are
// dropped. A skipped leaf takes no slot, so leaf and slot numbers can differ.
void EvaluateLayerSide(LayerContext& context, const StateOutput& side, float sideWeight, uint32_t& slots)
{
    const MotionLeafList& leaves = side.m_Leaves[context.layer.m_StateMachineMotionSetIndex];
    const ControllerClipSet& clips = *context.bindings.m_ClipSet;
    ControllerWorkspace& workspace = context.workspace;
    LayerBlendBuffers& buffers = *workspace.m_Slots;
    const ValueArray& defaults = *context.bindings.m_DefaultValues;
    for (uint32_t k = 0; k < leaves.m_Count && slots < buffers.m_Count; ++k)
    {
        const int32_t clipIndex = leaves.m_ClipIndex[k];
        const ClipMuscleConstant* muscle = GetClipConstant(&clips, static_cast<uint32_t>(clipIndex));
        // The share of a leaf passed over here is not handed to the other leaves; their weights
        // stay as they are.
        if (clipIndex < 0 || muscle == nullptr || static_cast<uint32_t>(clipIndex) >= context.clipMemory.m_ClipCount ||
            context.clipMemory.m_ClipMemories[clipIndex] == nullptr)
            continue;
        const ControllerClipEntry& entry = clips.m_Clips[clipIndex];
        const uint32_t slot = slots;
        ClipMemory& memory = *context.clipMemory.m_ClipMemories[clipIndex];
        const bool reverse = leaves.m_Reverse[k];
        ClipInput input;
        input.time = side.m_NormalizedTime;
        input.previousTime = side.m_PreviousNormalizedTime;
        input.reverse = reverse;
        input.mirror = leaves.m_Mirror[k];
        input.cycleOffset = leaves.m_CycleOffset[k];
        // Slots are reused between layers and frames, so the motion is reset before it is filled.
        // For a humanoid this step only brings in the previous frame's part; HumanLeaf adds the
        // rest once the clip is sampled at the current time.
        if (context.hasMotion)
        {
            MotionOutput& motion = *buffers.m_Motions[slot];
            InitMotionOutput(motion);
            if (context.humanoid)
                SamplePreviousHumanFrames(*muscle, input, motion, memory);
            else
                ComputeGenericRootMotion(*muscle, input, motion, memory);
        }
        // The very first slot of the first layer samples straight into the final values, which can
        // spare a blend and a copy. After an interrupted transition the counter starts at 1, so
        // this path is not taken.
        ValueArray& target =
            context.outputValues != nullptr && slot == 0 ? *context.outputValues : *buffers.m_Values[slot];
        // Both offsets add up, 0.25 from the clip and 0.5 from the leaf giving 0.75, but
        // ComputeClipTime applies the sum to looping clips only.
        const float offset = muscle->m_CycleOffset + leaves.m_CycleOffset[k];
        float normalized = 0;
        const float time = ComputeClipTime(muscle->m_LoopTime, reverse, normalized, side.m_NormalizedTime,
                                           muscle->m_StartTime, muscle->m_StopTime, offset);
        // One output buffer serves all clips, so its values have to be consumed before the next
        // leaf is evaluated.
        ClipOutput& sampled = *context.clipMemory.m_ClipOutput;
        EvaluateClip(*muscle->m_Clip, time, memory, sampled);
        CopyClipValues(defaults, sampled.m_Values, entry, target, *workspace.m_WrittenMask);
        // The layer owns a value as soon as one leaf drives it; leaves that do not drive it hold
        // its default in their slot.
        ValueArrayMaskOr(*workspace.m_LayerMask, *workspace.m_WrittenMask);
        const bool loopBlend = muscle->m_LoopTime && muscle->m_LoopBlend;
        // The additive branch below needs the start values and the loop branch both, so they must
        // be in place before either runs.
        if (context.additive || loopBlend)
            CopyClipStartStopValues(*muscle, entry, *workspace.m_WrittenMask, *workspace.m_StartValues,
                                    *workspace.m_StopValues);
        if (context.hasMotion)
        {
            MotionOutput& motion = *buffers.m_Motions[slot];
            if (context.humanoid)
                HumanLeaf(context, *muscle, input, sampled.m_Values, motion, *buffers.m_HumanPoses[slot], memory);
            else
                GenericLeafMotion(context, motion, target);
            // Taken from the target before the subtraction or loop correction below changes it.
            // When no curve drives the gravity weight, the clip's vertical loop blend setting
            // decides between 1 and 0.
            const int32_t gravity = clips.m_GravityWeightIndex;
            const bool gravityWritten = gravity >= 0 && static_cast<uint32_t>(gravity) < target.m_FloatValues.size() &&
                                        workspace.m_WrittenMask->m_FloatValues[static_cast<uint32_t>(gravity)];
            motion.m_GravityWeight = gravityWritten ? target.m_FloatValues[static_cast<uint32_t>(gravity)]
                                                    : (muscle->m_LoopBlendPositionY ? 1.0f : 0.0f);
        }
        // Additive goes first: an additive clip that also blends its loop only has its start
        // subtracted and gets no loop correction.
        if (context.additive)
            ValueArraySubtract(*workspace.m_StartValues, target, *workspace.m_WrittenMask);
        else if (loopBlend)
            ValueArrayAddDelta(*workspace.m_StartValues, *workspace.m_StopValues, target, *workspace.m_WrittenMask,
                               normalized);
        // A leaf of weight 0.5 in a next state that is blended in by 0.4 counts 0.2. The layer's
        // own weight is not part of this; it is applied when the layer is mixed into the output.
        const float weight = leaves.m_Weight[k] * sideWeight;
        buffers.m_Weights[slot] = weight;
        // When the list is full the clip merely goes unreported; its slot is blended all the same.
        if (static_cast<uint32_t>(workspace.m_ClipInfoCount) < workspace.m_ClipInfoCapacity)
        {
            AnimatorClipInfo& info = workspace.m_ClipInfos[workspace.m_ClipInfoCount++];
            float previous = 0;
            info.m_ClipID = static_cast<int32_t>(entry.m_ClipID);
            info.m_LayerIndex = static_cast<int32_t>(context.index);
            info.m_Weight = weight;
            // Mapped with the same offset and range as the current time, so the two can be
            // compared. The normalized result is not needed here.
            info.m_PreviousTime = ComputeClipTime(muscle->m_LoopTime, reverse, previous, side.m_PreviousNormalizedTime,
                                                  muscle->m_StartTime, muscle->m_StopTime, offset);
            info.m_Time = time;
            info.m_Reverse = reverse;
        }
        ++slots;
    }
}

// How far a foot moved and turned in this frame: the slot's goal under its delta against where the
// foot was, per second.
void FootSpeed(const MotionOutput& motion, const xform& goal, const xform& previous, float deltaTime, float& translation,
               float& rotation)
{
    const xform& delta = motion.m_DX;
    xform current;
    // The goal is given relative to where the avatar stands now. Applying the frame's delta
    // expresses it relative to where the avatar stood before, the space the previous foot
    // transform is in.
    current.t = delta.t + QuatRotate(delta.q, delta.s * goal.t);
    current.q = QuatMul(delta.q, goal.q);
    // The movement is turned into the previous foot's own axes and freed of its scale.
    const float4 moved = QuatRotate(QuatConj(previous.q), current.t - previous.t) * Reciprocal(previous.s);
    const float4 turned = QuatNormalize(QuatMul(QuatConj(previous.q), current.q));
    const float w = turned.w == 0 ? 1e-6f : turned.w;
    const float4 angles{2 * std::atan(turned.x / w), 2 * std::atan(turned.y / w), 2 * std::atan(turned.z / w), 0};
    // EvaluateLayer calls in here only for a nonzero delta time.
    const float perSecond = Reciprocal(deltaTime);
    translation = Length3(moved) * perSecond;
    rotation = Length3(angles) * perSecond;
}

// Keeps the largest speed over the slots of all layers, whatever their weight, so a foot counts as
// still only if it is still in each of them. The speeds only rise here; EvaluateLayers sets them
// to 0 at the start of the frame. Goal 0 is the left foot and goal 1 the right.
void RaiseFootSpeeds(const MotionOutput& motion, const HumanPose& pose, float deltaTime, AvatarWorkspace& workspace)
{
    float t = 0, q = 0;
    FootSpeed(motion, pose.m_GoalArray[0].m_X, motion.m_PrevLeftFootX, deltaTime, t, q);
    workspace.m_LeftFootSpeedT = t > workspace.m_LeftFootSpeedT ? t : workspace.m_LeftFootSpeedT;
    workspace.m_LeftFootSpeedQ = q > workspace.m_LeftFootSpeedQ ? q : workspace.m_LeftFootSpeedQ;
    FootSpeed(motion, pose.m_GoalArray[1].m_X, motion.m_PrevRightFootX, deltaTime, t, q);
    workspace.m_RightFootSpeedT = t > workspace.m_RightFootSpeedT ? t : workspace.m_RightFootSpeedT;
    workspace.m_RightFootSpeedQ = q > workspace.m_RightFootSpeedQ ? q : workspace.m_RightFootSpeedQ;
}

// The feet pivot: last frame's pivot corrects this frame's motion, then the pivot moves to the
// foot that stands stiller; and the avatar's next transform.
void FeetPivot(const Human& human, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
               AvatarWorkspace& workspace)
{
    MotionOutput& motion = *output.m_MotionOutput;
    const HumanPose& full = *output.m_HumanPoseOutput;
    // The first evaluation has no stored pivot to correct against and only records one.
    if (!memory.m_FirstEval)
    {
        // Uses last frame's weight, which must be read before it is recomputed below; otherwise
        // the point compared with the stored pivot would be a different one.
        const float4 pivot = Lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, memory.m_PivotWeight);
        float4 correction = memory.m_Pivot - pivot;
        // The height is left out, so holding the pivot in place cannot lift or sink the avatar.
        correction.y = 0;
        correction = correction * input.m_FeetPivotWeight;
        // The correction is measured in the pose's space and has to go through the delta's scale
        // and rotation before it can be added to the delta's translation.
        motion.m_DX.t = motion.m_DX.t + QuatRotate(motion.m_DX.q, motion.m_DX.s * correction);
    }
    const float left = workspace.m_LeftFootSpeedT, right = workspace.m_RightFootSpeedT;
    // The share of the left foot's speed: 0 against 1.5 gives 0.5 * 0.5 / 2 = 0.125, close to the
    // still left foot, and equal speeds give 0.5. The added 0.5 keeps the divisor above zero when
    // both feet stand and softens the switch at low speeds.
    const float weight = (2 * left + 0.5f) * 0.5f * Reciprocal(left + 0.5f + right);
    memory.m_PivotWeight = weight < 0 ? 0.0f : (weight > 1 ? 1.0f : weight);
    memory.m_Pivot = Lerp(full.m_GoalArray[0].m_X.t, full.m_GoalArray[1].m_X.t, memory.m_PivotWeight);
    xform delta = motion.m_DX;
    // Only this copy's translation is scaled to the avatar's size; the motion output keeps the
    // unscaled delta.
    delta.t = delta.t * human.m_Scale;
    workspace.m_AvatarX = XformMul(memory.m_AvatarX, delta);
}

// The two callers differ in rootBone: for blending slots it is enough that the avatar has a root
// motion bone, while mixing a layer into the output also asks for that layer's root flag.
MotionSelection SelectionOf(const LayerContext& context, bool rootBone)
{
    MotionSelection selection;
    selection.rootBone = rootBone;
    selection.humanoid = context.bindings.m_Avatar != nullptr && context.bindings.m_Avatar->IsHuman();
    selection.bodyMask = BodyMaskBits(context.layer.m_BodyMask);
    return selection;
}

bool HasRootMotionBone(const LayerContext& context)
{
    return context.bindings.m_Avatar != nullptr && context.bindings.m_Avatar->m_RootMotionBoneIndex != -1;
}

// Returns the number of slots the layer used; `direct` tells that the first layer's clip wrote
// the output itself.
uint32_t EvaluateLayer(LayerContext& context, bool& direct)
{
    ControllerWorkspace& workspace = context.workspace;
    LayerBlendBuffers& buffers = *workspace.m_Slots;
    // The leaves or their masks into this one, and it still holds the previous layer's result.
    ValueArrayMaskFill(*workspace.m_LayerMask, false);
    const uint32_t set = context.layer.m_StateMachineMotionSetIndex;
    const StateMachineOutput& out = *workspace.m_StateMachineOutput[context.layer.m_StateMachineIndex];
    const StateMachineMemory& machine = context.memory.StateMachineAt(context.layer.m_StateMachineIndex);
    BlendingState& saved = context.memory.BlendingStateAt(context.index);
    const float blend = out.m_BlendFactor;
    const MotionSelection selection = SelectionOf(context, HasRootMotionBone(context));
    uint32_t slots = 0;
    // A side counts as playing when it has leaves for this motion set, not because a transition
    // runs. A state without a motion thus leaves the full weight to the other side.
    const bool onCurrent = out.m_Current.m_Leaves[set].m_Count > 0;
    const bool onNext = out.m_Next.m_Leaves[set].m_Count > 0;
    if (machine.m_InInterruptedTransition && buffers.m_Count > 0)
    {
        // The interrupted transition's blend, as the last frame saved it, is the first slot.
        ValueArrayCopy(*saved.m_DynamicValuesBlending, *buffers.m_Values[0]);
        ValueArrayMaskCopy(*workspace.m_LayerMask, *saved.m_DynamicValuesBlendingMask);
        if (context.hasMotion && !saved.m_MotionBlending.IsNull())
            CopyMotionOutputMasked(*buffers.m_Motions[0], *saved.m_MotionBlending, selection);
        if (context.humanoid && !saved.m_HumanPoseBlending.IsNull())
            HumanPoseCopy(*buffers.m_HumanPoses[0], *saved.m_HumanPoseBlending);
        // The saved blend stands in for the current state: at a blend factor of 0.3 it weighs 0.7
        // and the next state 0.3.
        buffers.m_Weights[0] = 1 - blend;
        slots = 1;
    }
    else
    {
        // With a blend factor of 0.25 the current state gets 0.75 and the next 0.25; if the next
        // has no leaves, the current keeps 1.
        EvaluateLayerSide(context, out.m_Current, onNext ? 1 - blend : 1, slots);
    }
    EvaluateLayerSide(context, out.m_Next, onCurrent || machine.m_InInterruptedTransition ? blend : 1, slots);

    // During a transition each blend is also written to the layer's saved state, from which an
    // interruption continues. That state was the source of slot 0 above, so the copy has to come
    // before the blends.
    const bool inTransition = machine.m_InTransition;
    LayerOutput& layerOutput = workspace.m_LayerOutput;
    direct = BlendSlotValues(*context.bindings.m_DefaultValues, *workspace.m_LayerMask, buffers.m_Values,
                             buffers.m_Weights, slots, *layerOutput.m_Values,
                             inTransition ? saved.m_DynamicValuesBlending.Get() : nullptr,
                             inTransition ? saved.m_DynamicValuesBlendingMask.Get() : nullptr, context.outputValues,
                             context.additive);
    if (context.hasMotion)
        BlendSlotMotions(buffers.m_Motions, buffers.m_Weights, slots, *layerOutput.m_Motion,
                         inTransition ? saved.m_MotionBlending.Get() : nullptr, selection);
    if (context.humanoid)
    {
        BlendSlotPoses(buffers.m_HumanPoses, buffers.m_Weights, slots, *layerOutput.m_HumanPose,
                       inTransition ? saved.m_HumanPoseBlending.Get() : nullptr);
        // Speeds are per second, so a frame without elapsed time has none and leaves them at 0.
        if (context.input.m_DeltaTime != 0)
            for (uint32_t slot = 0; slot < slots; ++slot)
                RaiseFootSpeeds(*buffers.m_Motions[slot], *buffers.m_HumanPoses[slot], context.input.m_DeltaTime,
                                context.avatarWorkspace);
    }
    return slots;
}
}  // namespace

float ComputeClipTime(bool loop, bool reverse, float& normalized, float time, float start, float stop, float offset)
{
    const float wrapped = std::fmod(time + offset, 1.0f);
    const float clamped = time < 0 ? 0.0f : (time > 1 ? 1.0f : time);
    float u = loop ? wrapped : clamped;
    if (reverse)
        u = 1 - u;
    normalized = u;
    return start + (stop - start) * u;
}
// Steps each machine once, however many layers share it. Layers on the same machine differ in
// motion set and only add their timing weight to its input.
void EvaluateStateMachines(const AvatarInput& input, AvatarOutput&, AvatarMemory& memory, AvatarWorkspace& workspace,
                           const ControllerConstant* controller, const ControllerClipSet* clips)
{
    if (controller == nullptr || memory.m_ControllerMemory.IsNull() || workspace.m_ControllerWorkspace == nullptr)
        return;
    ControllerMemory& controllerMemory = *memory.m_ControllerMemory;
    ControllerWorkspace& controllerWorkspace = *workspace.m_ControllerWorkspace;
    ValueArray& values = *controllerMemory.m_Values;
    workspace.m_IKOnFeet = false;
    // Machines only flag the triggers they use up, and the values are cleared after the last
    // machine has run. Clearing at once would hide a trigger from the machines evaluated later in
    // the frame.
    for (uint32_t i = 0; i < controllerWorkspace.m_TriggerResetCount; ++i)
        controllerWorkspace.m_TriggerResetFlags[i] = false;
    // The loop indexes both the memory and the workspace, so the smaller count is the limit.
    const uint32_t machines = controllerWorkspace.m_StateMachineCount < controllerMemory.m_StateMachineMemory.size()
                                  ? controllerWorkspace.m_StateMachineCount
                                  : controllerMemory.m_StateMachineMemory.size();
    const uint32_t layers = controller->m_LayerArray.size();
    for (uint32_t s = 0; s < machines; ++s)
    {
        // One weight buffer serves all machines in turn and must not carry over the previous one's
        // weights.
        float* weights = controllerWorkspace.m_MotionSetWeights;
        for (uint32_t m = 0; m < controllerWorkspace.m_MotionSetCount; ++m)
            weights[m] = 0;
        StateMachineInput machineInput;
        for (uint32_t j = 0; j < layers; ++j)
        {
            const LayerConstant& layer = LayerAt(*controller, j);
            if (layer.m_StateMachineIndex != s || layer.m_StateMachineMotionSetIndex >= controllerWorkspace.m_MotionSetCount)
                continue;
            const uint32_t set = layer.m_StateMachineMotionSetIndex;
            // Set 0 belongs to the layer that owns the machine, so it has full weight and supplies
            // the request to go to a state, which is indexed by layer and not by machine.
            if (set == 0)
            {
                weights[0] = 1;
                if (input.m_GotoStateInfos != nullptr)
                    machineInput.m_GotoStateInfo = &input.m_GotoStateInfos[j];
            }
            else
            {
                // A synced layer of weight 0.6 gives the weights 1 and 0.6 if it affects timing,
                // else 1 and 0, leaving the pace to set 0.
                weights[set] = layer.m_SyncedLayerAffectsTiming && j < controllerMemory.m_LayerCount
                                   ? controllerMemory.LayerWeight(j)
                                   : 0.0f;
            }
        }
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = &values;
        machineInput.m_MotionSetWeights = weights;
        StateMachineWorkspace& machineWorkspace = *controllerWorkspace.m_StateMachineWorkspace[s];
        machineWorkspace.m_ValuesConstant = controller->m_Values.Get();
        machineWorkspace.m_TriggerResetMask = controllerWorkspace.m_TriggerResetFlags;
        machineWorkspace.m_TriggerResetCount = controllerWorkspace.m_TriggerResetCount;
        StateMachineOutput& machineOutput = *controllerWorkspace.m_StateMachineOutput[s];
        EvaluateStateMachine(*controller->m_StateMachineArray[s], machineInput, machineOutput,
                             controllerMemory.StateMachineAt(s), machineWorkspace, clips);
        workspace.m_IKOnFeet = workspace.m_IKOnFeet || machineOutput.m_Current.m_IKOnFeet || machineOutput.m_Next.m_IKOnFeet;
    }
    // The flags are indexed like the bool values, in which the triggers are stored, so both counts
    // bound the loop.
    const uint32_t resets = controllerWorkspace.m_TriggerResetCount < values.m_BoolValues.size()
                                ? controllerWorkspace.m_TriggerResetCount
                                : values.m_BoolValues.size();
    for (uint32_t i = 0; i < resets; ++i)
        if (controllerWorkspace.m_TriggerResetFlags[i])
            values.m_BoolValues[i] = false;
}

void EvaluateLayers(const EvaluationWorkspace& bindings, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& clipMemory)
{
    if (workspace.m_ControllerWorkspace == nullptr || output.m_DynamicValuesOutput == nullptr ||
        bindings.m_DefaultValues == nullptr)
        return;
    ControllerWorkspace& controllerWorkspace = *workspace.m_ControllerWorkspace;
    ValueArray& values = *output.m_DynamicValuesOutput;
    const bool hasMotion = output.m_MotionOutput != nullptr && controllerWorkspace.m_Slots->m_Motions != nullptr &&
                           controllerWorkspace.m_LayerOutput.m_Motion != nullptr;
    const bool humanoid = bindings.m_Avatar != nullptr && bindings.m_Avatar->IsHuman() && hasMotion &&
                          output.m_HumanPoseOutput != nullptr && output.m_HumanPoseBaseOutput != nullptr &&
                          controllerWorkspace.m_Slots->m_HumanPoses != nullptr &&
                          controllerWorkspace.m_LayerOutput.m_HumanPose != nullptr;
    // Starts with everything unwritten; what no layer has claimed by the end takes its default.
    ValueArrayMaskFill(*controllerWorkspace.m_UnwrittenMask, true);
    controllerWorkspace.m_ClipInfoCount = 0;
    if (output.m_MotionOutput != nullptr)
        InitMotionOutput(*output.m_MotionOutput);
    // Must come before the layers, since RaiseFootSpeeds can only raise these.
    if (humanoid)
        workspace.m_LeftFootSpeedT = workspace.m_LeftFootSpeedQ = workspace.m_RightFootSpeedT =
            workspace.m_RightFootSpeedQ = 0;
    const ControllerConstant* controller = bindings.m_Controller;
    if (controller != nullptr && !memory.m_ControllerMemory.IsNull() && bindings.m_ClipSet != nullptr)
    {
        ControllerMemory& controllerMemory = *memory.m_ControllerMemory;
        const uint32_t layers = controller->m_LayerArray.size() < controllerMemory.m_LayerCount
                                    ? controller->m_LayerArray.size()
                                    : controllerMemory.m_LayerCount;
        for (uint32_t i = 0; i < layers; ++i)
        {
            const LayerConstant& layer = LayerAt(*controller, i);
            // A layer without a usable machine claims no values, so they stay open to later layers
            // or the defaults.
            if (!PlaysStateMachine(*controller, layer) ||
                layer.m_StateMachineIndex >= controllerMemory.m_StateMachineMemory.size())
                continue;
            const StateMachineMemory& machine = controllerMemory.StateMachineAt(layer.m_StateMachineIndex);
            const uint32_t set = layer.m_StateMachineMotionSetIndex;
            const float autoWeight =
                set < machine.m_MotionSetAutoWeightArray.size() ? machine.m_MotionSetAutoWeightArray[set] : 0.0f;
            // The first layer is the base and applies in full whatever its stored weight. Others
            // multiply: a layer weight of 0.5 and an automatic weight of 0.8 give 0.4.
            const float weight = i == 0 ? 1.0f : controllerMemory.LayerWeight(i) * autoWeight;
            const bool additive = layer.m_LayerBlendingMode == kLayerAdditive;
            LayerContext context{bindings, *controller, layer, i, additive, controllerWorkspace, controllerMemory,
                                 clipMemory, input, workspace, i == 0 ? &values : nullptr, hasMotion, humanoid};
            bool direct = false;
            const uint32_t slots = EvaluateLayer(context, direct);
            // Applied after evaluation, because clips may drive values this layer is not allowed
            // to write; those are sampled but then dropped.
            if (i < bindings.m_ClipSet->m_LayerCount && bindings.m_ClipSet->m_LayerMasks != nullptr &&
                bindings.m_ClipSet->m_LayerMasks[i] != nullptr)
                ValueArrayMaskAnd(*controllerWorkspace.m_LayerMask, *bindings.m_ClipSet->m_LayerMasks[i]);
            if (direct)
            {
                // The values are already in the output, so only the bookkeeping is left. A value
                // the layer mask excludes may have been sampled into the output as well; marking
                // it unwritten lets the default replace it at the end.
                ValueArrayMaskCopy(*controllerWorkspace.m_UnwrittenMask, *controllerWorkspace.m_LayerMask);
                ValueArrayMaskInvert(*controllerWorkspace.m_UnwrittenMask);
            }
            else
            {
                ValueArrayLayerBlend(*bindings.m_DefaultValues, *controllerWorkspace.m_LayerOutput.m_Values,
                                     *controllerWorkspace.m_LayerMask, additive, values,
                                     *controllerWorkspace.m_UnwrittenMask, weight);
            }
            if (hasMotion)
            {
                // With no slots the base has no motion to offer and the output is reset. Later
                // layers start from what the layers below them left, so they go through the mix.
                if (i == 0 && slots == 0)
                    InitMotionOutput(*output.m_MotionOutput);
                else
                {
                    const bool rootFlag = HasRootMotionBone(context) && i < bindings.m_LayerCount &&
                                          bindings.m_LayerRootFlags != nullptr && bindings.m_LayerRootFlags[i] != 0;
                    MixLayerMotion(*controllerWorkspace.m_LayerOutput.m_Motion, i != 0, additive, *output.m_MotionOutput,
                                   SelectionOf(context, rootFlag), weight);
                }
            }
            if (humanoid)
            {
                // Both poses are reset together, since the layers above go on mixing into the
                // pair.
                if (i == 0 && slots == 0)
                {
                    HumanPoseReset(*output.m_HumanPoseOutput);
                    HumanPoseReset(*output.m_HumanPoseBaseOutput);
                }
                else
                    MixLayerPose(*bindings.m_Avatar->m_Human, *controllerWorkspace.m_LayerOutput.m_HumanPose,
                                 BodyMaskBits(layer.m_BodyMask), i, additive, *output.m_HumanPoseOutput,
                                 *output.m_HumanPoseBaseOutput, weight);
            }
        }
    }
    // Has to follow the last layer and precede the gather, which hands final values to the
    // parameters.
    ValueArrayCopyMasked(*bindings.m_DefaultValues, values, *controllerWorkspace.m_UnwrittenMask);
    // Copies curve-driven values back into the controller's parameters, where the next
    // EvaluateStateMachines call sees them in its conditions. The map is indexed by parameter, so
    // a length that differs from the parameter list, such as 0 after a failed allocation, skips
    // the step.
    if (controller != nullptr && !memory.m_ControllerMemory.IsNull() && bindings.m_ClipSet != nullptr &&
        bindings.m_ClipSet->m_ParameterMap != nullptr && bindings.m_ValueConstant != nullptr &&
        controller->m_Values.Get() != nullptr &&
        bindings.m_ClipSet->m_ParameterCount == controller->m_Values->m_ValueArray.size())
        ValueArrayGather(*bindings.m_ValueConstant, values, *controller->m_Values, *memory.m_ControllerMemory->m_Values,
                         bindings.m_ClipSet->m_ParameterMap);
    // Comes last because it needs the fully mixed motion and pose and the foot speeds gathered
    // over all layers.
    if (humanoid)
        FeetPivot(*bindings.m_Avatar->m_Human, input, output, memory, workspace);
}
}  // namespace stridon
