/*
 * Counts how many values of each kind a constant describes, then builds or frees the storage those
 * counts call for, either values or flags. Both create functions take their sizes from
 * CountValueKinds, so a value array and a mask made from the same constant line up index by index,
 * except that the mask has no bool entries. The caller owns the result and hands it back to the
 * matching destroy function with the same allocator.
 */
#include "Runtime/Animator/Stridon/ValueArray.h"

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

namespace stridon
{
ValueCounts CountValueKinds(const ValueArrayConstant& constant)
{
    ValueCounts counts;
    for (const ValueConstant& value : constant.m_ValueArray)
    {
        switch (value.m_Type)
        {
            // Triggers are stored as bools, so both raise one counter: a constant listing float,
            // trigger, bool and an unused entry yields floats 1 and bools 2, and the unused entry
            // reserves nothing.
            case kBoolValueType:
            case kTriggerValueType: ++counts.bools; break;
            case kIntValueType: ++counts.ints; break;
            case kFloatValueType: ++counts.floats; break;
            case kPositionValueType: ++counts.positions; break;
            case kQuaternionValueType: ++counts.quaternions; break;
            case kScaleValueType: ++counts.scales; break;
            default: break;
        }
    }
    return counts;
}

namespace
{
template <class T>
void Fill(BlobArray<T>& array, const T& value)
{
    for (T& element : array)
        element = value;
}
}  // namespace

ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ValueArray), alignof(ValueArray));
    if (memory == nullptr)
        return nullptr;
    // Placement new runs the member constructors, so the arrays are valid objects before Allocate
    // is called on them.
    auto* values = new (memory) ValueArray();
    const ValueCounts counts = CountValueKinds(constant);
    values->m_BoolValues.Allocate(allocator, counts.bools, 1);
    values->m_IntValues.Allocate(allocator, counts.ints, 4);
    values->m_FloatValues.Allocate(allocator, counts.floats, 4);
    values->m_PositionValues.Allocate(allocator, counts.positions, 16);
    values->m_QuaternionValues.Allocate(allocator, counts.quaternions, 16);
    values->m_ScaleValues.Allocate(allocator, counts.scales, 16);
    // An all-zero quaternion is no rotation and a zero scale collapses whatever it is applied to,
    // so these two kinds are set to their neutral values.
    Fill(values->m_QuaternionValues, float4{0, 0, 0, 1});
    Fill(values->m_ScaleValues, float4{1, 1, 1, 1});
    return values;
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ValueArrayMask), alignof(ValueArrayMask));
    if (memory == nullptr)
        return nullptr;
    auto* mask = new (memory) ValueArrayMask();
    const ValueCounts counts = CountValueKinds(constant);
    // No flags are reserved for bools, so a loop bounded by the mask's size, such as
    // CopyMaskedPart, does nothing for that kind.
    mask->m_IntValues.Allocate(allocator, counts.ints, 1);
    mask->m_FloatValues.Allocate(allocator, counts.floats, 1);
    mask->m_PositionValues.Allocate(allocator, counts.positions, 1);
    mask->m_QuaternionValues.Allocate(allocator, counts.quaternions, 1);
    mask->m_ScaleValues.Allocate(allocator, counts.scales, 1);
    return mask;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    // The parts go before the struct, because the pointers to them live inside it.
    allocator.Deallocate(values->m_ScaleValues.begin());
    allocator.Deallocate(values->m_QuaternionValues.begin());
    allocator.Deallocate(values->m_PositionValues.begin());
    allocator.Deallocate(values->m_FloatValues.begin());
    allocator.Deallocate(values->m_IntValues.begin());
    allocator.Deallocate(values->m_BoolValues.begin());
    allocator.Deallocate(values);
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    allocator.Deallocate(mask->m_ScaleValues.begin());
    allocator.Deallocate(mask->m_QuaternionValues.begin());
    allocator.Deallocate(mask->m_PositionValues.begin());
    allocator.Deallocate(mask->m_FloatValues.begin());
    allocator.Deallocate(mask->m_IntValues.begin());
    allocator.Deallocate(mask->m_BoolValues.begin());
    allocator.Deallocate(mask);
}
}  // namespace stridon
