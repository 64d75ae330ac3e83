#pragma once
// Pairs (source instance ID, clone instance ID) of one clone operation.
// Pairs are added while the clones are produced; Sort then orders them by
// source ID for the bisection lookups of the copy and remap steps.

#include <utility>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

class TempRemapTable
{
public:
    typedef std::pair<int, int> Pair;
    typedef std::vector<Pair, LabelledStlAllocator<Pair, kMemTempAlloc>> Container;

    void Reserve(size_t count) { m_Pairs.reserve(count); }
    void Add(int source, int clone) { m_Pairs.push_back(Pair(source, clone)); }
    // By source ID; a source added twice keeps its first clone.
    void Sort();
    // The clone of the source, or 0.
    int Find(int source) const;

    const Container& GetPairs() const { return m_Pairs; }
    size_t GetSize() const { return m_Pairs.size(); }

private:
    Container m_Pairs;
};

// Maps the sources of the table to their clones; any other ID stays.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t instanceID, int32_t fieldFlags) override;

private:
    const TempRemapTable& m_Table;
};
