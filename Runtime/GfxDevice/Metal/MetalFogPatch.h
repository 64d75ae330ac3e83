#pragma once
// Fog for programs that arrive as Metal text without any: plain text search
// and insertion put a fog constant struct, one more buffer argument, one
// interpolated value and the fog computation into a copy of the text. The
// vertex program computes the fog value for the fog mode (1 linear, 2 exp,
// 3 exp2) from the clip-space depth; the fragment shader mixes the fog
// colour in by it. Only the first "return _mtl_o;" gets the fog code.
//
// A patch that fails may leave the text partly edited: patch a copy.

#include <string>

// The fog constants become vertex buffer 6.
bool PatchVertexProgramForFog(std::string& text, int fogMode);
// The fog colour becomes fragment buffer 1.
bool PatchFragmentProgramForFog(std::string& text);
// The interpolated fog value in the output (vertex) or input (fragment) struct.
bool AddFogVarying(std::string& text, bool isVertex);
