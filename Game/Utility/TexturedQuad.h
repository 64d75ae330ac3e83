#pragma once
// TexturedQuad: one quad showing a rectangle of grid cells of a texture sheet, sized from the
// texture. Its UVs are inset by half a texel plus `border` texels of a 1024-texel texture.
// A gridDivisions of 0 raises DivideByZeroException.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace Game
{
class TexturedQuad : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TexturedQuad, ZelvoEngine::MonoBehaviour)
public:
    void RefreshFromTexture();
    void SetUvRect(int32_t cellX_, int32_t cellY_, int32_t cellsWide_, int32_t cellsHigh_);
    void SetUvs(managed::Ref<managed::Array<ZelvoEngine::Vector2>> uvs);
    ZelvoEngine::Vector2 WorldSize();
    managed::Ref<ZelvoEngine::Mesh> GetMesh() { return mesh; }

    void Start();
    void OnDestroy();
    void RefreshInEditor();

    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    float scale = 1;
    int32_t quadWidth = 0;
    int32_t quadHeight = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t cellsWide = 16;
    int32_t cellsHigh = 16;
    int32_t gridDivisions = 16;
    int32_t border = 0;
    bool fitCollider = false;
    ZelvoEngine::Rect cachedUv;
    managed::Ref<ZelvoEngine::Mesh> mesh;
    managed::Ref<ZelvoEngine::MeshFilter> meshFilter;

private:
    void Rebuild();
    void ComputePixelSize(int32_t textureWidth, int32_t textureHeight);
    void BuildMesh();
};
}  // namespace Game
