#pragma once
// An animator's bindings to its own hierarchy: the transforms below it found by path hash, the
// avatar skeleton's nodes bound to transforms, every float and object-reference value of the
// controller's binding set bound to its target, and the evaluation workspace with the layout
// and starting values of what the animator evaluates. Afterwards the evaluated values are
// written back through them. Two layouts: with a transform hierarchy every animated transform is
// bound directly; without one transforms move only through the avatar skeleton, and only direct
// children that stand for skeleton nodes are exposed. Main thread.

#include <cstdint>

#include "Runtime/Modules/AnimationBindingRegistry.h"

class Transform;
struct ControllerBindingSet;

namespace stridon
{
struct AvatarConstant;
struct ControllerConstant;
struct EvaluationWorkspace;
struct SkeletonPose;
struct ValueArray;
namespace memory
{
class Allocator;
}
}  // namespace stridon

struct ExposedTransform
{
    Transform* transform = nullptr;
    int32_t skeletonNameIndex = -1;
    int32_t skeletonNodeIndex = -1;
};

struct SkeletonTransformBindings
{
    uint32_t m_NodeCount = 0;
    Transform** m_NodeTransforms = nullptr;  // per skeleton node, null where none is bound
    uint32_t m_Flags = 0;                    // 3 when any node is bound
    uint64_t m_ExposedCount = 0;
    ExposedTransform* m_ExposedTransforms = nullptr;
};

struct ControllerHierarchyBindings
{
    uint64_t m_TransformCount = 0;
    BoundGenericValue* m_TransformRecords = nullptr;  // kind 1 position, 2 rotation, 3 scale
    uint64_t m_FloatCount = 0;
    BoundGenericValue* m_FloatRecords = nullptr;
    uint64_t m_ReferenceCount = 0;
    BoundGenericValue* m_ReferenceRecords = nullptr;
    uint32_t m_TransformFlags = 0;
    uint8_t m_HasRectTransforms = 0;
    stridon::EvaluationWorkspace* m_Workspace = nullptr;
    uint8_t m_ConstantsAllDropped = 0;
    // Among the kept bindings of each kind, the slot of the animator's own transform; -1 none.
    int32_t m_RootPositionSlot = -1;
    int32_t m_RootRotationSlot = -1;
    int32_t m_RootScaleSlot = -1;
};

SkeletonTransformBindings* BindSkeletonTransforms(Transform& animatorTransform, const stridon::AvatarConstant& avatar,
                                                  stridon::memory::Allocator& allocator);
SkeletonTransformBindings* BindExposedTransforms(Transform& animatorTransform, const stridon::AvatarConstant& avatar,
                                                 stridon::memory::Allocator& allocator);
void RemoveSkeletonBindingListeners(SkeletonTransformBindings& bindings);
// Removes the listeners first; null is ignored.
void FreeSkeletonTransformBindings(SkeletonTransformBindings* bindings, stridon::memory::Allocator& allocator);

ControllerHierarchyBindings* BindControllerHierarchy(const ControllerBindingSet& set, Transform& animatorTransform,
                                                     const stridon::AvatarConstant& avatar,
                                                     const stridon::ControllerConstant& controller, bool allowDropping,
                                                     stridon::memory::Allocator& allocator);
ControllerHierarchyBindings* BindControllerOptimized(const ControllerBindingSet& set, Transform& animatorTransform,
                                                     const stridon::AvatarConstant& avatar,
                                                     const stridon::ControllerConstant& controller, bool allowDropping,
                                                     stridon::memory::Allocator& allocator);
void RemoveControllerBindingListeners(ControllerHierarchyBindings& bindings);
void FreeControllerHierarchyBindings(ControllerHierarchyBindings* bindings, stridon::memory::Allocator& allocator);

// The evaluated transform values into the bound transforms (their pending changes collected, not
// sent), but the one to skip.
void WriteTransformValues(ControllerHierarchyBindings& bindings, const stridon::ValueArray& values, Transform* skip);
bool HasRootTransformBinding(const ControllerHierarchyBindings& bindings);
// The animator's own transform from its root curves, its changes sent.
void WriteRootTransform(ControllerHierarchyBindings& bindings, const stridon::ValueArray& values,
                        Transform& animatorTransform);
void WriteSkeletonPose(SkeletonTransformBindings& bindings, const stridon::SkeletonPose& pose);
void WriteExposedTransforms(SkeletonTransformBindings& bindings, const stridon::SkeletonPose& globalPose);
void WriteFloatValues(ControllerHierarchyBindings& bindings, const stridon::ValueArray& values);
void WriteObjectReferenceValues(ControllerHierarchyBindings& bindings, const stridon::ValueArray& values);
// Asks the cache for what notifying the bound transforms reads, all at once, before a change
// walks their hierarchy one transform after the other.
void PrefetchBoundTransformsForNotification(const SkeletonTransformBindings& bindings);
void DispatchTransformChanges(Transform& animatorTransform, const ControllerHierarchyBindings* bindings,
                              const SkeletonTransformBindings* skeleton);
