/*
 * Walks the controller, avatar and clip constants and reports the first broken rule as text. Each
 * Validate function makes one Check and hands it down through the helpers, from machine to state
 * to transition or blend node, so one fault anywhere below makes the result false. A helper leaves
 * early where going on would read through a null link or past an array, and otherwise carries on.
 * The error string is written only on a fault and keeps its old content when everything holds.
 * Several rules, such as parents before children, are what lets code elsewhere walk the data
 * without testing it again.
 */
#include "Runtime/Animator/Stridon/ConstantValidation.h"

#include <cmath>
#include <vector>

#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Core/StringUtility.h"

namespace stridon
{
namespace
{
// Collects the first fault; later checks still run but keep it.
class Check
{
public:
    // Keeps a reference, so the string must outlive the Check. It is not cleared here.
    explicit Check(std::string& error) : m_Error(error) {}

    // A literal: no text is made while every check holds.
    bool That(bool condition, const char* fault)
    {
        // Returns the condition itself and not the overall state, so a caller can guard its next
        // read even when an earlier fault has already been recorded.
        if (!condition && m_Ok)
        {
            m_Error = fault;
            m_Ok = false;
        }
        return condition;
    }
    // The caller builds this text before the call, whether or not the condition holds, so the
    // values it prints must be readable even when the check fails.
    bool That(bool condition, const std::string& fault)
    {
        if (!condition && m_Ok)
        {
            m_Error = fault;
            m_Ok = false;
        }
        return condition;
    }
    bool Ok() const { return m_Ok; }

private:
    std::string& m_Error;
    bool m_Ok = true;
};

// The index of a layer that plays no state machine. ValidateControllerConstant skips such a layer.
bool IsNone(uint32_t index) { return index == 0xFFFFFFFFu; }

// True for an empty array. Callers test this before they follow the links, since a null link would
// be dereferenced in their loops.
template <class T>
bool AllLinked(const BlobArray<OffsetPtr<T>>& links)
{
    for (const OffsetPtr<T>& link : links)
        if (link.IsNull())
            return false;
    return true;
}

// Each kind's indices 0 .. n - 1, each once, and the defaults laid out the same way.
void CheckValues(Check& check, const ValueArrayConstant* constant, const ValueArray* defaults)
{
    if (!check.That(constant != nullptr && defaults != nullptr, "the parameters are missing"))
        return;
    const ValueCounts counts = CountValueKinds(*constant);
    // Indexed by value type, with 0 for the types that are not checked here. Bools appear twice
    // because triggers are stored among them.
    const uint32_t sizes[11] = {0, counts.floats, 0, counts.ints, counts.bools, 0, counts.positions,
                                counts.quaternions, counts.scales, counts.bools, 0};
    std::vector<uint8_t> seen[11];
    for (uint32_t type = 0; type < 11; ++type)
        seen[type].assign(sizes[type], 0);
    for (const ValueConstant& value : constant->m_ValueArray)
    {
        // The range test has to come first, as the type is used as an index into the table right
        // after it.
        if (value.m_Type >= 11 || sizes[value.m_Type] == 0)
            continue;
        // Bools and triggers draw on one range of indices, so a bool and a trigger both at index 2
        // are a clash.
        const uint32_t kind = value.m_Type == kTriggerValueType ? kBoolValueType : value.m_Type;
        const bool inside = value.m_Index < sizes[kind];
        // Must return on failure: the index is used on the seen list next. With n parameters of a
        // kind, none past the end and none twice, the indices fill 0 to n - 1 without a gap.
        if (!check.That(inside, FormatString("parameter %u has index %u past the %u values of its kind", value.m_ID,
                                             value.m_Index, sizes[kind])))
            return;
        if (!check.That(seen[kind][value.m_Index] == 0,
                        FormatString("two parameters share index %u of one kind", value.m_Index)))
            return;
        seen[kind][value.m_Index] = 1;
    }
    // With equal sizes, an index that passed above is also valid in the default values.
    check.That(defaults->m_BoolValues.size() == counts.bools && defaults->m_IntValues.size() == counts.ints &&
                   defaults->m_FloatValues.size() == counts.floats &&
                   defaults->m_PositionValues.size() == counts.positions &&
                   defaults->m_QuaternionValues.size() == counts.quaternions &&
                   defaults->m_ScaleValues.size() == counts.scales,
               "the default values do not match the parameters");
}

// Modes are compared with kConditionNotEqual as the highest one accepted. The threshold and exit
// time may be infinite but not NaN, which would make every ordered comparison false.
void CheckCondition(Check& check, const ConditionConstant& condition)
{
    check.That(condition.m_ConditionMode <= kConditionNotEqual,
               FormatString("a condition has the unknown mode %u", condition.m_ConditionMode));
    check.That(!std::isnan(condition.m_EventThreshold) && !std::isnan(condition.m_ExitTime),
               "a condition's threshold is not a number");
}

// Serves both a state's own transitions and the any-state ones, which lead into the same list of
// states. With 3 states the destinations 0 to 2 pass and 3 is refused.
void CheckTransitions(Check& check, const BlobArray<OffsetPtr<TransitionConstant>>& transitions, uint32_t stateCount)
{
    if (!check.That(AllLinked(transitions), "a transition is missing"))
        return;
    for (const OffsetPtr<TransitionConstant>& link : transitions)
    {
        const TransitionConstant& transition = *link;
        check.That(transition.m_DestinationState < stateCount,
                   FormatString("a transition leads to state %u of %u", transition.m_DestinationState, stateCount));
        check.That(std::isfinite(transition.m_TransitionDuration) && std::isfinite(transition.m_TransitionOffset),
                   "a transition's duration or offset is not a number");
        // Gives up on this transition's conditions only, and the remaining transitions are still
        // checked.
        if (!check.That(AllLinked(transition.m_ConditionConstantArray), "a condition is missing"))
            continue;
        for (const OffsetPtr<ConditionConstant>& condition : transition.m_ConditionConstantArray)
            CheckCondition(check, *condition);
    }
}

// Children must have a higher index than their parent, so a walk down the tree always ends: node 2
// may have child 5, but neither itself nor node 1. A node without children needs no blend data and
// is done after that test.
void CheckBlendNode(Check& check, const BlendTreeConstant& tree, uint32_t index)
{
    const BlendTreeNodeConstant& node = *tree.m_NodeArray[index];
    const uint32_t nodeCount = tree.m_NodeArray.size();
    for (uint32_t child : node.m_ChildIndices)
        check.That(child > index && child < nodeCount,
                   FormatString("blend node %u has the child %u (children follow their parent)", index, child));
    const uint32_t n = node.m_ChildIndices.size();
    if (n == 0)
        return;
    if (node.m_BlendType == kBlend1d)
    {
        // One threshold per child, so both arrays can be read with the same child number.
        const Blend1dDataConstant* data = node.m_Blend1dData.Get();
        if (!check.That(data != nullptr && data->m_ChildThresholdArray.size() == n,
                        FormatString("blend node %u has not one threshold per child", index)))
            return;
        for (float threshold : data->m_ChildThresholdArray)
            check.That(!std::isnan(threshold), "a blend threshold is not a number");
    }
    else if (node.m_BlendType <= kBlendFreeformCartesian2d)
    {
        const Blend2dDataConstant* data = node.m_Blend2dData.Get();
        // Multiplied in 64 bits, because 65536 children would give 0 pairs in 32 bits and match an
        // empty array.
        const uint64_t pairs = uint64_t(n) * n;
        // Simple directional blending needs just the positions. The other 2D types also need a
        // magnitude and a neighbour list per child, and pair tables with an entry for each ordered
        // pair, so 4 children need 16.
        if (!check.That(data != nullptr && data->m_ChildPositionArray.size() == n &&
                            (node.m_BlendType == kBlendSimpleDirectional2d ||
                             (data->m_ChildMagnitudeArray.size() == n && data->m_ChildPairVectorArray.size() == pairs &&
                              data->m_ChildPairAvgMagInvArray.size() == pairs &&
                              data->m_ChildNeighborListArray.size() == n)),
                        FormatString("blend node %u has not its 2D data for %u children", index, n)))
            return;
        // Neighbours are child numbers of this node and not node indices of the tree, hence the
        // limit n.
        for (const MotionNeighborList& list : data->m_ChildNeighborListArray)
            for (uint32_t neighbour : list.m_NeighborArray)
                check.That(neighbour < n, FormatString("blend node %u names the neighbour %u", index, neighbour));
    }
}

// The set count of the state may be lower than its machine's but not higher. Each of its sets then
// names one of the state's own blend trees.
void CheckState(Check& check, const StateConstant& state, uint32_t stateCount, uint32_t motionSets)
{
    CheckTransitions(check, state.m_TransitionConstantArray, stateCount);
    check.That(state.m_MotionSetCount <= motionSets,
               FormatString("a state has %u motion sets, its state machine %u", state.m_MotionSetCount, motionSets));
    check.That(std::isfinite(state.m_Speed) && std::isfinite(state.m_CycleOffset), "a state's speed is not a number");
    if (!check.That(AllLinked(state.m_BlendTreeConstantArray), "a blend tree is missing"))
        return;
    for (uint32_t i = 0; i < state.m_MotionSetCount; ++i)
    {
        const int32_t tree = state.m_BlendTreeConstantIndexArray.Get()[i];
        // -1 stands for no tree and is let through by itself, since as an unsigned number it would
        // fail the size test. With 2 trees, -1, 0 and 1 pass.
        check.That(tree >= -1 && (tree == -1 || static_cast<uint32_t>(tree) < state.m_BlendTreeConstantArray.size()),
                   FormatString("a state's motion set %u names the blend tree %d", i, tree));
    }
    for (const OffsetPtr<BlendTreeConstant>& tree : state.m_BlendTreeConstantArray)
    {
        // The nodes are dereferenced by CheckBlendNode, so a tree with a null node is passed over
        // and the next tree is checked.
        if (!check.That(AllLinked(tree->m_NodeArray), "a blend tree node is missing"))
            continue;
        for (uint32_t node = 0; node < tree->m_NodeArray.size(); ++node)
            CheckBlendNode(check, *tree, node);
    }
}

// The states are tested for null first, because both their number and their content are used
// below.
void CheckStateMachine(Check& check, const StateMachineConstant& machine)
{
    const uint32_t states = machine.m_StateConstantArray.size();
    if (!check.That(AllLinked(machine.m_StateConstantArray), "a state is missing"))
        return;
    // A machine without states has no valid default, so its value is ignored.
    check.That(states == 0 || machine.m_DefaultState < states,
               FormatString("the default state %u of %u", machine.m_DefaultState, states));
    CheckTransitions(check, machine.m_AnyStateTransitionConstantArray, states);
    for (const OffsetPtr<StateConstant>& state : machine.m_StateConstantArray)
        CheckState(check, *state, states, machine.m_MotionSetCount);
}

// A missing skeleton passes, since avatars need not have each kind. Parents before children means
// that one pass in index order can compute globals, and that a climb through the parents, as in
// ChainOf, always ends.
void CheckSkeleton(Check& check, const Skeleton* skeleton, const char* name)
{
    if (skeleton == nullptr)
        return;
    for (uint32_t i = 0; i < skeleton->m_NodeCount; ++i)
    {
        const Node& node = skeleton->NodeAt(i);
        // For node 0 the range leaves -1 as the one possible parent, which makes it a root.
        check.That(node.m_ParentId >= -1 && node.m_ParentId < static_cast<int32_t>(i) && (i == 0 ? node.m_ParentId == -1 : true),
                   FormatString("node %u of the %s has the parent %d (parents come before children)", i, name,
                                node.m_ParentId));
        // Axes are optional, with -1 for a node that has none.
        check.That(node.m_AxesId >= -1 && node.m_AxesId < static_cast<int32_t>(skeleton->m_AxesArray.size()),
                   FormatString("node %u of the %s names the axes %d", i, name, node.m_AxesId));
    }
}

// An absent or empty pose passes. Without a skeleton the node count is 0, so a pose with
// transforms but no skeleton is a fault.
void CheckPose(Check& check, const SkeletonPose* pose, const Skeleton* skeleton, const char* name)
{
    const uint32_t nodes = skeleton != nullptr ? skeleton->m_NodeCount : 0;
    if (pose != nullptr)
        check.That(pose->m_X.size() == 0 || pose->m_X.size() == nodes,
                   FormatString("the %s has %u transforms for %u nodes", name, pose->m_X.size(), nodes));
}

void CheckIndices(Check& check, const int32_t* indices, uint32_t count, uint32_t limit, const char* name)
{
    for (uint32_t i = 0; i < count; ++i)
        check.That(indices[i] >= -1 && indices[i] < static_cast<int32_t>(limit),
                   FormatString("entry %u of %s is %d, outside its %u nodes", i, name, indices[i], limit));
}

uint32_t NodeCount(const Skeleton* skeleton) { return skeleton != nullptr ? skeleton->m_NodeCount : 0; }

// What the humanoid passes read without testing: the hips, a pose of the human skeleton, every
// human node mapped into the avatar skeleton or marked absent, the hands it claims, and numbers
// the retargeting multiplies by.
void CheckHumanoid(Check& check, const AvatarConstant& constant, const Human& human, uint32_t humanNodes)
{
    // CheckIndices accepts -1 for a bone that is absent, but entry 0 is required here.
    check.That(human.m_HumanBoneIndex[0] >= 0, "the humanoid has no hips");
    // Stricter than CheckPose, which lets a missing or empty pose through. The same holds for the
    // two index maps below, which may be empty for an avatar without human nodes.
    check.That(human.m_SkeletonPose.Get() != nullptr && human.m_SkeletonPose->m_X.size() == humanNodes,
               "the humanoid has no pose of its skeleton");
    check.That(constant.m_HumanSkeletonIndexArray.size() == humanNodes, "the human index map is not one per human node");
    check.That(constant.m_HumanSkeletonReverseIndexArray.size() == NodeCount(constant.m_AvatarSkeleton.Get()),
               "the reverse human index map is not one per node");
    // A hand may be absent as long as its flag does not claim it.
    check.That(!human.m_HasLeftHand || human.m_LeftHand.Get() != nullptr, "the humanoid's left hand is missing");
    check.That(!human.m_HasRightHand || human.m_RightHand.Get() != nullptr, "the humanoid's right hand is missing");
    // Zero is accepted for a mass, while negative, infinite and NaN values are not.
    for (float mass : human.m_HumanBoneMass)
        check.That(std::isfinite(mass) && mass >= 0, "a human bone's mass is not a number");
    const float settings[] = {human.m_Scale,        human.m_ArmTwist,   human.m_ForeArmTwist, human.m_UpperLegTwist,
                              human.m_LegTwist,     human.m_ArmStretch, human.m_LegStretch,   human.m_FeetSpacing,
                              human.m_RootX.t.x,    human.m_RootX.t.y,  human.m_RootX.t.z,    human.m_RootX.q.x,
                              human.m_RootX.q.y,    human.m_RootX.q.z,  human.m_RootX.q.w};
    // One infinite or NaN setting would spread through each transform it is multiplied into.
    for (float value : settings)
        check.That(std::isfinite(value), "a humanoid setting is not a number");
}
}  // namespace

bool ValidateControllerConstant(const ControllerConstant& constant, std::string& error)
{
    Check check(error);
    CheckValues(check, constant.m_Values.Get(), constant.m_DefaultValues.Get());
    // The loops below dereference both arrays, so a null link ends the validation here. The error
    // text is already set, either by this check or by an earlier one.
    if (!check.That(AllLinked(constant.m_StateMachineArray) && AllLinked(constant.m_LayerArray),
                    "a layer or state machine is missing"))
        return false;
    const uint32_t machines = constant.m_StateMachineArray.size();
    for (const OffsetPtr<LayerConstant>& link : constant.m_LayerArray)
    {
        const LayerConstant& layer = *link;
        // The motion set and weight of such a layer are not checked either.
        if (IsNone(layer.m_StateMachineIndex))
            continue;
        // The machine is looked up right after this, so a bad index moves on to the next layer.
        if (!check.That(layer.m_StateMachineIndex < machines,
                        FormatString("a layer plays state machine %u of %u", layer.m_StateMachineIndex, machines)))
            continue;
        const StateMachineConstant& machine = *constant.m_StateMachineArray[layer.m_StateMachineIndex];
        // A machine with no motion sets cannot be played by a layer, since even set 0 fails this
        // test.
        check.That(layer.m_StateMachineMotionSetIndex < machine.m_MotionSetCount,
                   FormatString("a layer plays motion set %u of %u", layer.m_StateMachineMotionSetIndex,
                                machine.m_MotionSetCount));
        check.That(std::isfinite(layer.m_DefaultWeight), "a layer's weight is not a number");
    }
    // Each layer plays one motion set: a machine cannot have more sets than there are layers, and
    // every set costs per-frame blocks, so a damaged count must not size them.
    const uint32_t layers = constant.m_LayerArray.size();
    for (const OffsetPtr<StateMachineConstant>& machine : constant.m_StateMachineArray)
    {
        // Three layers allow up to 3 sets. With no layers a machine may still have one.
        check.That(machine->m_MotionSetCount <= (layers > 0 ? layers : 1),
                   FormatString("a state machine has %u motion sets for %u layers", machine->m_MotionSetCount, layers));
        CheckStateMachine(check, *machine);
    }
    return check.Ok();
}

bool ValidateAvatarConstant(const AvatarConstant& constant, std::string& error)
{
    Check check(error);
    const Skeleton* skeleton = constant.m_AvatarSkeleton.Get();
    const uint32_t nodes = NodeCount(skeleton);
    CheckSkeleton(check, skeleton, "avatar skeleton");
    CheckPose(check, constant.m_AvatarSkeletonPose.Get(), skeleton, "avatar skeleton pose");
    CheckPose(check, constant.m_DefaultPose.Get(), skeleton, "default pose");
    check.That(constant.m_SkeletonNameIDArray.size() == 0 || constant.m_SkeletonNameIDArray.size() == nodes,
               "the skeleton name IDs are not one per node");
    // -1 means no root-motion bone. The number refers to the avatar skeleton, not to the smaller
    // root-motion skeleton checked next.
    check.That(constant.m_RootMotionBoneIndex >= -1 && constant.m_RootMotionBoneIndex < static_cast<int32_t>(nodes),
               FormatString("the root-motion bone %d of %u nodes", constant.m_RootMotionBoneIndex, nodes));
    const Skeleton* rootMotion = constant.m_RootMotionSkeleton.Get();
    CheckSkeleton(check, rootMotion, "root-motion skeleton");
    CheckPose(check, constant.m_RootMotionSkeletonPose.Get(), rootMotion, "root-motion skeleton pose");
    check.That(constant.m_RootMotionSkeletonIndexArray.size() == 0 ||
                   constant.m_RootMotionSkeletonIndexArray.size() == NodeCount(rootMotion),
               "the root-motion index map is not one per node");
    // The map has an entry per root-motion node but its values are avatar nodes, so the limit is
    // the avatar's node count.
    CheckIndices(check, constant.m_RootMotionSkeletonIndexArray.begin(), constant.m_RootMotionSkeletonIndexArray.size(),
                 nodes, "the root-motion index map");
    if (const Human* human = constant.m_Human.Get())
    {
        const uint32_t humanNodes = NodeCount(human->m_Skeleton.Get());
        CheckSkeleton(check, human->m_Skeleton.Get(), "human skeleton");
        CheckPose(check, human->m_SkeletonPose.Get(), human->m_Skeleton.Get(), "human skeleton pose");
        CheckIndices(check, human->m_HumanBoneIndex.data(), kHumanBoneCount, humanNodes, "the human bones");
        // The colliders have their own array, so its size is the limit here and not the number of
        // human nodes.
        CheckIndices(check, human->m_ColliderIndex.data(), kHumanBoneCount, human->m_ColliderArray.size(),
                     "the human colliders");
        // Hand bones are nodes of the human skeleton too. Whether a missing hand is a fault is
        // decided in CheckHumanoid.
        for (const Hand* hand : {human->m_LeftHand.Get(), human->m_RightHand.Get()})
            if (hand != nullptr)
                CheckIndices(check, hand->m_HandBoneIndex.data(), kHandBoneCount, humanNodes, "the hand bones");
        check.That(constant.m_HumanSkeletonIndexArray.size() == 0 ||
                       constant.m_HumanSkeletonIndexArray.size() == humanNodes,
                   "the human index map is not one per human node");
        check.That(constant.m_HumanSkeletonReverseIndexArray.size() == 0 ||
                       constant.m_HumanSkeletonReverseIndexArray.size() == nodes,
                   "the reverse human index map is not one per node");
        // The two maps run in opposite directions, so their limits are swapped: human to avatar is
        // limited by the avatar's nodes, avatar to human by the human ones.
        CheckIndices(check, constant.m_HumanSkeletonIndexArray.begin(), constant.m_HumanSkeletonIndexArray.size(), nodes,
                     "the human index map");
        CheckIndices(check, constant.m_HumanSkeletonReverseIndexArray.begin(),
                     constant.m_HumanSkeletonReverseIndexArray.size(), humanNodes, "the reverse human index map");
        // Runs when the avatar really has human nodes. Otherwise the checks above, which accept
        // empty maps, are sufficient.
        if (humanNodes > 0)
            CheckHumanoid(check, constant, *human, humanNodes);
    }
    return check.Ok();
}

bool ValidateClipMuscleConstant(const ClipMuscleConstant& muscle, std::string& error)
{
    Check check(error);
    const Clip* clip = muscle.m_Clip.Get();
    // The rest of the function reads through this pointer, so a clip without curves ends it at
    // once.
    if (!check.That(clip != nullptr, "the clip has no curves"))
        return false;
    const StreamedClip& streamed = clip->m_StreamedClip;
    const uint32_t words = streamed.data.size();
    // Each pass takes one frame record: two words, the second of them the number of keys, then
    // five words per key. Even a record without keys moves on by two words, so the loop ends. It
    // also stops at the first fault, because the position of the next record depends on this one.
    for (uint32_t at = 0; at < words && check.Ok();)
    {
        if (!check.That(words - at >= 2, "the key stream ends inside a frame record"))
            break;
        const uint32_t keys = streamed.data[at + 1];
        // Divides what is left instead of multiplying the count, which could overflow: 858993460
        // keys times 5 wraps to 4 in 32 bits and would seem to fit. With 12 words left, (12 - 2) /
        // 5 allows exactly 2 keys.
        if (!check.That(keys <= (words - at - 2) / 5, "the key stream ends inside a frame's keys"))
            break;
        for (uint32_t k = 0; k < keys; ++k)
            check.That(streamed.data[at + 2 + 5 * k] < streamed.curveCount, "a key names a curve the clip lacks");
        at += 2 + 5 * keys;
    }
    const DenseClip& dense = clip->m_DenseClip;
    // The sign is tested before the cast, which would turn a negative frame count into a huge one.
    // 30 frames of 4 curves need 120 samples. The last condition refuses curves with zero frames,
    // where the product of 0 would match an empty array.
    check.That(dense.m_FrameCount >= 0 &&
                   uint64_t(dense.m_FrameCount) * dense.m_CurveCount == dense.m_SampleArray.size() &&
                   (dense.m_CurveCount == 0 || dense.m_FrameCount > 0),
               "the dense samples are not one per curve and frame");
    check.That(std::isfinite(dense.m_SampleRate) && std::isfinite(dense.m_BeginTime), "the dense timing is not a number");
    // ClipTimeAt and ClipPosition compute with these three, so a NaN here would reach each sampled
    // time.
    check.That(std::isfinite(muscle.m_StartTime) && std::isfinite(muscle.m_StopTime) && std::isfinite(muscle.m_CycleOffset),
               "the clip's time range is not a number");
    // Curves are numbered streamed first, then dense, then constant: 10, 4 and 6 of them make 19
    // the highest index. The sum is taken in 64 bits so that large counts cannot wrap to a small
    // total.
    const uint64_t curves = uint64_t(streamed.curveCount) + dense.m_CurveCount + clip->m_ConstantClip.data.size();
    for (int32_t index : muscle.m_IndexArray)
        check.That(index >= -1 && index < static_cast<int64_t>(curves), "the clip's index table names a missing curve");
    return check.Ok();
}
}  // namespace stridon
