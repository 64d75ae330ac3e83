/*
 * Builds an outline by running the inherited shadow pass four times over one growing vertex list,
 * with the offset's signs changed each time. An inactive component leaves the list as it was.
 */
#include "ScriptApi/UI/Outline.h"

MANAGED_REGISTER(ZelvoEngine::UI::Outline, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Outline")
{
    MANAGED_METHOD(ModifyVertices).Virtual();
}

namespace ZelvoEngine::UI
{
void Outline::ModifyVertices(managed::Ref<managed::List<UIVertex>> vertices)
{
    if (!IsActive())
        return;
    ApplyOutlineTo(*vertices, Color32(m_EffectColor), m_EffectDistance, m_UseGraphicAlpha);
}

// Each pass shades exactly the unchanged copies the pass before appended.
void Outline::ApplyOutlineTo(managed::List<UIVertex>& verts, Color32 color, Vector2 distance, bool useGraphicAlpha)
{
    // Read before the first pass grows the list, since every range is a multiple of it. With 6
    // vertices the passes cover 0 to 6, 6 to 12, 12 to 18 and 18 to 24, and the list ends at 30.
    const int32_t count = verts.get_Count();
    const float x = distance.x, y = distance.y;
    ApplyShadowTo(verts, color, 0, count, x, y, useGraphicAlpha);
    ApplyShadowTo(verts, color, count, count * 2, x, -y, useGraphicAlpha);
    ApplyShadowTo(verts, color, count * 2, count * 3, -x, y, useGraphicAlpha);
    ApplyShadowTo(verts, color, count * 3, count * 4, -x, -y, useGraphicAlpha);
}
}  // namespace ZelvoEngine::UI
