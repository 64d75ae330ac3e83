/*
 * Turns a ControllerDesc into the constant data of an AnimatorController. BuildController clears
 * the controller and runs a Builder, which writes parameters, then state machines with their
 * states, transitions and blend trees, then layers, all through an allocator that counts bytes.
 * Names are hashed on the way and recorded in the controller's name table, while blend tree leaves
 * append to one clip list shared by the whole controller. Unknown state names and clip numbers
 * stop the build with an error text. The constant, its size and the clip list are handed to the
 * controller after a complete build.
 */
#include <cmath>
#include <new>

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Core/MemoryLabels.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"
#include "tools/Writers/Animator/RecordAllocation.h"

using namespace stridon;

namespace animatorbuilders
{
namespace
{
// Counts what the constant takes, for its stored size.
class CountingAllocator : public memory::Allocator
{
public:
    explicit CountingAllocator(memory::Allocator& inner) : m_Inner(inner) {}
    void* Allocate(size_t size, size_t alignment) override
    {
        // Counts the worst padding an allocation can need, so the total is an upper bound. For
        // example, 12 bytes at alignment 8 count as 19.
        m_Bytes += size + alignment - 1;
        return m_Inner.Allocate(size, alignment);
    }
    // The count is not reduced here, so the total covers everything ever requested.
    void Deallocate(void* address) override { m_Inner.Deallocate(address); }
    uint64_t GetBytes() const { return m_Bytes; }

private:
    memory::Allocator& m_Inner;
    uint64_t m_Bytes = 0;
};

// Allocates the array of links and gives each link its own new record, so callers can dereference
// elements at once and fill them in place.
template <class T>
void Links(BlobArray<OffsetPtr<T>>& links, size_t count, memory::Allocator& allocator)
{
    links.Allocate(allocator, static_cast<uint32_t>(count), 8);
    for (OffsetPtr<T>& link : links)
        link.Set(NewRecord<T>(allocator));
}

// Holds references to its inputs, which must outlive it. The clip list grows during Build and is
// never cleared, so one Builder serves one build.
class Builder
{
public:
    Builder(const ControllerDesc& description, const std::vector<int32_t>& pool, AnimatorController& controller,
            memory::Allocator& allocator)
        : m_Description(description), m_Pool(pool), m_Controller(controller), m_Allocator(allocator)
    {
    }

    // Returns null with the error set at the first state machine that fails. Records made up to
    // then stay in the allocator until BuildController resets it. Parameters and layers have no
    // failing path.
    ControllerConstant* Build(std::string& error)
    {
        ControllerConstant* constant = NewRecord<ControllerConstant>(m_Allocator);
        BuildParameters(*constant);
        Links(constant->m_StateMachineArray, m_Description.machines.size(), m_Allocator);
        for (size_t i = 0; i < m_Description.machines.size(); ++i)
            if (!BuildMachine(m_Description.machines[i], *constant->m_StateMachineArray[static_cast<uint32_t>(i)], error))
                return nullptr;
        Links(constant->m_LayerArray, m_Description.layers.size(), m_Allocator);
        for (size_t i = 0; i < m_Description.layers.size(); ++i)
            BuildLayer(m_Description.layers[i], *constant->m_LayerArray[static_cast<uint32_t>(i)]);
        return constant;
    }

    // Complete once Build has succeeded. It holds entries of the pool in leaf order, and a clip
    // used by two leaves appears twice.
    const std::vector<int32_t>& GetClipList() const { return m_ClipList; }

private:
    uint32_t Name(const std::string& text)
    {
        const uint32_t id = CRC32(text.c_str());
        // emplace leaves an existing entry alone, so naming the same text repeatedly does no harm.
        m_Controller.GetNameTable().emplace(id, text);
        return id;
    }

    // Works in two passes: the first gives each parameter an index within its type, and the
    // resulting counts size the default arrays that the second pass fills.
    void BuildParameters(ControllerConstant& constant)
    {
        const std::vector<ParameterDesc>& parameters = m_Description.parameters;
        ValueArrayConstant* values = NewRecord<ValueArrayConstant>(m_Allocator);
        values->m_ValueArray.Allocate(m_Allocator, static_cast<uint32_t>(parameters.size()), 4);
        // One counter per value type, indexed by the type number, so types must be below 11.
        uint32_t next[11] = {};
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            // Triggers are stored among the bools and must share their counter, or a bool and a
            // trigger would get the same slot. The types float, bool, trigger, float get the
            // indices 0, 0, 1, 1. The constant still records the trigger type.
            const uint32_t kind = parameters[i].type == kTriggerValueType ? kBoolValueType : parameters[i].type;
            values->m_ValueArray[static_cast<uint32_t>(i)] = {Name(parameters[i].name), 0, parameters[i].type,
                                                              next[kind]++};
        }
        constant.m_Values.Set(values);
        ValueArray* defaults = NewRecord<ValueArray>(m_Allocator);
        defaults->m_BoolValues.Allocate(m_Allocator, next[kBoolValueType], 1);
        defaults->m_IntValues.Allocate(m_Allocator, next[kIntValueType], 4);
        defaults->m_FloatValues.Allocate(m_Allocator, next[kFloatValueType], 4);
        for (const ValueConstant& value : values->m_ValueArray)
        {
            // Values were written in parameter order, so an element's offset from the start is
            // also its parameter number.
            const float given = parameters[static_cast<size_t>(&value - values->m_ValueArray.begin())].value;
            if (value.m_Type == kFloatValueType)
                defaults->m_FloatValues[value.m_Index] = given;
            else if (value.m_Type == kIntValueType)
                defaults->m_IntValues[value.m_Index] = static_cast<int32_t>(given);
            else
                defaults->m_BoolValues[value.m_Index] = given != 0;
        }
        constant.m_DefaultValues.Set(defaults);
    }

    void BuildLayer(const LayerDesc& description, LayerConstant& layer)
    {
        // A negative number in the description means that the layer has no state machine.
        layer.m_StateMachineIndex = description.stateMachine < 0 ? kNoStateMachine
                                                                 : static_cast<uint32_t>(description.stateMachine);
        layer.m_StateMachineMotionSetIndex = description.motionSet;
        layer.m_LayerBlendingMode = description.blending;
        layer.m_DefaultWeight = description.weight;
        layer.m_IKPass = description.ikPass;
        layer.m_SyncedLayerAffectsTiming = description.synced;
        // The 64-bit mask is split into its low and high halves: 0x0000000300000005 becomes word0
        // = 5 and word1 = 3.
        layer.m_BodyMask.word0 = static_cast<uint32_t>(description.bodyMask);
        layer.m_BodyMask.word1 = static_cast<uint32_t>(description.bodyMask >> 32);
        SkeletonMask* mask = NewRecord<SkeletonMask>(m_Allocator);
        mask->m_Data.Allocate(m_Allocator, static_cast<uint32_t>(description.mask.size()), 4);
        // Mask entries go through Name, so their text lands in the name table beside the states
        // and parameters.
        for (size_t i = 0; i < description.mask.size(); ++i)
            mask->m_Data[static_cast<uint32_t>(i)] = {Name(description.mask[i].first), description.mask[i].second};
        layer.m_SkeletonMask.Set(mask);
    }

    bool BuildMachine(const StateMachineDesc& description, StateMachineConstant& machine, std::string& error)
    {
        machine.m_MotionSetCount = description.motionSetCount;
        Links(machine.m_StateConstantArray, description.states.size(), m_Allocator);
        // An empty default name selects state 0. A name that is given but matches no state is an
        // error.
        int32_t defaultState = description.defaultState.empty() ? 0 : StateIndex(description, description.defaultState);
        if (defaultState < 0)
        {
            error = "no state " + description.defaultState;
            return false;
        }
        machine.m_DefaultState = static_cast<uint32_t>(defaultState);
        for (size_t i = 0; i < description.states.size(); ++i)
            if (!BuildState(description, description.states[i], *machine.m_StateConstantArray[static_cast<uint32_t>(i)],
                            error))
                return false;
        // The any-state transitions use the same code as those of single states; their
        // destinations are also looked up in this machine.
        return BuildTransitions(description, description.anyState, machine.m_AnyStateTransitionConstantArray, error);
    }

    // Returns the position of the first state with this name, or -1. With duplicate names the
    // later states cannot be reached by name.
    static int32_t StateIndex(const StateMachineDesc& machine, const std::string& name)
    {
        for (size_t i = 0; i < machine.states.size(); ++i)
            if (machine.states[i].name == name)
                return static_cast<int32_t>(i);
        return -1;
    }

    bool BuildTransitions(const StateMachineDesc& machine, const std::vector<TransitionDesc>& descriptions,
                          BlobArray<OffsetPtr<TransitionConstant>>& transitions, std::string& error)
    {
        Links(transitions, descriptions.size(), m_Allocator);
        for (size_t i = 0; i < descriptions.size(); ++i)
        {
            const TransitionDesc& description = descriptions[i];
            TransitionConstant& transition = *transitions[static_cast<uint32_t>(i)];
            // Looked up in the description, not in the built records, so a transition may lead to
            // a state that has not been built yet.
            const int32_t destination = StateIndex(machine, description.destination);
            if (destination < 0)
            {
                error = "no state " + description.destination;
                return false;
            }
            transition.m_DestinationState = static_cast<uint32_t>(destination);
            // The position within its own list, so transitions of different states can have equal
            // ids.
            transition.m_ID = static_cast<uint32_t>(i);
            transition.m_UserID = CRC32(description.destination.c_str());
            transition.m_TransitionDuration = description.duration;
            transition.m_TransitionOffset = description.offset;
            transition.m_Atomic = description.atomic;
            transition.m_CanTransitionToSelf = description.canTransitionToSelf;
            Links(transition.m_ConditionConstantArray, description.conditions.size(), m_Allocator);
            for (size_t c = 0; c < description.conditions.size(); ++c)
            {
                const ConditionDesc& given = description.conditions[c];
                ConditionConstant& condition = *transition.m_ConditionConstantArray[static_cast<uint32_t>(c)];
                condition.m_ConditionMode = given.mode;
                // A condition without a parameter gets id 0, and no empty name enters the table.
                condition.m_EventID = given.parameter.empty() ? 0 : Name(given.parameter);
                condition.m_EventThreshold = given.threshold;
                condition.m_ExitTime = given.exitTime;
            }
        }
        return true;
    }

    bool BuildState(const StateMachineDesc& machine, const StateDesc& description, StateConstant& state, std::string& error)
    {
        state.m_NameID = Name(description.name);
        // StatePathID must join the names the same way. State Idle of machine Base is hashed as
        // "Base.Idle".
        state.m_PathID = Name(machine.name + "." + description.name);
        state.m_TagID = description.tag.empty() ? 0 : Name(description.tag);
        state.m_Speed = description.speed;
        state.m_CycleOffset = description.cycleOffset;
        state.m_Mirror = description.mirror;
        state.m_IKOnFeet = description.ikOnFeet;
        state.m_Loop = description.loop;
        const uint32_t sets = static_cast<uint32_t>(description.motions.size());
        state.m_MotionSetCount = sets;
        // The local arrays serve to allocate the storage; the state keeps bare pointers to it,
        // with m_MotionSetCount as the length of both.
        BlobArray<int32_t> indices;
        indices.Allocate(m_Allocator, sets, 4);
        BlobArray<LeafInfoConstant> leaves;
        leaves.Allocate(m_Allocator, sets, 8);
        state.m_BlendTreeConstantIndexArray.Set(indices.begin());
        state.m_LeafInfoArray.Set(leaves.begin());
        uint32_t trees = 0;
        // Empty motions get no tree, so they are left out before the tree array is sized.
        for (const MotionDesc& motion : description.motions)
            trees += motion.IsNone() ? 0 : 1;
        Links(state.m_BlendTreeConstantArray, trees, m_Allocator);
        uint32_t tree = 0;
        for (uint32_t set = 0; set < sets; ++set)
        {
            const MotionDesc& motion = description.motions[set];
            LeafInfoConstant& leafInfo = state.m_LeafInfoArray.Get()[set];
            // Must be read before BuildTree appends its clips: it marks where this set's leaves
            // begin in the clip list. For the first state, the motions clip, none, clip give the
            // offsets 0, 1, 1 and the tree indices 0, -1, 1.
            leafInfo.m_IndexOffset = static_cast<uint32_t>(m_ClipList.size());
            if (motion.IsNone())
            {
                state.m_BlendTreeConstantIndexArray.Get()[set] = -1;
                continue;
            }
            state.m_BlendTreeConstantIndexArray.Get()[set] = static_cast<int32_t>(tree);
            std::vector<uint32_t> leafIDs;
            if (!BuildTree(motion, *state.m_BlendTreeConstantArray[tree++], leafIDs, error))
                return false;
            // Leaf ids and clips are appended together in BuildTree, so id i of this set belongs
            // to clip list entry m_IndexOffset + i.
            leafInfo.m_IDArray.Allocate(m_Allocator, static_cast<uint32_t>(leafIDs.size()), 4);
            for (uint32_t i = 0; i < leafIDs.size(); ++i)
                leafInfo.m_IDArray[i] = leafIDs[i];
        }
        return BuildTransitions(machine, description.transitions, state.m_TransitionConstantArray, error);
    }

    // Parents before children, in pre-order; the leaves' clips join the clip list in that order.
    bool BuildTree(const MotionDesc& root, BlendTreeConstant& tree, std::vector<uint32_t>& leafIDs, std::string& error)
    {
        std::vector<const MotionDesc*> nodes;
        std::vector<std::vector<uint32_t>> children;
        // Flattening first fixes the node count and child indices before anything is allocated.
        Flatten(root, nodes, children);
        tree.m_NodeArray.Allocate(m_Allocator, static_cast<uint32_t>(nodes.size()), 8);
        for (uint32_t i = 0; i < nodes.size(); ++i)
        {
            BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(m_Allocator, alignof(BlendTreeNodeConstant));
            tree.m_NodeArray[i].Set(node);
            const MotionDesc& motion = *nodes[i];
            // A clip number of zero or more marks a leaf; negative numbers mark blend nodes.
            if (motion.clip >= 0)
            {
                if (static_cast<size_t>(motion.clip) >= m_Pool.size())
                {
                    error = "no clip " + std::to_string(motion.clip);
                    return false;
                }
                // The id is the clip's number in the pool, while the index is its place in the
                // controller's clip list. Pool clip 5 used by the third leaf gets id 5 and index
                // 2. The index has to be taken before the push below.
                node->m_ClipID = static_cast<uint32_t>(motion.clip);
                node->m_ClipIndex = static_cast<uint32_t>(m_ClipList.size());
                node->m_Duration = motion.timeScale;
                node->m_CycleOffset = motion.cycleOffset;
                node->m_Mirror = motion.mirror;
                m_ClipList.push_back(m_Pool[static_cast<size_t>(motion.clip)]);
                leafIDs.push_back(node->m_ClipID);
                continue;
            }
            node->m_BlendType = motion.blendType;
            // Here a missing parameter is marked by kNoBlendEvent, not by 0 as in conditions.
            node->m_BlendEventID = motion.parameter.empty() ? kNoBlendEvent : Name(motion.parameter);
            node->m_BlendEventYID = motion.parameterY.empty() ? kNoBlendEvent : Name(motion.parameterY);
            node->m_ChildIndices.Allocate(m_Allocator, static_cast<uint32_t>(children[i].size()), 4);
            for (uint32_t c = 0; c < children[i].size(); ++c)
                node->m_ChildIndices[c] = children[i][c];
            // Blend nodes get both the 1D and the 2D record whatever their blend type; without
            // thresholds or positions the arrays have length zero.
            Blend1dDataConstant* data1d = NewRecord<Blend1dDataConstant>(m_Allocator);
            data1d->m_ChildThresholdArray.Allocate(m_Allocator, static_cast<uint32_t>(motion.thresholds.size()), 4);
            for (uint32_t c = 0; c < motion.thresholds.size(); ++c)
                data1d->m_ChildThresholdArray[c] = motion.thresholds[c];
            node->m_Blend1dData.Set(data1d);
            node->m_Blend2dData.Set(Build2dData(motion));
        }
        return true;
    }

    // Appends the motion and then its descendants, and returns the motion's own index. A root with
    // children A and B, where A has a child A1, gives root 0, A 1, A1 2, B 3, and the root's child
    // list is {1, 3}.
    static uint32_t Flatten(const MotionDesc& motion, std::vector<const MotionDesc*>& nodes,
                            std::vector<std::vector<uint32_t>>& children)
    {
        const uint32_t index = static_cast<uint32_t>(nodes.size());
        nodes.push_back(&motion);
        children.emplace_back();
        for (const MotionDesc& child : motion.children)
        {
            // The recursion can grow and move the outer vector, so the index is stored first and
            // children[index] is looked up afterwards. A reference taken before the call could
            // dangle.
            const uint32_t at = Flatten(child, nodes, children);
            children[index].push_back(at);
        }
        return index;
    }

    // The per-pair data the 2D blends read: for the cartesian blend the vector between the two
    // positions and its inverse squared length; for the directional one the angle between them
    // and their difference of magnitude over the average magnitude.
    Blend2dDataConstant* Build2dData(const MotionDesc& motion)
    {
        Blend2dDataConstant* data = NewRecord<Blend2dDataConstant>(m_Allocator);
        const uint32_t n = static_cast<uint32_t>(motion.positions.size());
        data->m_ChildPositionArray.Allocate(m_Allocator, n, 4);
        data->m_ChildMagnitudeArray.Allocate(m_Allocator, n, 4);
        data->m_ChildPairVectorArray.Allocate(m_Allocator, n * n, 4);
        data->m_ChildPairAvgMagInvArray.Allocate(m_Allocator, n * n, 4);
        data->m_ChildNeighborListArray.Allocate(m_Allocator, n, 8);
        for (uint32_t i = 0; i < n; ++i)
        {
            const float2 p = motion.positions[i];
            data->m_ChildPositionArray[i] = p;
            data->m_ChildMagnitudeArray[i] = std::sqrt(p.x * p.x + p.y * p.y);
            // Each position lists all the others as neighbors: of three positions, number 1 gets
            // {0, 2}.
            data->m_ChildNeighborListArray[i].m_NeighborArray.Allocate(m_Allocator, n > 0 ? n - 1 : 0, 4);
            uint32_t next = 0;
            for (uint32_t j = 0; j < n; ++j)
                if (j != i)
                    data->m_ChildNeighborListArray[i].m_NeighborArray[next++] = j;
        }
        // This pass reads magnitudes of both members of a pair, so the loop above must have
        // finished for all positions.
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j)
            {
                const float2 a = motion.positions[i], b = motion.positions[j];
                float2 vector{};
                float inverse = 0;
                if (motion.blendType == kBlendFreeformCartesian2d)
                {
                    vector = {b.x - a.x, b.y - a.y};
                    const float squared = vector.x * vector.x + vector.y * vector.y;
                    // Coinciding positions, including a position paired with itself, get 0 in
                    // place of a division by zero. From (0, 0) to (3, 4) the vector is (3, 4) and
                    // the inverse 1 / 25 = 0.04.
                    inverse = squared > 0 ? 1.0f / squared : 0.0f;
                }
                else
                {
                    const float ma = data->m_ChildMagnitudeArray[i], mb = data->m_ChildMagnitudeArray[j];
                    // The cross and dot products give the signed angle from a to b. A position at
                    // the origin has no direction, so its angle is 0. For (1, 0) and (0, 2) the
                    // angle is about 1.571, the inverse 2 / 3 and the magnitude term about 0.667.
                    const float angle = (ma > 0 && mb > 0) ? std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) : 0.0f;
                    inverse = ma + mb > 0 ? 2.0f / (ma + mb) : 0.0f;
                    vector = {angle, (mb - ma) * inverse};
                }
                // The first position of the pair varies fastest: with n = 3, the pair i = 1, j = 2
                // is at 7. Swapping i and j would flip the signs of the vectors.
                data->m_ChildPairVectorArray[i + j * n] = vector;
                data->m_ChildPairAvgMagInvArray[i + j * n] = inverse;
            }
        return data;
    }

    const ControllerDesc& m_Description;
    const std::vector<int32_t>& m_Pool;
    AnimatorController& m_Controller;
    memory::Allocator& m_Allocator;
    std::vector<int32_t> m_ClipList;
};
}  // namespace

// Makes a leaf motion. The time scale ends up in the node's m_Duration, and the clip number is
// checked against the pool when the tree is built.
MotionDesc ClipMotion(int clip, float timeScale)
{
    MotionDesc motion;
    motion.clip = clip;
    motion.timeScale = timeScale;
    return motion;
}

// Gives the same id that BuildState stores in m_PathID, without adding to a name table, so it can
// be used before or without a build.
uint32_t StatePathID(const StateMachineDesc& machine, const std::string& state)
{
    return CRC32((machine.name + "." + state).c_str());
}

bool BuildController(const ControllerDesc& description, const std::vector<int32_t>& clipPool,
                     AnimatorController& controller, std::string& error)
{
    // The asset is detached before the allocator is reset, so the controller never points at a
    // constant whose memory has been given up. Clearing the names keeps those of an earlier build
    // out of the new table.
    controller.SetAsset(nullptr, 0);
    controller.GetAllocator().Reset();
    controller.GetNameTable().clear();
    CountingAllocator counting(controller.GetAllocator());
    Builder builder(description, clipPool, controller, counting);
    ControllerConstant* constant = builder.Build(error);
    // After a failure the asset stays null, the name table may be partly filled and the clip list
    // is not set. The caller finds the reason in error.
    if (constant == nullptr)
        return false;
    // The size can be read only now, as the count is complete once all records have been
    // allocated.
    controller.SetAsset(constant, static_cast<uint32_t>(counting.GetBytes()));
    controller.SetAnimationClips(builder.GetClipList());
    return true;
}

AnimatorController& NewController(const ControllerDesc& description, const std::vector<int32_t>& clipPool)
{
    auto* controller = static_cast<AnimatorController*>(
        Object::CreateByClassID(kAnimatorControllerClassID, 0, kMemBaseObject, kCreateObjectDefault));
    std::string error;
    // A failed build gives back a controller with a null asset that has not been awakened. The
    // error text stays in this function; call BuildController directly to receive it.
    if (!BuildController(description, clipPool, *controller, error))
        return *controller;
    controller->AwakeFromLoad(kDefaultAwakeFromLoad);
    return *controller;
}
}  // namespace animatorbuilders
