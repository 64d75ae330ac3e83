#pragma once
// Splits program text into tokens. Comments and white space go; a
// preprocessor line other than an include is an error.

#include <string>
#include <vector>

#include "Platform/Metal/Language/Diagnostic.h"
#include "Platform/Metal/Language/Token.h"

namespace msl
{
// False with the first error in error; tokens end with an End token.
bool Tokenize(const std::string& source, std::vector<Token>& tokens, Diagnostic& error);
}  // namespace msl
