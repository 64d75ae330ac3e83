/*
 * Rewrites uv1 in place for the whole vertex list, and leaves the list alone while the effect is
 * inactive.
 */
#include "ScriptApi/UI/PositionAsUV1.h"

MANAGED_REGISTER(ZelvoEngine::UI::PositionAsUV1, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "PositionAsUV1")
{
    MANAGED_METHOD(ModifyVertices).Virtual();
}

namespace ZelvoEngine::UI
{
void PositionAsUV1::ModifyVertices(managed::Ref<managed::List<UIVertex>> vertices)
{
    if (!IsActive())
        return;
    for (int32_t i = 0; i < vertices->get_Count(); ++i)
    {
        UIVertex vertex = vertices->get_Item(i);
        vertex.uv1 = Vector2(vertex.position.x, vertex.position.y);
        // The loop changes a local copy, so the vertex must be written back.
        vertices->set_Item(i, vertex);
    }
}
}  // namespace ZelvoEngine::UI
