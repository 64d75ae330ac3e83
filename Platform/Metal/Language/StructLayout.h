#pragma once
// Where a struct's members lie in memory as the GPU reads a buffer: scalars
// at their size, two-component vectors at twice it, three- and
// four-component vectors at four times it, matrices as arrays of columns, a
// struct at its widest member's alignment and padded to it.

#include <cstdint>
#include <vector>

#include "Platform/Metal/Language/Ast.h"

namespace msl
{
struct TypeLayout
{
    uint32_t size = 0;
    uint32_t alignment = 1;
};

TypeLayout LayoutOf(const Module& module, const Type& type);
// The byte offset of each member of the struct.
std::vector<uint32_t> MemberOffsets(const Module& module, int structIndex);
}  // namespace msl
