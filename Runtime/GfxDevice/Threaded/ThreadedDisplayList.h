#pragma once
// A recorded command sequence, ended by the end-of-list command, played by
// the worker in place of a stretch of the stream. Shared by reference: the
// caller's and the worker's call stack each hold one.

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"

class ThreadedDisplayList
{
public:
    // depth: how deep calls nest when this list plays (1 for a list that calls no other).
    // fogRecordOffset: where the list's last fog record lies in the bytes; kFogUntouched or
    // kFogDisabled when it set none.
    ThreadedDisplayList(const void* data, uint32_t size, int depth = 1, DisplayListPatches patches = {},
                        int32_t fogRecordOffset = kFogUntouched);

    enum : int32_t
    {
        kFogUntouched = -1,
        kFogDisabled = -2,
    };

    const uint8_t* GetData() const { return m_Data.data(); }
    uint32_t GetSize() const { return uint32_t(m_Data.size()); }
    int GetDepth() const { return m_Depth; }
    const DisplayListPatches& GetPatches() const { return m_Patches; }

    // Client thread: the current patch values after the call command.
    void WritePatchValues(CommandRingBuffer& stream) const { ::WritePatchValues(stream, m_Patches); }
    // Client thread, non-threaded calls only: the current values into the bytes.
    void ApplyPatchValues() { ::ApplyPatchValues(m_Data.data(), GetSize(), m_Patches); }
    // Client thread: what the list leaves the fog at, with the current property values
    // (kFogUntouched, kFogDisabled, or 0 with the 32-byte fog record).
    int32_t CurrentFogRecord(uint8_t record[32]);
    // Render thread, right before the list plays.
    void ReadPatchValues(CommandRingBuffer& stream) { ::ReadPatchValues(stream, m_Data.data(), GetSize(), m_Patches); }

    void AddRef() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the list with the last reference.
    void Release();
    // The lists this one calls: it holds a reference to each for as long as it lives.
    void AdoptCalledLists(std::vector<ThreadedDisplayList*> lists) { m_CalledLists = std::move(lists); }

private:
    ~ThreadedDisplayList();

    std::vector<uint8_t> m_Data;
    int m_Depth;
    DisplayListPatches m_Patches;
    // A copy of the fog record for the client's mirror: the render thread patches the bytes.
    int32_t m_FogState = kFogUntouched;
    uint8_t m_FogRecord[32] = {};
    DisplayListPatches m_FogPatches;
    std::vector<ThreadedDisplayList*> m_CalledLists;
    std::atomic<int32_t> m_References{1};
};
