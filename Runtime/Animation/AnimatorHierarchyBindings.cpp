/*
 * Connects evaluated animation values to the Transforms and object fields below an animator.
 * Binding walks the hierarchy, matches path hashes against the avatar and the controller's
 * bindings, and builds a workspace of default values and slot tables; the write functions later
 * copy evaluated arrays into the bound targets. Transform records do not store their slot: binding
 * and writing both number them by counting per kind in record order. Local transform writes are
 * deferred until SendPendingChanges. Listeners for destroy events hold the address of a binding
 * block, so a block has to stay in place until its free function has removed them.
 */
#include "Runtime/Animation/AnimatorHierarchyBindings.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animation/GenericFieldBinding.h"
#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/BlockAllocation.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/EvaluationWorkspace.h"
#include "Runtime/Animator/Stridon/PathHash.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

using namespace stridon;

namespace
{
constexpr int kRectTransformClass = 224;
// Values of a transform binding's m_Attribute, copied to the kind of its record. Kind - 1 indexes
// the per-kind slot counters and the three table entries of a skeleton node.
constexpr int32_t kPositionKind = 1;
constexpr int32_t kRotationKind = 2;
constexpr int32_t kScaleKind = 3;

struct HierarchyTransformRecord
{
    uint32_t pathHash;
    Transform* transform;
    // Position of the path hash in the id list given to the walk. That list is the skeleton's node
    // IDs for some callers and the avatar's name IDs for others.
    int32_t skeletonIndex;
};

// Linear search in which the first of equal ids wins. The hierarchy walk runs it once per
// collected transform.
int32_t IndexOf(const uint32_t* ids, uint32_t count, uint32_t id)
{
    for (uint32_t i = 0; i < count; ++i)
        if (ids[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

// Pre-order: a transform, then each child's subtree in child order, each with its path hash
// below the animator and its index among `ids` (-1 none). Walked with a stack of its own, so that
// a hierarchy of any depth is collected.
std::vector<HierarchyTransformRecord> CollectHierarchyTransforms(Transform& root, const uint32_t* ids, uint32_t idCount)
{
    struct Pending
    {
        Transform* transform;
        uint32_t state;
    };
    std::vector<HierarchyTransformRecord> records;
    // The root starts from kRootPathState and its own name is never appended, so renaming the
    // animator's object changes no path hash.
    std::vector<Pending> stack{{&root, kRootPathState}};
    while (!stack.empty())
    {
        // Copied rather than referenced, because pop_back ends the life of the element and the
        // push_back calls below may move the stack.
        const Pending next = stack.back();
        stack.pop_back();
        const uint32_t hash = PathIDFromState(next.state);
        records.push_back({hash, next.transform, IndexOf(ids, idCount, hash)});
        // Children are pushed last to first, so that the first child is popped next. With children
        // A and B, B is pushed and then A; A and its whole subtree are recorded before B.
        for (int i = next.transform->GetChildCount() - 1; i >= 0; --i)
        {
            Transform* child = next.transform->GetChild(i);
            // A child without a GameObject has no name to hash, so it is left out together with
            // its subtree.
            GameObject* object = child != nullptr ? child->GetGameObjectPtr() : nullptr;
            if (object != nullptr)
                stack.push_back({child, AppendPathHash(next.state, object->GetName())});
        }
    }
    return records;
}

// The collected records by path hash; of equal paths the first in pre-order is found.
class RecordsByPath
{
public:
    explicit RecordsByPath(const std::vector<HierarchyTransformRecord>& records) : m_Records(records)
    {
        m_Order.reserve(records.size());
        for (uint32_t i = 0; i < records.size(); ++i)
            m_Order.push_back({records[i].pathHash, i});
        // Pairs sort by hash and then by index, so entries with equal hashes stay in pre-order.
        std::sort(m_Order.begin(), m_Order.end());
    }
    const HierarchyTransformRecord* Find(uint32_t pathHash) const
    {
        // Index 0 is the lowest possible second member, so the search lands on the first entry of
        // that hash. With the entries (7,2), (7,5) and (9,0), Find(7) gives record 2, while
        // Find(8) lands on (9,0), sees another hash and gives null.
        auto found = std::lower_bound(m_Order.begin(), m_Order.end(), std::make_pair(pathHash, uint32_t(0)));
        return found != m_Order.end() && found->first == pathHash ? &m_Records[found->second] : nullptr;
    }

private:
    // Held by reference, and Find returns pointers into it: the vector must outlive this object
    // and must not grow or be reordered meanwhile.
    const std::vector<HierarchyTransformRecord>& m_Records;
    std::vector<std::pair<uint32_t, uint32_t>> m_Order;
};

// A skeleton without nodes counts as none, so that callers need just one null test before they
// size arrays by its node count.
const Skeleton* SkeletonOf(const AvatarConstant& avatar)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    return skeleton != nullptr && skeleton->m_NodeCount > 0 ? skeleton : nullptr;
}

// ---- listeners: a destroyed object leaves every slot that held it ----

void SkeletonTransformGone(void* userData, Object* sender, int eventIndex)
{
    if (eventIndex != kWillDestroyEvent)
        return;
    // userData is the block that was given to Listen. Both arrays are scanned to the end, without
    // stopping at a match, so a transform held by several slots is cleared from each of them.
    auto& bindings = *static_cast<SkeletonTransformBindings*>(userData);
    for (uint32_t i = 0; i < bindings.m_NodeCount; ++i)
        if (bindings.m_NodeTransforms[i] == sender)
            bindings.m_NodeTransforms[i] = nullptr;
    for (uint64_t i = 0; i < bindings.m_ExposedCount; ++i)
        if (bindings.m_ExposedTransforms[i].transform == sender)
            bindings.m_ExposedTransforms[i].transform = nullptr;
}

void ClearRecords(BoundGenericValue* records, uint64_t count, Object* gone)
{
    for (uint64_t i = 0; i < count; ++i)
        if (records[i].target == gone)
            records[i] = BoundGenericValue();
}

void ControllerTargetGone(void* userData, Object* sender, int eventIndex)
{
    if (eventIndex != kWillDestroyEvent)
        return;
    // One object can be the target of records in more than one array, so the three arrays are
    // searched in turn.
    auto& bindings = *static_cast<ControllerHierarchyBindings*>(userData);
    ClearRecords(bindings.m_TransformRecords, bindings.m_TransformCount, sender);
    ClearRecords(bindings.m_FloatRecords, bindings.m_FloatCount, sender);
    ClearRecords(bindings.m_ReferenceRecords, bindings.m_ReferenceCount, sender);
}

void Listen(Object* object, ObjectEventCallback callback, void* userData)
{
    // An object can be the target of many records. The HasEvent test keeps it to one registration
    // per callback and binding block.
    if (object != nullptr && !object->HasEvent(callback, userData))
        object->AddEvent(callback, userData);
}

void Unlisten(Object* object, ObjectEventCallback callback, void* userData)
{
    // Called per record, so RemoveEvent can run again for an object whose single registration is
    // already gone.
    if (object != nullptr)
        object->RemoveEvent(callback, userData);
}

// ---- binding of float and object-reference values ----

void BindValue(const GenericBinding& binding, Transform& transform, BoundGenericValue& record)
{
    if (binding.isObjectReference)
        BindObjectReference(binding, transform, record);
    else
        BindFloatValue(binding, transform, record);
}

// ---- the workspace ----

EvaluationWorkspace* CreateWorkspace(const ControllerBindingSet& set, uint64_t kept, const AvatarConstant& avatar,
                                     const ControllerConstant& controller, memory::Allocator& allocator)
{
    EvaluationWorkspace* workspace = NewBlock<EvaluationWorkspace>(allocator);
    const ControllerClipSet& clips = *set.m_ClipSet;
    const uint32_t all = clips.m_DynamicValues != nullptr ? clips.m_DynamicValues->m_ValueArray.size() : 0;
    // The value list shrinks by the number of dropped transform bindings. With 50 values, 20
    // transform bindings and 16 of them kept, 4 are dropped and 46 values remain. A list no longer
    // than the dropped part gives 0 instead of wrapping round.
    const uint64_t dropped = set.m_TransformBindingCount - kept;
    const uint32_t count = static_cast<uint32_t>(all > dropped ? all - dropped : 0);
    workspace->m_ValueConstant = clips.m_DynamicValues != nullptr
                                     ? CopyValueArrayConstant(*clips.m_DynamicValues, count, allocator)
                                     : CreateValueArrayConstant(kFloatValueType, 0, allocator);
    // Laid out from the shortened constant, which therefore has to exist first.
    workspace->m_DefaultValues = CreateValueArray(*workspace->m_ValueConstant, allocator);
    if (const Skeleton* skeleton = SkeletonOf(avatar))
    {
        // Three entries per node, for position, rotation and scale: the rotation of node 5 is at 5
        // * 3 + 1 = 16. An entry of -1 means that no value drives that component, and the binding
        // functions overwrite the entries they have a slot for.
        workspace->m_SkeletonSlots = NewBlockArray<int32_t>(allocator, skeleton->m_NodeCount * 3, 4);
        workspace->m_SkeletonNodeCount = skeleton->m_NodeCount;
        for (uint32_t i = 0; i < skeleton->m_NodeCount * 3; ++i)
            workspace->m_SkeletonSlots[i] = -1;
    }
    const uint32_t layers = controller.m_LayerArray.size();
    workspace->m_LayerRootFlags = NewBlockArray<uint8_t>(allocator, layers, 1);
    // The count follows the allocation, so that a null array leaves the loop below nothing to
    // index.
    workspace->m_LayerCount = workspace->m_LayerRootFlags != nullptr ? layers : 0;
    const Skeleton* skeleton = SkeletonOf(avatar);
    const int32_t bone = avatar.m_RootMotionBoneIndex;
    if (skeleton != nullptr && bone >= 0 && static_cast<uint32_t>(bone) < skeleton->m_NodeCount)
        for (uint32_t i = 0; i < workspace->m_LayerCount; ++i)
        {
            const SkeletonMask* mask = controller.m_LayerArray[i]->m_SkeletonMask.Get();
            // A layer without a mask, or with a mask that does not list the root motion bone,
            // keeps the flag value the array was created with.
            if (mask == nullptr)
                continue;
            // The first element with the bone's path hash decides for the layer: a weight above 0
            // gives 1, otherwise 0.
            for (const SkeletonMaskElement& element : mask->m_Data)
                if (element.m_PathHash == skeleton->IDAt(static_cast<uint32_t>(bone)))
                {
                    workspace->m_LayerRootFlags[i] = element.m_Weight > 0 ? 1 : 0;
                    break;
                }
        }
    // These three are borrowed. DestroyWorkspace does not free them, so avatar, controller and
    // clip set have to stay alive as long as the workspace is used.
    workspace->m_Avatar = &avatar;
    workspace->m_Controller = &controller;
    workspace->m_ClipSet = &clips;
    return workspace;
}

void DestroyWorkspace(EvaluationWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The parts go before the block, since their pointers are read from it. The borrowed avatar,
    // controller and clip set are left alone.
    DestroyValueArray(workspace->m_DefaultValues, allocator);
    DestroyValueArrayConstant(workspace->m_ValueConstant, allocator);
    allocator.Deallocate(workspace->m_SkeletonSlots);
    allocator.Deallocate(workspace->m_LayerRootFlags);
    allocator.Deallocate(workspace);
}

// Trailing constant transform bindings whose stored defaults equal the current values are
// dropped: the count of the ones kept.
template <class CurrentValue>
uint64_t CountKeptTransformBindings(const ControllerBindingSet& set, CurrentValue current)
{
    // Animated bindings stay in any case; the loop looks at the constant ones behind them. `kept`
    // moves to one past the last binding that differs, so equal ones in front of it stay too. With
    // 10 animated bindings and constants 10 to 13, of which just 12 differs, kept becomes 13:
    // bindings 10 and 11 stay and 13 is dropped.
    uint64_t kept = set.m_AnimatedTransformCount;
    uint64_t at = 0;
    for (uint64_t i = set.m_AnimatedTransformCount; i < set.m_TransformBindingCount; ++i)
    {
        const TransformBinding& binding = set.m_TransformBindings[i];
        // The stored defaults are packed without padding: four floats for a rotation, three for a
        // position or scale.
        const uint32_t floats = binding.m_Attribute == 2 ? 4 : 3;
        float now[4];
        // A binding whose defaults would run past the stored ones, or for which `current` has no
        // value, does not extend the kept range.
        if (at + floats <= set.m_DefaultValueCount && current(binding, now))
        {
            for (uint32_t c = 0; c < floats; ++c)
            {
                const float difference = now[c] - set.m_DefaultValues[at + c];
                // Compared per component with a tolerance of 0.00001. A quaternion and its
                // negation count as different although they describe the same rotation; that
                // merely keeps a binding which could have been dropped.
                if (difference >= 1e-5f || difference <= -1e-5f)
                {
                    kept = i + 1;
                    break;
                }
            }
        }
        // Advances for skipped bindings as well, or those after them would be compared with the
        // wrong defaults. A position, a rotation and a scale start at 0, 3 and 7.
        at += floats;
    }
    return kept;
}

// `out` needs room for four floats. Position and scale fill three and leave out[3] as it was, and
// an attribute other than 1 or 2 is read as scale.
void LocalValue(const Transform& transform, uint32_t attribute, float* out)
{
    if (attribute == 1)
    {
        const Vector3f& p = transform.GetLocalPosition();
        out[0] = p.x, out[1] = p.y, out[2] = p.z;
    }
    else if (attribute == 2)
    {
        const Quaternionf& q = transform.GetLocalRotation();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    }
    else
    {
        const Vector3f& s = transform.GetLocalScale();
        out[0] = s.x, out[1] = s.y, out[2] = s.z;
    }
}

// Writes four floats whatever the attribute, which is why the buffer in CountKeptTransformBindings
// has four even where three are compared.
void PoseValue(const xform& x, uint32_t attribute, float* out)
{
    const float4& v = attribute == 1 ? x.t : (attribute == 2 ? x.q : x.s);
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
}

void InitialiseParameterDefaults(const ControllerBindingSet& set, const ControllerConstant& controller,
                                 ValueArray& values)
{
    const ControllerClipSet& clips = *set.m_ClipSet;
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const ValueArray* defaults = controller.m_DefaultValues.Get();
    // Without parameters, their defaults or the map there is nothing to seed, and the value array
    // stays as it was.
    if (parameters == nullptr || defaults == nullptr || clips.m_ParameterMap == nullptr)
        return;
    for (uint32_t p = 0; p < clips.m_ParameterCount && p < parameters->m_ValueArray.size(); ++p)
    {
        // Two numberings meet here: `slot` is the place in the workspace's floats, m_Index the
        // place among the controller's own default floats. If the map sends parameter 2 to slot 14
        // and its m_Index is 1, float value 14 gets default float 1. Parameters with a negative
        // slot or of another type are passed over.
        const int32_t slot = clips.m_ParameterMap[p];
        const ValueConstant& parameter = parameters->m_ValueArray[p];
        if (slot >= 0 && static_cast<uint32_t>(slot) < values.m_FloatValues.size() &&
            parameter.m_Type == kFloatValueType && parameter.m_Index < defaults->m_FloatValues.size())
            values.m_FloatValues[static_cast<uint32_t>(slot)] = defaults->m_FloatValues[parameter.m_Index];
    }
}

// Allocates the block with its float and reference records. Transform records are left to the
// caller, because their number depends on how many bindings are kept; BindControllerOptimized
// allocates none.
ControllerHierarchyBindings* NewControllerBindings(const ControllerBindingSet& set, memory::Allocator& allocator)
{
    ControllerHierarchyBindings* bindings = NewBlock<ControllerHierarchyBindings>(allocator);
    bindings->m_FloatCount = set.m_FloatBindingCount;
    bindings->m_FloatRecords = NewBlockArray<BoundGenericValue>(allocator, static_cast<uint32_t>(set.m_FloatBindingCount), 8);
    bindings->m_ReferenceCount = set.m_ReferenceBindingCount;
    bindings->m_ReferenceRecords =
        NewBlockArray<BoundGenericValue>(allocator, static_cast<uint32_t>(set.m_ReferenceBindingCount), 8);
    return bindings;
}

void BindValues(const ControllerBindingSet& set, ControllerHierarchyBindings& bindings,
                const std::vector<const HierarchyTransformRecord*>& floatTargets,
                const std::vector<const HierarchyTransformRecord*>& referenceTargets)
{
    // The target vectors run parallel to the set's bindings and must be at least as long as the
    // record arrays. A null target leaves its record as it was created.
    for (uint64_t i = 0; i < bindings.m_FloatCount; ++i)
        if (floatTargets[i] != nullptr)
            BindValue(set.m_FloatBindings[i], *floatTargets[i]->transform, bindings.m_FloatRecords[i]);
    for (uint64_t i = 0; i < bindings.m_ReferenceCount; ++i)
        if (referenceTargets[i] != nullptr)
            BindValue(set.m_ReferenceBindings[i], *referenceTargets[i]->transform, bindings.m_ReferenceRecords[i]);
}

// Has to run after the targets are filled in, since it reads them from the records; empty ones are
// passed over by Listen. The address of `bindings` is registered as the user data, so the block
// must not move afterwards.
void ListenToTargets(ControllerHierarchyBindings& bindings)
{
    for (uint64_t i = 0; i < bindings.m_TransformCount; ++i)
        Listen(bindings.m_TransformRecords[i].target, ControllerTargetGone, &bindings);
    for (uint64_t i = 0; i < bindings.m_FloatCount; ++i)
        Listen(bindings.m_FloatRecords[i].target, ControllerTargetGone, &bindings);
    for (uint64_t i = 0; i < bindings.m_ReferenceCount; ++i)
        Listen(bindings.m_ReferenceRecords[i].target, ControllerTargetGone, &bindings);
}

void InitialiseBoundValues(const ControllerHierarchyBindings& bindings, ValueArray& values)
{
    // Record i belongs to float value i directly, with no slot table between them. The field's
    // present value becomes the default, and an unbound record leaves its value alone.
    for (uint64_t i = 0; i < bindings.m_FloatCount && i < values.m_FloatValues.size(); ++i)
        if (bindings.m_FloatRecords[i].kind != kUnboundValue)
            values.m_FloatValues[static_cast<uint32_t>(i)] = ReadBoundFloat(bindings.m_FloatRecords[i]);
    // References use the int values in the same one-to-one way.
    for (uint64_t i = 0; i < bindings.m_ReferenceCount && i < values.m_IntValues.size(); ++i)
        if (bindings.m_ReferenceRecords[i].kind != kUnboundValue)
            values.m_IntValues[static_cast<uint32_t>(i)] = ReadBoundObjectReference(bindings.m_ReferenceRecords[i]);
}

// A target whose fields the animator changed is told once per run of its records.
constexpr AwakeFromLoadMode kAnimationChangedAwakeFromLoad = static_cast<AwakeFromLoadMode>(16);

// Groups neighbouring changes by target: a call is made when the target changes, and the
// destructor covers the last run. Changes to A, A, B and A give calls for A, B and A, so records
// of one target should lie side by side to save calls. The pointer is raw, so a target has to live
// until its call is made.
class ChangedTargets
{
public:
    void Changed(Object* target)
    {
        if (m_Last != nullptr && target != m_Last)
            m_Last->AwakeFromLoad(kAnimationChangedAwakeFromLoad);
        m_Last = target;
    }
    ~ChangedTargets()
    {
        if (m_Last != nullptr)
            m_Last->AwakeFromLoad(kAnimationChangedAwakeFromLoad);
    }

private:
    Object* m_Last = nullptr;
};

float4 Normalized(const float4& q) { return QuatNormalize(q); }
}  // namespace

// Pairs skeleton nodes with transforms for WriteSkeletonPose. The index of a slot is the node
// index, so slots are not packed and may be null. Without a skeleton the block is returned before
// arrays are allocated. The result is released with FreeSkeletonTransformBindings, using the same
// allocator.
SkeletonTransformBindings* BindSkeletonTransforms(Transform& animatorTransform, const AvatarConstant& avatar,
                                                  memory::Allocator& allocator)
{
    SkeletonTransformBindings* bindings = NewBlock<SkeletonTransformBindings>(allocator);
    const Skeleton* skeleton = SkeletonOf(avatar);
    if (skeleton == nullptr)
        return bindings;
    const std::vector<HierarchyTransformRecord> records =
        CollectHierarchyTransforms(animatorTransform, skeleton->m_ID.Get(), skeleton->m_NodeCount);
    bindings->m_NodeTransforms = NewBlockArray<Transform*>(allocator, skeleton->m_NodeCount, 8);
    bindings->m_NodeCount = skeleton->m_NodeCount;
    // Marks the nodes worth binding: those in the human index array and the ancestors of its first
    // valid entry. A node without a mark gets no transform, and the pose pass leaves it out.
    std::vector<uint8_t> needed(skeleton->m_NodeCount, 0);
    const BlobArray<int32_t>& human = avatar.m_HumanSkeletonIndexArray;
    bool first = true;
    for (int32_t node : human)
    {
        // Entries that name no node are skipped and do not use up `first`.
        if (node < 0 || static_cast<uint32_t>(node) >= skeleton->m_NodeCount)
            continue;
        needed[static_cast<uint32_t>(node)] = 1;
        // Ancestors are followed for the first valid entry alone. If the array begins with 3 and
        // 4, and the parents of 3 are 1 and then 0, nodes 0, 1, 3 and 4 are marked. A parent of -1
        // ends the climb.
        if (first)
            for (int32_t up = skeleton->NodeAt(static_cast<uint32_t>(node)).m_ParentId; up >= 0;
                 up = skeleton->NodeAt(static_cast<uint32_t>(up)).m_ParentId)
                needed[static_cast<uint32_t>(up)] = 1;
        first = false;
    }
    for (const HierarchyTransformRecord& record : records)
    {
        if (record.skeletonIndex < 0 || !needed[static_cast<uint32_t>(record.skeletonIndex)])
            continue;
        Transform*& slot = bindings->m_NodeTransforms[record.skeletonIndex];
        // When several transforms share a path, the first in pre-order takes the node. The test
        // relies on the array starting out with null entries.
        if (slot == nullptr)
        {
            slot = record.transform;
            // Nonzero flags are what makes DispatchTransformChanges act, so they are set as soon
            // as one transform is bound.
            bindings->m_Flags = 3;
            Listen(record.transform, SkeletonTransformGone, bindings);
        }
    }
    return bindings;
}

SkeletonTransformBindings* BindExposedTransforms(Transform& animatorTransform, const AvatarConstant& avatar,
                                                 memory::Allocator& allocator)
{
    SkeletonTransformBindings* bindings = NewBlock<SkeletonTransformBindings>(allocator);
    const BlobArray<uint32_t>& names = avatar.m_SkeletonNameIDArray;
    // The search runs over the avatar's name IDs, and the position found is later used as an index
    // into the pose. The name array therefore has to be in node order.
    const std::vector<HierarchyTransformRecord> records =
        CollectHierarchyTransforms(animatorTransform, names.begin(), names.size());
    std::vector<ExposedTransform> exposed;
    for (const HierarchyTransformRecord& record : records)
    {
        // Direct children of the animator are taken; anything deeper moves along with its parent.
        // The animator's own transform drops out here as well.
        if (record.transform->GetParent() != &animatorTransform)
            continue;
        const ExposedTransform entry{record.transform, record.skeletonIndex, record.skeletonIndex};
        // A child whose hash is not among the name IDs has index -1, so unrelated objects placed
        // under the animator are not moved by the pose.
        if (entry.skeletonNodeIndex != -1)
            exposed.push_back(entry);
    }
    bindings->m_ExposedTransforms = NewBlockArray<ExposedTransform>(allocator, static_cast<uint32_t>(exposed.size()), 8);
    bindings->m_ExposedCount = bindings->m_ExposedTransforms != nullptr ? exposed.size() : 0;
    for (uint64_t i = 0; i < bindings->m_ExposedCount; ++i)
    {
        bindings->m_ExposedTransforms[i] = exposed[i];
        Listen(exposed[i].transform, SkeletonTransformGone, bindings);
    }
    return bindings;
}

void RemoveSkeletonBindingListeners(SkeletonTransformBindings& bindings)
{
    // Slots emptied by SkeletonTransformGone are null, and Unlisten passes over them.
    for (uint32_t i = 0; i < bindings.m_NodeCount; ++i)
        Unlisten(bindings.m_NodeTransforms[i], SkeletonTransformGone, &bindings);
    for (uint64_t i = 0; i < bindings.m_ExposedCount; ++i)
        Unlisten(bindings.m_ExposedTransforms[i].transform, SkeletonTransformGone, &bindings);
}

void FreeSkeletonTransformBindings(SkeletonTransformBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Listeners go first: the arrays are needed to find the objects, and a destroy event arriving
    // after the block is freed would write into released memory.
    RemoveSkeletonBindingListeners(*bindings);
    allocator.Deallocate(bindings->m_NodeTransforms);
    allocator.Deallocate(bindings->m_ExposedTransforms);
    allocator.Deallocate(bindings);
}

// Binds each kept transform binding to a Transform found by path hash and seeds the defaults with
// the present local values. `found` and `slotOf` stay parallel to the set's bindings and carry the
// result of the lookup through the later steps: records, skeleton table, then defaults.
ControllerHierarchyBindings* BindControllerHierarchy(const ControllerBindingSet& set, Transform& animatorTransform,
                                                     const AvatarConstant& avatar, const ControllerConstant& controller,
                                                     bool allowDropping, memory::Allocator& allocator)
{
    const Skeleton* skeleton = SkeletonOf(avatar);
    const std::vector<HierarchyTransformRecord> records = CollectHierarchyTransforms(
        animatorTransform, skeleton != nullptr ? skeleton->m_ID.Get() : nullptr, skeleton != nullptr ? skeleton->m_NodeCount : 0);
    const RecordsByPath byPath(records);
    // Resolved before the kept count is known, since the count itself compares against the
    // transforms found. A null entry means that no transform has that path.
    std::vector<const HierarchyTransformRecord*> found(set.m_TransformBindingCount);
    for (uint64_t i = 0; i < set.m_TransformBindingCount; ++i)
        found[i] = byPath.Find(set.m_TransformBindings[i].m_PathHash);
    const uint64_t kept = allowDropping ? CountKeptTransformBindings(set, [&](const TransformBinding& binding, float* now) {
        // `binding` is a reference into m_TransformBindings, so the pointer difference gives back
        // its index. This holds only while CountKeptTransformBindings passes the array element
        // itself; a copy would make the difference meaningless.
        const uint64_t i = static_cast<uint64_t>(&binding - set.m_TransformBindings);
        if (found[i] == nullptr)
            return false;
        LocalValue(*found[i]->transform, binding.m_Attribute, now);
        return true;
    })
                                        : set.m_TransformBindingCount;

    ControllerHierarchyBindings* bindings = NewControllerBindings(set, allocator);
    bindings->m_TransformRecords = NewBlockArray<BoundGenericValue>(allocator, static_cast<uint32_t>(kept), 8);
    bindings->m_TransformCount = bindings->m_TransformRecords != nullptr ? kept : 0;
    uint32_t slots[3] = {};
    std::vector<int32_t> slotOf(bindings->m_TransformCount);
    for (uint64_t i = 0; i < bindings->m_TransformCount; ++i)
    {
        const TransformBinding& binding = set.m_TransformBindings[i];
        // Slots are counted per kind: bindings of position, rotation, position and scale get 0, 0,
        // 1 and 0. m_Attribute must be 1 to 3, as it indexes the counters. A binding without a
        // transform takes a slot too, because the value array still has a place for it.
        const int32_t slot = static_cast<int32_t>(slots[binding.m_Attribute - 1]++);
        slotOf[i] = slot;
        BoundGenericValue& record = bindings->m_TransformRecords[i];
        // Set before the null test, since WriteTransformValues counts slots by kind and must count
        // a binding that found no transform.
        record.kind = static_cast<int32_t>(binding.m_Attribute);
        if (found[i] == nullptr)
            continue;
        Transform* transform = found[i]->transform;
        record.target = transform;
        // One bound transform is enough to make the flags nonzero, which is what
        // DispatchTransformChanges tests. A scale binding adds 8.
        bindings->m_TransformFlags |= 1 | 2 | (binding.m_Attribute == kScaleKind ? 8 : 0);
        if (transform->GetClassID() == kRectTransformClass)
            bindings->m_HasRectTransforms = 1;
        if (transform == &animatorTransform)
        {
            // The slots of the animator's own transform are also remembered apart, so that
            // WriteRootTransform can write it without going through the records.
            int32_t& root = binding.m_Attribute == kPositionKind   ? bindings->m_RootPositionSlot
                            : binding.m_Attribute == kRotationKind ? bindings->m_RootRotationSlot
                                                                   : bindings->m_RootScaleSlot;
            root = slot;
        }
    }
    std::vector<const HierarchyTransformRecord*> floatTargets(set.m_FloatBindingCount), referenceTargets(set.m_ReferenceBindingCount);
    for (uint64_t i = 0; i < set.m_FloatBindingCount; ++i)
        floatTargets[i] = byPath.Find(set.m_FloatBindings[i].path);
    for (uint64_t i = 0; i < set.m_ReferenceBindingCount; ++i)
        referenceTargets[i] = byPath.Find(set.m_ReferenceBindings[i].path);
    BindValues(set, *bindings, floatTargets, referenceTargets);
    // Also 1 when there were no constant bindings to begin with, since kept then equals the
    // animated count.
    bindings->m_ConstantsAllDropped = allowDropping && kept == set.m_AnimatedTransformCount ? 1 : 0;
    bindings->m_Workspace = CreateWorkspace(set, kept, avatar, controller, allocator);
    EvaluationWorkspace& workspace = *bindings->m_Workspace;
    for (uint64_t i = 0; i < bindings->m_TransformCount; ++i)
    {
        // A transform outside the skeleton has index -1 and gets no table entry, though its record
        // is still bound and written.
        const int32_t node = found[i] != nullptr ? found[i]->skeletonIndex : -1;
        if (node >= 0 && static_cast<uint32_t>(node) < workspace.m_SkeletonNodeCount)
            workspace.m_SkeletonSlots[node * 3 + static_cast<int32_t>(set.m_TransformBindings[i].m_Attribute) - 1] = slotOf[i];
    }
    // Done once the transform loop and BindValues have both filled in their targets.
    ListenToTargets(*bindings);

    ValueArray& values = *workspace.m_DefaultValues;
    for (uint64_t i = 0; i < bindings->m_TransformCount; ++i)
    {
        const BoundGenericValue& record = bindings->m_TransformRecords[i];
        // A binding without a transform keeps the value that CreateValueArray gave its slot.
        if (record.target == nullptr)
            continue;
        const Transform& transform = *static_cast<Transform*>(record.target);
        const uint32_t slot = static_cast<uint32_t>(slotOf[i]);
        float v[4] = {0, 0, 0, 0};
        LocalValue(transform, static_cast<uint32_t>(record.kind), v);
        if (record.kind == kPositionKind && slot < values.m_PositionValues.size())
            values.m_PositionValues[slot] = {v[0], v[1], v[2], 0};
        else if (record.kind == kRotationKind && slot < values.m_QuaternionValues.size())
            values.m_QuaternionValues[slot] = {v[0], v[1], v[2], v[3]};
        else if (record.kind == kScaleKind && slot < values.m_ScaleValues.size())
            values.m_ScaleValues[slot] = {v[0], v[1], v[2], 0};
    }
    InitialiseBoundValues(*bindings, values);
    // Runs last, so where a parameter maps to the slot of a bound float, the parameter's default
    // replaces the value read from the field.
    InitialiseParameterDefaults(set, controller, values);
    return bindings;
}

// Variant in which transform bindings resolve to skeleton nodes instead of Transforms. It
// allocates no transform records; bindings reach the evaluation through the workspace's skeleton
// slots, and defaults come from the avatar's pose. Float and reference values are still bound to
// objects in the hierarchy.
ControllerHierarchyBindings* BindControllerOptimized(const ControllerBindingSet& set, Transform& animatorTransform,
                                                     const AvatarConstant& avatar, const ControllerConstant& controller,
                                                     bool allowDropping, memory::Allocator& allocator)
{
    const Skeleton* skeleton = SkeletonOf(avatar);
    const BlobArray<uint32_t>& names = avatar.m_SkeletonNameIDArray;
    const std::vector<HierarchyTransformRecord> records =
        CollectHierarchyTransforms(animatorTransform, names.begin(), names.size());
    const SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    auto nodeOf = [skeleton](uint32_t path) { return skeleton != nullptr ? FindSkeletonNode(*skeleton, path) : -1; };
    const uint64_t kept = allowDropping ? CountKeptTransformBindings(set, [&](const TransformBinding& binding, float* now) {
        // The avatar's pose stands in for the present local value here. A path that is no node, or
        // a node beyond the pose, gives no value and so does not extend the kept range.
        const int32_t node = nodeOf(binding.m_PathHash);
        if (node < 0 || pose == nullptr || static_cast<uint32_t>(node) >= pose->m_X.size())
            return false;
        PoseValue(pose->m_X[static_cast<uint32_t>(node)], binding.m_Attribute, now);
        return true;
    })
                                        : set.m_TransformBindingCount;
    ControllerHierarchyBindings* bindings = NewControllerBindings(set, allocator);
    // A value whose path is no skeleton node stays unbound: the name lookup's -1 names no transform.
    auto recordOfNode = [&](uint32_t path) -> const HierarchyTransformRecord* {
        const int32_t node = nodeOf(path);
        if (node < 0)
            return nullptr;
        // skeletonIndex is a position in the name ID array while `node` is an index into the
        // skeleton, so the comparison needs both to be in the same order. The first match in
        // pre-order is taken.
        for (const HierarchyTransformRecord& record : records)
            if (record.skeletonIndex == node)
                return &record;
        return nullptr;
    };
    std::vector<const HierarchyTransformRecord*> floatTargets(set.m_FloatBindingCount), referenceTargets(set.m_ReferenceBindingCount);
    for (uint64_t i = 0; i < set.m_FloatBindingCount; ++i)
        floatTargets[i] = recordOfNode(set.m_FloatBindings[i].path);
    for (uint64_t i = 0; i < set.m_ReferenceBindingCount; ++i)
        referenceTargets[i] = recordOfNode(set.m_ReferenceBindings[i].path);
    BindValues(set, *bindings, floatTargets, referenceTargets);
    bindings->m_ConstantsAllDropped = allowDropping && kept == set.m_AnimatedTransformCount ? 1 : 0;
    bindings->m_Workspace = CreateWorkspace(set, kept, avatar, controller, allocator);
    EvaluationWorkspace& workspace = *bindings->m_Workspace;
    uint32_t slots[3] = {};
    // Dropped bindings are at the end, so leaving them out does not shift the slots of the kept
    // ones. A path that is no node still uses up its slot.
    for (uint64_t i = 0; i < kept; ++i)
    {
        const TransformBinding& binding = set.m_TransformBindings[i];
        const int32_t slot = static_cast<int32_t>(slots[binding.m_Attribute - 1]++);
        const int32_t node = nodeOf(binding.m_PathHash);
        if (node >= 0 && static_cast<uint32_t>(node) < workspace.m_SkeletonNodeCount)
            workspace.m_SkeletonSlots[node * 3 + static_cast<int32_t>(binding.m_Attribute) - 1] = slot;
    }
    ListenToTargets(*bindings);
    ValueArray& values = *workspace.m_DefaultValues;
    // Goes by node rather than by binding, as the table now leads from a node to its three slots.
    // Entries of -1 are components without a binding, and the size tests cover a value array
    // shorter than the slots.
    if (pose != nullptr)
        for (uint32_t node = 0; node < workspace.m_SkeletonNodeCount && node < pose->m_X.size(); ++node)
        {
            const xform& x = pose->m_X[node];
            const int32_t* slot = workspace.m_SkeletonSlots + node * 3;
            if (slot[0] >= 0 && static_cast<uint32_t>(slot[0]) < values.m_PositionValues.size())
                values.m_PositionValues[static_cast<uint32_t>(slot[0])] = x.t;
            if (slot[1] >= 0 && static_cast<uint32_t>(slot[1]) < values.m_QuaternionValues.size())
                values.m_QuaternionValues[static_cast<uint32_t>(slot[1])] = x.q;
            if (slot[2] >= 0 && static_cast<uint32_t>(slot[2]) < values.m_ScaleValues.size())
                values.m_ScaleValues[static_cast<uint32_t>(slot[2])] = x.s;
        }
    // Same order as in BindControllerHierarchy: values read from bound fields first, then
    // parameter defaults, which win where both use a slot.
    InitialiseBoundValues(*bindings, values);
    InitialiseParameterDefaults(set, controller, values);
    return bindings;
}

// Mirrors ListenToTargets and must name the same callback and user data. Records whose target is
// null are passed over by Unlisten.
void RemoveControllerBindingListeners(ControllerHierarchyBindings& bindings)
{
    for (uint64_t i = 0; i < bindings.m_TransformCount; ++i)
        Unlisten(bindings.m_TransformRecords[i].target, ControllerTargetGone, &bindings);
    for (uint64_t i = 0; i < bindings.m_FloatCount; ++i)
        Unlisten(bindings.m_FloatRecords[i].target, ControllerTargetGone, &bindings);
    for (uint64_t i = 0; i < bindings.m_ReferenceCount; ++i)
        Unlisten(bindings.m_ReferenceRecords[i].target, ControllerTargetGone, &bindings);
}

void FreeControllerHierarchyBindings(ControllerHierarchyBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Has to come first, while the records still name the objects to unregister from and before
    // the memory a callback would write to is released.
    RemoveControllerBindingListeners(*bindings);
    DestroyWorkspace(bindings->m_Workspace, allocator);
    allocator.Deallocate(bindings->m_TransformRecords);
    allocator.Deallocate(bindings->m_FloatRecords);
    allocator.Deallocate(bindings->m_ReferenceRecords);
    allocator.Deallocate(bindings);
}

namespace
{
// Expects a non-null target that is a Transform. A slot past the end of its array writes nothing.
// The setters are deferred, so a caller or a later pass has to call SendPendingChanges.
void WriteTransformRecord(const BoundGenericValue& record, const ValueArray& values, uint32_t slot)
{
    auto& transform = *static_cast<Transform*>(record.target);
    if (record.kind == kPositionKind && slot < values.m_PositionValues.size())
    {
        const float4& p = values.m_PositionValues[slot];
        transform.SetLocalPositionDeferred(Vector3f(p.x, p.y, p.z));
    }
    else if (record.kind == kRotationKind && slot < values.m_QuaternionValues.size())
    {
        // Normalised at the point of writing, so the value array may hold rotations that are not
        // of unit length.
        const float4 q = Normalized(values.m_QuaternionValues[slot]);
        transform.SetLocalRotationDeferred(Quaternionf(q.x, q.y, q.z, q.w));
    }
    else if (record.kind == kScaleKind && slot < values.m_ScaleValues.size())
    {
        const float4& s = values.m_ScaleValues[slot];
        transform.SetLocalScaleDeferred(Vector3f(s.x, s.y, s.z));
    }
}
}  // namespace

void WriteTransformValues(ControllerHierarchyBindings& bindings, const ValueArray& values, Transform* skip)
{
    // Slots are counted again per kind here, the way BindControllerHierarchy handed them out,
    // instead of being read from the record.
    uint32_t slots[3] = {};
    for (uint64_t i = 0; i < bindings.m_TransformCount; ++i)
    {
        const BoundGenericValue& record = bindings.m_TransformRecords[i];
        if (record.kind < kPositionKind || record.kind > kScaleKind)
            continue;
        // Counted before the target is looked at: a record whose path matched no transform, or
        // whose transform is `skip`, still owns a value, and without the step the values behind it
        // would go to the wrong transforms.
        const uint32_t slot = slots[record.kind - 1]++;
        if (record.target != nullptr && record.target != skip)
            WriteTransformRecord(record, values, slot);
    }
}

bool HasRootTransformBinding(const ControllerHierarchyBindings& bindings)
{
    // One bound component is enough. The test is against -1 because 0 is a valid slot.
    return bindings.m_RootPositionSlot != -1 || bindings.m_RootRotationSlot != -1 || bindings.m_RootScaleSlot != -1;
}

void WriteRootTransform(ControllerHierarchyBindings& bindings, const ValueArray& values, Transform& animatorTransform)
{
    // A temporary record on the stack lets the root go through WriteTransformRecord, with the
    // slots remembered at binding in place of counted ones.
    BoundGenericValue root{nullptr, 0, nullptr, &animatorTransform};
    const int32_t slots[3] = {bindings.m_RootPositionSlot, bindings.m_RootRotationSlot, bindings.m_RootScaleSlot};
    for (int32_t kind = kPositionKind; kind <= kScaleKind; ++kind)
        if (slots[kind - 1] >= 0)
        {
            root.kind = kind;
            WriteTransformRecord(root, values, static_cast<uint32_t>(slots[kind - 1]));
        }
    // Sent at once, whereas WriteTransformValues leaves this to its caller.
    animatorTransform.SendPendingChanges();
}

void WriteSkeletonPose(SkeletonTransformBindings& bindings, const SkeletonPose& pose)
{
    // The transforms lie apart in memory and are mostly out of the cache by the pose pass: ask for a
    // few ahead, whose addresses are known, instead of missing on each in turn.
    constexpr uint32_t kAhead = 4;
    // Covers the first kAhead nodes, which the loop below would be too late to request. With 10
    // nodes this asks for 1 to 4, and writing nodes 1 to 5 then asks for 5 to 9.
    for (uint32_t i = 1; i < bindings.m_NodeCount && i <= kAhead; ++i)
        if (const Transform* transform = bindings.m_NodeTransforms[i])
            transform->PrefetchForDeferredWrite();
    // Node 0 is left out of the pose pass. Null slots are nodes that were not needed, had no
    // transform or have lost it.
    for (uint32_t i = 1; i < bindings.m_NodeCount && i < pose.m_X.size(); ++i)
        if (Transform* transform = bindings.m_NodeTransforms[i])
        {
            if (i + kAhead < bindings.m_NodeCount)
                if (const Transform* ahead = bindings.m_NodeTransforms[i + kAhead])
                    ahead->PrefetchForDeferredWrite();
            const xform& x = pose.m_X[i];
            const float4 q = Normalized(x.q);
            transform->SetLocalPositionDeferred(Vector3f(x.t.x, x.t.y, x.t.z));
            // Position and rotation are written; the scale in the pose is not applied.
            transform->SetLocalRotationDeferred(Quaternionf(q.x, q.y, q.z, q.w));
        }
}

// Expects a global pose, where WriteSkeletonPose sets local values: exposed transforms are
// children of the animator itself, so the skeleton nodes above them cannot contribute through the
// hierarchy. An entry whose transform was destroyed is null and is skipped.
void WriteExposedTransforms(SkeletonTransformBindings& bindings, const SkeletonPose& globalPose)
{
    for (uint64_t i = 0; i < bindings.m_ExposedCount; ++i)
    {
        const ExposedTransform& exposed = bindings.m_ExposedTransforms[i];
        if (exposed.transform == nullptr || exposed.skeletonNodeIndex < 0 ||
            static_cast<uint32_t>(exposed.skeletonNodeIndex) >= globalPose.m_X.size())
            continue;
        const xform& x = globalPose.m_X[static_cast<uint32_t>(exposed.skeletonNodeIndex)];
        const float4 q = Normalized(x.q);
        exposed.transform->SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w));
    }
}

void WriteFloatValues(ControllerHierarchyBindings& bindings, const ValueArray& values)
{
    // Its destructor reports the last target when the function ends, after the final field has
    // been written.
    ChangedTargets changed;
    for (uint64_t i = 0; i < bindings.m_FloatCount && i < values.m_FloatValues.size(); ++i)
    {
        const BoundGenericValue& record = bindings.m_FloatRecords[i];
        // A target is reported only when the write returns true, so a record that returns false
        // causes no AwakeFromLoad.
        if (record.kind != kUnboundValue && WriteBoundFloat(record, values.m_FloatValues[static_cast<uint32_t>(i)]))
            changed.Changed(record.target);
    }
}

void WriteObjectReferenceValues(ControllerHierarchyBindings& bindings, const ValueArray& values)
{
    ChangedTargets changed;
    for (uint64_t i = 0; i < bindings.m_ReferenceCount && i < values.m_IntValues.size(); ++i)
    {
        const BoundGenericValue& record = bindings.m_ReferenceRecords[i];
        // The int value is what ReadBoundObjectReference yields at binding, so reading and writing
        // have to agree on its meaning. Reporting works as for floats.
        if (record.kind != kUnboundValue &&
            WriteBoundObjectReference(record, values.m_IntValues[static_cast<uint32_t>(i)]))
            changed.Changed(record.target);
    }
}

void PrefetchBoundTransformsForNotification(const SkeletonTransformBindings& bindings)
{
    // Two passes rather than one, so that the requests for the transforms have time to arrive
    // before their child entries are asked for. This affects speed and not results, and node 0 is
    // left out as in WriteSkeletonPose.
    for (uint32_t i = 1; i < bindings.m_NodeCount; ++i)
        if (const Transform* transform = bindings.m_NodeTransforms[i])
            transform->PrefetchForNotification();
    for (uint32_t i = 1; i < bindings.m_NodeCount; ++i)
        if (const Transform* transform = bindings.m_NodeTransforms[i])
            transform->PrefetchChildEntries();
}

void DispatchTransformChanges(Transform& animatorTransform, const ControllerHierarchyBindings* bindings,
                              const SkeletonTransformBindings* skeleton)
{
    // Either pointer may be null. The flags are set when transforms are bound, so they say that
    // something can be written, not that a value differs since the last call.
    const bool changed = (bindings != nullptr && bindings->m_TransformFlags != 0) || (skeleton != nullptr && skeleton->m_Flags != 0);
    if (!changed)
        return;
    // Placed directly before the send, which is what reads the prefetched data.
    if (skeleton != nullptr)
        PrefetchBoundTransformsForNotification(*skeleton);
    // One call on the animator's transform sends the deferred changes of the passes before it, so
    // it belongs after the last deferred write.
    animatorTransform.SendPendingChanges();
}
