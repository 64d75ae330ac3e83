#pragma once
// Drawing a set of renderers with one shader in place of their own: for each
// material the replacement subshader whose tag value matches the material
// shader's value of that tag (the camera's depth textures use "RenderType").

#include <string>
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/RenderLoop/RenderItem.h"

class Shader;
struct CulledRendererEntry;

// Every material slot of the entries. An empty tag draws every material with subshader 0; with a
// tag, a material whose shader lacks it, or whose value no replacement subshader carries, is left out.
void RenderEntriesWithReplacementShader(const Matrix4x4f& worldToCamera, const CulledRendererEntry* entries,
                                        size_t count, Shader& replacement, const std::string& tagName);
// The items' materials, with the items' own distances.
void RenderItemsWithReplacementShader(const Matrix4x4f& worldToCamera, const std::vector<RenderItem>& items,
                                      Shader& replacement, const std::string& tagName);
