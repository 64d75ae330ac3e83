#pragma once
// Small text helpers for GLSL sources handed to the GLES device.

#include <cstddef>
#include <string>

// The number of the first "#version" directive at or after start, 0 when there is none.
int GetGLSLVersion(const std::string& source, size_t start);

// Position of the first character after the leading white space and '#' lines.
size_t SkipGLSLPreamble(const std::string& source, size_t start);

// Replaces every occurrence of search at or after start; the inserted text is not searched again.
void ReplaceAllFrom(std::string& text, const std::string& search, const std::string& replacement, size_t start);

// True for uniforms that are arrays: the name ends in "[0]" or the size is above 1.
// endsWithIndex (when given) receives whether the name ends in "[0]".
bool IsArrayUniformName(const char* name, int length, int size, bool* endsWithIndex);
