#pragma once
// Evaluating a compiled clip at a time: streamed curves from their key stream (read forward
// from where the last evaluation stopped, through a per-animator cache of the key each curve is
// on), dense curves between their two nearest frames, constant curves as they are. Every read is
// bounded by the clip's data; nothing allocates during an evaluation.

#include <cstdint>

namespace stridon
{
namespace memory
{
class Allocator;
}
struct Clip;
struct ClipMuscleConstant;

// One animator's place in one clip's key stream.
struct ClipMemory
{
    float* m_Cache = nullptr;  // per streamed curve: key time, a, b, c, d
    uint32_t m_CachedCurveCount = 0;
    float m_LastTime = 0;
    uint32_t m_ReadPosition = 0;  // bytes into the key stream
    uint32_t m_ConstantCurveCount = 0;
};

struct ClipOutput
{
    float* m_Values = nullptr;
    uint32_t m_Count = 0;
};

// For a clip with totalCurveCount curves; constant curves past the clip's constants are not counted.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t floatCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// One curve (streamed, then dense, then constant numbering); 0 for an index the clip lacks.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex);
// Every curve in curve order, as many as the output holds.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
uint32_t GetClipCurveCount(const ClipMuscleConstant& clip);
}  // namespace stridon
