#pragma once
// The clips a controller plays, as the runtime needs them: per clip index the clip's muscle
// constant and its value bindings (for each value of the dynamic layout the curve that drives
// it), the layout of those values, a mask per layer of the values it may write, and the map from
// controller parameters to the values that curves drive. Built once per controller by its
// binding set and shared, read only, by every animator that plays it.

#include <cstdint>

namespace stridon
{
namespace memory
{
class Allocator;
}
struct ClipMuscleConstant;
struct ControllerConstant;
struct ValueArrayConstant;
struct ValueArrayMask;

// One clip of the controller's clip list.
struct ControllerClipEntry
{
    // Null when the clip is missing or has no muscle clip.
    const ClipMuscleConstant* m_MuscleConstant = nullptr;
    // The clip's position in the controller's clip list.
    uint32_t m_ClipID = 0xFFFFFFFFu;
    // How many curve values the clip's bindings take.
    uint32_t m_CurveCount = 0;
    // Per value of each kind the first curve that drives it, -1 where the clip does not: a
    // position or scale takes three curves, a quaternion four.
    int16_t* m_PositionCurves = nullptr;
    int16_t* m_QuaternionCurves = nullptr;
    int16_t* m_ScaleCurves = nullptr;
    int16_t* m_FloatCurves = nullptr;
    int16_t* m_IntCurves = nullptr;
    // The clip's object references; an int value's curve selects an entry.
    const int32_t* m_ReferenceTable = nullptr;
    uint32_t m_ReferenceCount = 0;
};

struct ControllerClipSet
{
    // Twice the most leaves one blend tree weights at once, at least 2: what a layer's slots need.
    uint32_t m_MaxLeafCount = 2;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    ControllerClipEntry* m_Clips = nullptr;
    uint32_t m_ParameterCount = 0;
    // Per controller parameter the dynamic value a curve drives it from, -1 none.
    int32_t* m_ParameterMap = nullptr;
    // The layout of every value the clips animate.
    ValueArrayConstant* m_DynamicValues = nullptr;
    // Per layer the values it may write.
    ValueArrayMask** m_LayerMasks = nullptr;
    // The dynamic value that carries a clip's gravity weight, -1 none.
    int32_t m_GravityWeightIndex = -1;
    // The byte size of one entry of a clip's reference table.
    int32_t m_ReferenceEntrySize = -1;
    // When set, one block holds every entry's curve maps: it is freed in their place.
    int16_t* m_CurveMapBlock = nullptr;
};

ControllerClipSet* CreateControllerClipSet(const ControllerConstant& constant, uint32_t clipCount,
                                           memory::Allocator& allocator);
// Frees each entry's curve maps, the layer masks, the dynamic values and the set; null is ignored.
void DestroyControllerClipSet(ControllerClipSet* set, memory::Allocator& allocator);
// The muscle constant of a clip index, null outside the set.
const ClipMuscleConstant* GetClipConstant(const ControllerClipSet* set, uint32_t clipIndex);
}  // namespace stridon
