/*
 * Works out how many bytes a type takes and where struct members start, recursing through nested
 * structs down to single components. Sizes and offsets come from the same steps: round up to the
 * member's alignment, then add its size. LayoutOf and MemberOffsets both do this walk, so a change
 * to one must be made in the other.
 */
#include "Platform/Metal/Language/StructLayout.h"

namespace msl
{
namespace
{
uint32_t ScalarSize(BaseType base)
{
    switch (base)
    {
    case BaseType::Bool: return 1;
    case BaseType::Short:
    case BaseType::UShort:
    case BaseType::Half: return 2;
    default: return 4;
    }
}

// Integer division drops the remainder, so 18 aligned to 16 gives 33 / 16 * 16 = 32, and 16 stays
// 16. The alignment must not be zero.
uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

TypeLayout VectorLayout(BaseType base, int components)
{
    const uint32_t scalar = ScalarSize(base);
    // Three components take the room of four: float3 is 16 bytes and half3 is 8.
    const uint32_t size = components == 1 ? scalar : components == 2 ? 2 * scalar : 4 * scalar;
    return TypeLayout{size, size};
}
}  // namespace

TypeLayout LayoutOf(const Module& module, const Type& type)
{
    if (type.base == BaseType::Struct)
    {
        const StructDecl& decl = module.structs[static_cast<size_t>(type.structIndex)];
        TypeLayout layout;
        for (const StructMember& member : decl.members)
        {
            const TypeLayout inner = LayoutOf(module, member.type);
            layout.size = AlignUp(layout.size, inner.alignment) + inner.size;
            if (inner.alignment > layout.alignment)
                layout.alignment = inner.alignment;
        }
        // Tail padding keeps consecutive structs aligned: a float4 and a half end at 18, which
        // becomes 32.
        layout.size = AlignUp(layout.size, layout.alignment);
        return layout;
    }
    // Void and resource types take no room; alignment 1 keeps AlignUp from dividing by zero.
    if (!type.IsValue())
        return TypeLayout{0, 1};
    const TypeLayout column = VectorLayout(type.base, type.rows);
    if (!type.IsMatrix())
        return column;
    // Each column is padded like a lone vector, so float3x3 takes 3 * 16 = 48 bytes.
    return TypeLayout{column.size * type.columns, column.alignment};
}

std::vector<uint32_t> MemberOffsets(const Module& module, int structIndex)
{
    std::vector<uint32_t> offsets;
    uint32_t position = 0;
    for (const StructMember& member : module.structs[static_cast<size_t>(structIndex)].members)
    {
        const TypeLayout layout = LayoutOf(module, member.type);
        position = AlignUp(position, layout.alignment);
        offsets.push_back(position);
        position += layout.size;
    }
    return offsets;
}
}  // namespace msl
