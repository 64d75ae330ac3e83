/*
 * Holds a recorded list's bytes, the patches that refresh them and a separate copy of its last fog
 * record. The constructor cuts out that copy with its own patches, and CurrentFogRecord patches
 * and returns it without touching the list's bytes.
 */
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

#include <cstring>
#include <utility>

namespace
{
void CopyPatchesInRange(const std::vector<DisplayListPatch>& from, uint32_t offset, uint32_t size,
                        std::vector<DisplayListPatch>& to)
{
    for (DisplayListPatch patch : from)
    {
        // Testing the lower bound first keeps the unsigned subtraction from wrapping. For offset
        // 100 and size 32, destination 108 becomes 8 and 132 is left out.
        if (patch.destination >= offset && patch.destination - offset < size)
        {
            patch.destination -= offset;
            to.push_back(patch);
        }
    }
}
}

ThreadedDisplayList::ThreadedDisplayList(const void* data, uint32_t size, int depth, DisplayListPatches patches,
                                         int32_t fogRecordOffset)
    : m_Data(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size), m_Depth(depth),
      m_Patches(std::move(patches))
{
    // A record that would run past the end of the bytes is treated as no record.
    if (fogRecordOffset < 0 || uint32_t(fogRecordOffset) + sizeof(m_FogRecord) > size)
    {
        m_FogState = fogRecordOffset == kFogDisabled ? kFogDisabled : kFogUntouched;
        return;
    }
    m_FogState = 0;
    const uint32_t offset = uint32_t(fogRecordOffset);
    memcpy(m_FogRecord, m_Data.data() + offset, sizeof(m_FogRecord));
    CopyPatchesInRange(m_Patches.floats, offset, sizeof(m_FogRecord), m_FogPatches.floats);
    CopyPatchesInRange(m_Patches.vectors, offset, sizeof(m_FogRecord), m_FogPatches.vectors);
}

int32_t ThreadedDisplayList::CurrentFogRecord(uint8_t record[32])
{
    if (m_FogState != 0)
        return m_FogState;
    ::ApplyPatchValues(m_FogRecord, sizeof(m_FogRecord), m_FogPatches);
    memcpy(record, m_FogRecord, sizeof(m_FogRecord));
    return 0;
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    // Dropping these references may delete the called lists in turn.
    for (ThreadedDisplayList* list : m_CalledLists)
        list->Release();
}

void ThreadedDisplayList::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last holder.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
