#pragma once
// The compact name of engine objects: one word that is either 0 (no string), a
// pointer to a constant string of the shared name table (bit 0 clear; shared
// without counting, never freed), or the address of heap characters with bit 0
// set. A heap string sits behind a 4-byte header that holds its reference count
// (bits 0-15) and the memory label it was allocated with (bits 16-31); copies
// share it and the last release frees it with that label. Counts change with
// atomic operations, so copies may be released on any thread.

#include <cstdint>

#include "Runtime/Core/MemoryLabels.h"

class SharedNameString
{
public:
    // The most references one heap block carries.
    static constexpr uint32_t kMaxReferences = 0xFFFF;

    SharedNameString() = default;
    SharedNameString(const SharedNameString& other) { Assign(other); }
    SharedNameString& operator=(const SharedNameString& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    ~SharedNameString() { Release(); }

    // The table's string when it holds an equal one, else a new heap copy in the label.
    void Set(const char* characters, MemoryLabel label);
    // Shares the other's string; a heap string already at kMaxReferences is copied instead.
    void Assign(const SharedNameString& other);
    // Drops this reference (freeing a heap block with its last one); the word becomes 0.
    void Release();
    // The table's empty string.
    void SetEmpty();

    // Never null: "" when there is no string.
    const char* c_str() const
    {
        return m_Word == 0 ? "" : reinterpret_cast<const char*>(m_Word & ~uintptr_t(1));
    }
    bool IsHeapString() const { return (m_Word & 1) != 0; }
    // A heap string's reference count and label (0 for other strings).
    uint32_t GetReferenceCount() const;
    MemoryLabel GetHeapLabel() const;

private:
    uintptr_t m_Word = 0;
};
