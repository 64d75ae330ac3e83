/*
 * Creates, copies, searches and frees the descriptions that tell which slot of which kind each
 * value occupies. Both copy forms go through CreateValueArrayConstant, and the caller releases any
 * result with DestroyValueArrayConstant and the same allocator.
 */
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"

namespace stridon
{
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ValueArrayConstant), alignof(ValueArrayConstant));
    if (memory == nullptr)
        return nullptr;
    auto* constant = new (memory) ValueArrayConstant();
    constant->m_ValueArray.Allocate(allocator, count, 4);
    for (uint32_t i = 0; i < constant->m_ValueArray.size(); ++i)
    {
        constant->m_ValueArray[i].m_Type = type;
        // With a single kind the slot equals the position: three floats get 0, 1, 2. A caller that
        // changes types afterwards has to renumber the indices per kind.
        constant->m_ValueArray[i].m_Index = i;
    }
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator)
{
    // A request for more than the source holds is cut down: 8 out of 5 copies 5.
    if (count > source.m_ValueArray.size())
        count = source.m_ValueArray.size();
    ValueArrayConstant* copy = CreateValueArrayConstant(kUnusedValueType, count, allocator);
    if (copy == nullptr)
        return nullptr;
    // Whole entries are overwritten, m_Index included, so the placeholder type and numbering from
    // creation do not survive.
    for (uint32_t i = 0; i < copy->m_ValueArray.size(); ++i)
        copy->m_ValueArray[i] = source.m_ValueArray[i];
    return copy;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, memory::Allocator& allocator)
{
    return CopyValueArrayConstant(source, source.m_ValueArray.size(), allocator);
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    allocator.Deallocate(constant->m_ValueArray.begin());
    allocator.Deallocate(constant);
}

int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    const ValueConstant* values = constant->m_ValueArray.begin();
    // The result is a position in m_ValueArray, not the m_Index slot within a kind.
    for (uint32_t i = 0; i < constant->m_ValueArray.size(); ++i)
        if (values[i].m_ID == id)
            return static_cast<int32_t>(i);
    return -1;
}
}  // namespace stridon
