#pragma once
// The description of a set of values: for each its name ID, its kind and its index in the
// array of its kind (a ValueArray holds the values themselves).

#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"

namespace stridon
{
namespace memory
{
class Allocator;
}

// "m_Type" codes; bools and triggers share the bool array, other codes take no slot.
enum ValueType : uint32_t
{
    kFloatValueType = 1,
    kIntValueType = 3,
    kBoolValueType = 4,
    kPositionValueType = 6,
    kQuaternionValueType = 7,
    kScaleValueType = 8,
    kTriggerValueType = 9,
    kUnusedValueType = 10,
};

struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kUnusedValueType;
    uint32_t m_Index = 0;
};

struct ValueArrayConstant
{
    BlobArray<ValueConstant> m_ValueArray;
};

// `count` values of `type` with indices 0 .. count - 1; IDs are the caller's to write.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
// A copy of the first `count` values (all of them with the two-argument form).
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, memory::Allocator& allocator);
// Null is ignored.
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);

// The first value with the ID; -1 when none, and for a null or empty constant.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);
}  // namespace stridon
