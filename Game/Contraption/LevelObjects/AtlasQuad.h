#pragma once
// AtlasQuad: a quad mesh for flat sprites drawn by the ordinary mesh renderer, sized and placed
// from a rectangle of a texture atlas measured in pixels of a reference texture size (768 pixels
// make 20 world units, the whole reference texture centred on the origin), textured with that
// rectangle inset by half a texel.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace Game
{
class AtlasQuad : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AtlasQuad, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kMaxReferenceSize = 1024;

    int32_t scaledWidth = 0;
    int32_t scaledHeight = 0;
    int32_t quadWidth = 0;
    int32_t quadHeight = 0;
    int32_t rectX = 0;
    int32_t rectY = 0;
    int32_t rectWidth = 16;
    int32_t rectHeight = 16;
    int32_t referenceWidth = 0;
    int32_t referenceHeight = 0;
    ZelvoEngine::Rect uvRect;
    managed::Ref<ZelvoEngine::Mesh> mesh;

    void Start();
    void Rebuild();
    void FitToTexture();
    ZelvoEngine::Vector2 GetWorldSize();
    managed::Ref<ZelvoEngine::Mesh> GetMesh() const { return mesh; }
    void SetUVs(managed::Ref<managed::Array<ZelvoEngine::Vector2>> coordinates);

    void BuildQuad(managed::Ref<ZelvoEngine::MeshFilter> filter);
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);

private:
    // The reference size from level data, within 1 to 1024.
    void CheckReferenceSize();
};
}  // namespace Game
