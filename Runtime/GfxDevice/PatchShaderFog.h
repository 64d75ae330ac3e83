#pragma once
// OpenGL ES has no fixed-function fog: the GLES device adds it to a program by
// rewriting the GLSL of its two stages before compiling them.

#include <string>

enum FogMode
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

// Declares the fog uniforms "_zelvo_FogParams" and "_zelvo_FogColor", computes the
// fog factor after the vertex shader writes gl_Position and blends the fragment
// colour with the fog colour at the end of the fragment shader's main.
// perVertex premultiplies the fog colour in the vertex shader (two vec4 varyings);
// otherwise one float varying is passed and the mix happens per pixel.
// Edits both sources in place. On failure they are left half patched: callers
// work on copies and throw them away.
bool PatchShaderFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool perVertex);

// True when the vertex shader has room for the two extra varyings of per-vertex fog.
bool CanUsePerVertexFog(const std::string& vertexSource);
