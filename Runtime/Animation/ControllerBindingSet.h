#pragma once
// The combined bindings of every clip a state-machine controller plays: one ordered list of the
// distinct values the clips animate (transforms first, the animated ones before those that stay
// constant in every clip), the defaults of the constant ones, and the controller's clip set with
// each clip's map from its curves to those values, the per-layer masks and the parameters that
// curves drive. Built once per controller and shared by its animators.

#include <cstdint>
#include <vector>

#include "Runtime/Modules/AnimationBindingRegistry.h"

namespace stridon
{
struct ControllerClipSet;
struct ControllerConstant;
namespace memory
{
class Allocator;
}
}  // namespace stridon

// A transform value: the path hash and 1 position, 2 rotation, 3 scale.
struct TransformBinding
{
    uint32_t m_PathHash = 0;
    uint32_t m_Attribute = 0;
};

struct ControllerBindingSet
{
    uint64_t m_FloatBindingCount = 0;
    GenericBinding* m_FloatBindings = nullptr;
    uint64_t m_ReferenceBindingCount = 0;
    GenericBinding* m_ReferenceBindings = nullptr;
    // The first m_AnimatedTransformCount transform bindings are animated, the rest constant.
    uint64_t m_AnimatedTransformCount = 0;
    uint64_t m_TransformBindingCount = 0;
    TransformBinding* m_TransformBindings = nullptr;
    // The constant transform bindings' values in their order: 3 floats a position or scale, 4 a rotation.
    uint64_t m_DefaultValueCount = 0;
    float* m_DefaultValues = nullptr;
    stridon::ControllerClipSet* m_ClipSet = nullptr;
    // Whether any clip had events when the set was built (a clip's change rebuilds the set), so
    // that animators of clips without events look no clip up each frame.
    bool m_AnyClipHasEvents = false;
};

// Null without a constant. Clips (instance IDs, in the controller's order) that do not resolve,
// have no muscle clip or whose muscle clip fails its checks keep their position with a null entry.
ControllerBindingSet* BuildControllerBindingSet(const stridon::ControllerConstant* constant,
                                                const std::vector<int32_t>& clips, stridon::memory::Allocator& allocator);
void FreeControllerBindingSet(ControllerBindingSet* set, stridon::memory::Allocator& allocator);
