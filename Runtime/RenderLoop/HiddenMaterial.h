#pragma once
// The materials of the engine's hidden built-in shaders (flares, halos): made
// on the first use that finds the shader and kept for the rest of the run.

#include <cstdint>

class Material;

// The material held in materialID, made when missing from the shader found by name through the
// script mapper, else as the built-in resource file; null while neither has it.
Material* FindOrCreateHiddenMaterial(int32_t& materialID, const char* shaderName, const char* resourceName);
