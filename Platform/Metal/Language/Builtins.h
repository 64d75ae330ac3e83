#pragma once
// The library functions of the subset: what they take and give, and their
// names in GLSL ES 3.00.

#include <string>
#include <vector>

#include "Platform/Metal/Language/Type.h"

namespace msl
{
bool IsBuiltinFunction(const std::string& name);
// The result type for these arguments; false with the reason when they do not fit.
bool ResolveBuiltin(const std::string& name, const std::vector<Type>& arguments, Type& result, std::string& error);
}  // namespace msl
