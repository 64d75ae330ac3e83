#pragma once
// What an animator's bindings give its controller evaluation: the layout of the values it
// evaluates (the binding set's values, constant transforms that need no writing left out), their
// defaults (what the bound properties held when bound), for each avatar skeleton node the values
// that drive it, for each layer whether its mask lets it move the root-motion bone, and the
// constants and clip set it plays. Built by the animation module's hierarchy bindings.

#include <cstdint>

namespace stridon
{
struct AvatarConstant;
struct ControllerClipSet;
struct ControllerConstant;
struct ValueArray;
struct ValueArrayConstant;

struct EvaluationWorkspace
{
    ValueArrayConstant* m_ValueConstant = nullptr;
    ValueArray* m_DefaultValues = nullptr;
    // Three per avatar skeleton node: its position, rotation and scale value, -1 where none.
    int32_t* m_SkeletonSlots = nullptr;
    uint32_t m_SkeletonNodeCount = 0;
    uint8_t* m_LayerRootFlags = nullptr;
    uint32_t m_LayerCount = 0;
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    const ControllerClipSet* m_ClipSet = nullptr;
};
}  // namespace stridon
