/*
 * Doubles a range of vertices inside one list: the old slots become the shadow and the originals
 * move to the end. ModifyVertices passes the component's settings to ApplyShadow, which adds the
 * alpha switch and leaves the work to the static ApplyShadowTo. The setters touch no vertices;
 * they store a value and mark the graphic.
 */
#include "ScriptApi/UI/Shadow.h"

#include <algorithm>

#include "ScriptApi/Core/EngineAttributes.h"

MANAGED_REGISTER(ZelvoEngine::UI::Shadow, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Shadow")
{
    MANAGED_FIELD(m_EffectColor).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_EffectDistance).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_UseGraphicAlpha).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_effectColor);
    MANAGED_METHOD(set_effectColor);
    MANAGED_METHOD(get_effectDistance);
    MANAGED_METHOD(set_effectDistance);
    MANAGED_METHOD(get_useGraphicAlpha);
    MANAGED_METHOD(set_useGraphicAlpha);
    MANAGED_METHOD(ModifyVertices).Virtual();
    MANAGED_METHOD(ApplyShadow);
}

namespace ZelvoEngine::UI
{
namespace
{
constexpr float kMaxEffectDistance = 600;
}

void Shadow::MarkGraphic()
{
    if (managed::Ref<Graphic> graphic = get_graphic(); ZelvoEngine::Object::op_Implicit(graphic.Get()))
        graphic->SetVerticesDirty();
}

void Shadow::set_effectColor(Color value)
{
    m_EffectColor = value;
    MarkGraphic();
}

void Shadow::set_effectDistance(Vector2 value)
{
    // Clamped before the comparison, so asking for 700 when 600 is already stored counts as no
    // change.
    value.x = std::clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance);
    value.y = std::clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance);
    if (m_EffectDistance == value)
        return;
    m_EffectDistance = value;
    MarkGraphic();
}

void Shadow::set_useGraphicAlpha(bool value)
{
    m_UseGraphicAlpha = value;
    MarkGraphic();
}

void Shadow::ApplyShadow(managed::Ref<managed::List<UIVertex>> verts, Color32 color, int32_t start, int32_t end, float x, float y)
{
    ApplyShadowTo(*verts, color, start, end, x, y, m_UseGraphicAlpha);
}

void Shadow::ApplyShadowTo(managed::List<UIVertex>& verts, Color32 color, int32_t start, int32_t end, float x, float y, bool useGraphicAlpha)
{
    // Room for a copy of the whole list, reserved up front so that the Add calls below need not
    // grow it step by step. A shorter range simply leaves some of it unused.
    const int32_t needed = verts.get_Count() * 2;
    if (verts.get_Capacity() < needed)
        verts.set_Capacity(needed);
    for (int32_t i = start; i < end; ++i)
    {
        UIVertex vertex = verts[i];
        // The original is appended before the local copy is altered. With four vertices and the
        // range 0 to 4, slots 0 to 3 end as the shadow and 4 to 7 as the originals.
        verts.Add(vertex);
        vertex.position.x += x;
        vertex.position.y += y;
        Color32 shadowColor = color;
        // Must read the vertex's alpha before its colour is replaced below. Two alphas of 128 give
        // 128 * 128 / 255 = 64, the fraction being dropped.
        if (useGraphicAlpha)
            shadowColor.a = uint8_t(int32_t(color.a) * int32_t(vertex.color.a) / 255);
        vertex.color = shadowColor;
        verts[i] = vertex;
    }
}

void Shadow::ModifyVertices(managed::Ref<managed::List<UIVertex>> vertices)
{
    if (!IsActive())
        return;
    // The count is taken before anything is appended, so the loop ends at the last original vertex
    // and does not shadow the copies.
    ApplyShadow(vertices, Color32(m_EffectColor), 0, vertices->get_Count(), m_EffectDistance.x, m_EffectDistance.y);
}
}  // namespace ZelvoEngine::UI
