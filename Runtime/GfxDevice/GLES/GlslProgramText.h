#pragma once
// Text handling of "!!GLES" programs that needs no GL: both stages come in one
// text, the vertex block inside "#ifdef VERTEX" ... "#endif" and the fragment
// block inside "#ifdef FRAGMENT" ... "#endif", with common text around them.

#include <string>

// The text between "#ifdef <name>" and its matching "#endif" (nested "#if"
// directives stay inside). rest becomes text without the block, its two
// directives and the character after the "#endif". When the opening directive
// or the matching "#endif" is missing, the block is empty and rest unchanged.
std::string ExtractDefineBlock(const char* name, const std::string& text, std::string& rest);

// The fragment text as compiled: its leading white space and '#' lines (version,
// extensions), then the default precision line, then the rest.
std::string InsertPrecisionLine(const std::string& fragmentText, bool highpDefault);
