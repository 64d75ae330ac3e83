#pragma once
// ZelvoEngine.CanvasRenderer: hands one UI element's vertices, colour, material and texture to its
// canvas. A renderer takes at most 65535 vertices: more are refused with a warning and none drawn.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/UIVertex.h"

namespace ZelvoEngine
{
class Material;
class Texture;

class CanvasRenderer final : public Component
{
    MANAGED_CLASS(CanvasRenderer, Component)
public:
    static constexpr int32_t kMaxVertices = 65535;

    void SetColor(Color color);
    static void INTERNAL_CALL_SetColor(managed::Ref<CanvasRenderer> self, Color& color);
    Color GetColor();
    void set_isMask(bool value);
    void SetMaterial(managed::Ref<Material> material, managed::Ref<Texture> texture);
    // Over the limit the list is emptied, and the empty list is passed.
    void SetVertices(managed::Ref<managed::List<UIVertex>> vertices);
    // Over the limit a count of 0 is passed.
    void SetVertices(managed::Ref<managed::Array<UIVertex>> vertices, int32_t size);
    // Null clears the vertices.
    void SetVerticesInternal(managed::Ref<managed::Object> vertices);
    void SetVerticesInternalArray(managed::Ref<managed::Array<UIVertex>> vertices, int32_t size);
    void Clear();
    // -1 outside any canvas.
    int32_t get_absoluteDepth();
};
}  // namespace ZelvoEngine
