#pragma once
// Hash maps keyed by the instance IDs of file objects, which are positive,
// even and handed out in increasing order.

#include <cstddef>
#include <cstdint>

#include "Runtime/Persistent/LabelledDenseHashMap.h"

// A hash for instance IDs that are even and handed out in increasing order:
// halving them puts consecutive IDs in consecutive buckets.
struct InstanceIDHash
{
    size_t operator()(int32_t instanceID) const { return static_cast<uint32_t>(instanceID) >> 1; }
};

// A map keyed by positive instance IDs. 0 and -1 are its reserved keys: they
// must not be inserted, erased or looked up.
template <class Value, MemoryLabel Label>
class InstanceIDHashMap : public LabelledDenseHashMap<int32_t, Value, InstanceIDHash, Label>
{
public:
    InstanceIDHashMap()
    {
        this->set_empty_key(0);
        this->set_deleted_key(-1);
    }
};
