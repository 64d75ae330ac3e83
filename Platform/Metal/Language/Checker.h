#pragma once
// Gives every expression of a parsed program its type and every name its
// meaning, and checks the rules of the subset: declarations before use, no
// overloading, entry functions with the inputs, buffers, textures and samplers
// a pipeline can bind, buffers read only through their members.

#include "Platform/Metal/Language/Ast.h"
#include "Platform/Metal/Language/Diagnostic.h"

namespace msl
{
// False with the first error in error.
bool Check(Module& module, Diagnostic& error);
}  // namespace msl
