#pragma once
// The values a ValueArrayConstant describes, one array per kind, and the masks that mark per
// value whether a clip or a layer wrote it. Layouts follow the constant: each kind's array has
// as many entries as the constant has values of that kind (bools and triggers together).

#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/Float4.h"

namespace stridon
{
namespace memory
{
class Allocator;
}
struct ValueArrayConstant;

struct ValueArray
{
    BlobArray<bool> m_BoolValues;
    BlobArray<int32_t> m_IntValues;
    BlobArray<float> m_FloatValues;
    BlobArray<float4> m_PositionValues;
    BlobArray<float4> m_QuaternionValues;
    BlobArray<float4> m_ScaleValues;
};

// One flag per value of the matching ValueArray; masks never cover bools and triggers, so
// their bool part is always empty.
struct ValueArrayMask
{
    BlobArray<bool> m_BoolValues;
    BlobArray<bool> m_IntValues;
    BlobArray<bool> m_FloatValues;
    BlobArray<bool> m_PositionValues;
    BlobArray<bool> m_QuaternionValues;
    BlobArray<bool> m_ScaleValues;
};

// The number of values of each kind in a constant.
struct ValueCounts
{
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};
ValueCounts CountValueKinds(const ValueArrayConstant& constant);

// Bools false, ints and floats 0, positions (0, 0, 0, 0), quaternions identity, scales 1.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
// Every flag false.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
// Null is ignored.
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
}  // namespace stridon
