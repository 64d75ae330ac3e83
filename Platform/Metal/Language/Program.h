#pragma once
// Compiling program text of the subset into a checked tree.

#include <string>

#include "Platform/Metal/Language/Ast.h"
#include "Platform/Metal/Language/Diagnostic.h"

namespace msl
{
// Tokenizes, parses and checks; false with the first error.
bool CompileProgram(const std::string& source, Module& module, Diagnostic& error);
}  // namespace msl
