#pragma once
// The instance IDs of one file's objects, by local ID. Files mostly number
// their objects 1, 2, 3 ...: such local IDs index a plain array. Negative local
// IDs and those far above the number of entries go to a hash map instead, so a
// file with scattered local IDs costs memory in proportion to its entries.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"

class LocalIDTable
{
public:
    LocalIDTable();
    ~LocalIDTable();
    LocalIDTable(LocalIDTable&&) noexcept;
    LocalIDTable& operator=(LocalIDTable&&) noexcept;

    // 0 when the local ID has no instance ID.
    int32_t Find(int32_t localID) const;
    // For a local ID without an instance ID; instanceID is not 0.
    void Insert(int32_t localID, int32_t instanceID);
    // The instance ID that was removed, or 0.
    int32_t Erase(int32_t localID);
    // Every (local ID, instance ID) pair, in ascending local ID order.
    void GetEntries(std::vector<std::pair<int32_t, int32_t>>& entries) const;
    int32_t GetCount() const { return m_Count; }
    // Empties the table and frees its storage.
    void Clear();

private:
    class ScatteredMap;

    int64_t DirectLimit() const;
    bool FitsDirect(int32_t localID) const;
    void GrowDirect(int32_t localID);
    void MoveScatteredIntoDirect();

    // Index: local ID; 0 where the local ID has no instance ID.
    std::vector<int32_t, LabelledStlAllocator<int32_t, kMemSerialization>> m_Direct;
    // The local IDs outside m_Direct; made on first need.
    std::unique_ptr<ScatteredMap> m_Scattered;
    int32_t m_Count = 0;
};
