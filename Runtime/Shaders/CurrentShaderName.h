#pragma once
// The name of the shader being processed, kept by the shader loader while
// programs are made, so that messages can name the shader.

#include <string>

namespace Tintforge
{
const std::string& GetCurrentShaderName();
void SetCurrentShaderName(const std::string& name);
}
