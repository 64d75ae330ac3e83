#pragma once
// Counting the plain properties that a pass reads into the subshader's list and
// the pass's sized set, and the console form of shader warnings.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Shaders/ParserValue.h"

class SortedIntSet;

namespace Tintforge
{
// Not -1 and not a built-in (tagged) ID.
bool IsPlainProperty(FastPropertyName id);
// Adds the ID once to list and to set; a new entry in set grows its byte count by bytes.
void CountPropertyReference(FastPropertyName id, int bytes, std::vector<int32_t>& list, SortedIntSet& set);
// 16 bytes for a whole-vector property, else 4 per referenced component.
void CountColorReference(const ParserColor& color, std::vector<int32_t>& list, SortedIntSet& set);
// "WARNING: Shader " and then the text, as two console prints.
void PrintShaderWarning(const std::string& text);
}
