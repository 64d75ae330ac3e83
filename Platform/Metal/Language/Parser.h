#pragma once
// Builds the tree of a program from its tokens. Anything outside the subset
// (loops, arrays, templates other than the texture types, global variables)
// is an error naming the construct.

#include <vector>

#include "Platform/Metal/Language/Ast.h"
#include "Platform/Metal/Language/Diagnostic.h"
#include "Platform/Metal/Language/Token.h"

namespace msl
{
// False with the first error in error.
bool Parse(const std::vector<Token>& tokens, Module& module, Diagnostic& error);
}  // namespace msl
