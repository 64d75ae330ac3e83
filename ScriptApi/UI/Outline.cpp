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
    const int32_t count = vertices->get_Count();
    const Color32 color(m_EffectColor);
    const float x = m_EffectDistance.x, y = m_EffectDistance.y;
    ApplyShadow(vertices, color, 0, count, x, y);
    ApplyShadow(vertices, color, count, count * 2, x, -y);
    ApplyShadow(vertices, color, count * 2, count * 3, -x, y);
    ApplyShadow(vertices, color, count * 3, count * 4, -x, -y);
}
}  // namespace ZelvoEngine::UI
