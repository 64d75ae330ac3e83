#pragma once
// The texts of the built-in shaders as the repository keeps them, built into
// the tests so that they parse what the default resources file holds.

#include <string>

const std::string& GetBuiltinErrorShaderText();
const std::string& GetBuiltinClearShaderText();
