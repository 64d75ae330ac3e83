#pragma once
// ZelvoEngine.UI.Shadow: draws a tinted copy of the graphic's vertices, offset by the effect
// distance, underneath the unchanged ones.
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/UI/BaseVertexEffect.h"

namespace ZelvoEngine::UI
{
class Shadow : public BaseVertexEffect
{
    MANAGED_CLASS(Shadow, BaseVertexEffect)
public:
    Color get_effectColor() const { return m_EffectColor; }
    // Marks the vertices even when the colour is the same.
    void set_effectColor(Color value);
    Vector2 get_effectDistance() const { return m_EffectDistance; }
    // Each component clamped to [-600, 600]; an approximately equal distance marks nothing.
    void set_effectDistance(Vector2 value);
    bool get_useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void set_useGraphicAlpha(bool value);

    void ModifyVertices(managed::Ref<managed::List<UIVertex>> vertices) override;

    // Turns [start, end) into the shadow, offset and in the colour (its alpha scaled by each
    // vertex's own when useGraphicAlpha is set), and appends the unchanged vertices at the end.
    void ApplyShadow(managed::Ref<managed::List<UIVertex>> verts, Color32 color, int32_t start, int32_t end, float x, float y);
    // The same on plain values, for callers without a component.
    static void ApplyShadowTo(managed::List<UIVertex>& verts, Color32 color, int32_t start, int32_t end, float x, float y,
                              bool useGraphicAlpha);

    Color m_EffectColor = Color(0, 0, 0, 0.5f);
    Vector2 m_EffectDistance = Vector2(1, -1);
    bool m_UseGraphicAlpha = true;

private:
    void MarkGraphic();
};

}  // namespace ZelvoEngine::UI
