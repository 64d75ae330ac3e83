#pragma once
// What one animator keeps per clip of its controller's clip set: the clip's place in its key
// stream, and one buffer that every clip is sampled into, sized for the largest.

#include <cstdint>

namespace stridon
{
namespace memory
{
class Allocator;
}
struct ClipMemory;
struct ClipOutput;
struct ControllerClipSet;

struct AnimationSetMemory
{
    uint32_t m_ClipCount = 0;
    ClipMemory** m_ClipMemories = nullptr;  // null for a clip without muscle constant
    ClipOutput* m_ClipOutput = nullptr;
};

// With useStoredCounts, each clip's memory is made for the curve count the set stored for it,
// else for all of the clip's curves.
AnimationSetMemory* CreateAnimationSetMemory(const ControllerClipSet& set, bool useStoredCounts,
                                             memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator);
}  // namespace stridon
