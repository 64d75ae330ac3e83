#pragma once
// A program of a vertex and a fragment stage, compiled and linked on the
// current OpenGL ES context: the one way the platform layers and the shell
// build the small programs they draw with.

#include <cstdint>
#include <string>
#include <vector>

namespace gles
{
// An attribute name bound to its index before the link.
struct AttributeLocation
{
    std::uint32_t index;
    const char* name;
};

// The linked program, or 0 with why in error: which stage does not compile or that the
// program does not link, with the compiler's log. The stages are deleted either way.
std::uint32_t BuildShaderProgram(const char* vertexSource, const char* fragmentSource,
                                 const std::vector<AttributeLocation>& attributes, std::string& error);
}  // namespace gles
