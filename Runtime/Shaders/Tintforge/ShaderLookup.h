#pragma once
// How the conversion finds other shaders by name (fallbacks, use-passes,
// dependencies) without knowing the shader assets: the asset layer implements
// this and hands it to ParseShader.

#include <cstdint>
#include <string>
#include <vector>

namespace Tintforge
{
class IntShader;

class ShaderLookup
{
public:
    virtual ~ShaderLookup() = default;

    // The runtime shader of the shader called name, parsing it first when it
    // still needs parsing. useDependencyList set: only the shaders of
    // dependencies (instance IDs) are candidates; clear: a found shader's
    // instance ID is appended to dependencies once. Null when not found, when
    // the shader is being parsed right now (a fallback cycle) or when it has no
    // runtime shader.
    virtual IntShader* FindReferencedShader(const std::string& name, std::vector<int32_t>& dependencies,
                                            bool useDependencyList) = 0;
};
}
