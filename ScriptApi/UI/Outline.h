#pragma once
// ZelvoEngine.UI.Outline: four shadows, one per diagonal, under the unchanged vertices: five
// times the vertices.
#include "ScriptApi/UI/Shadow.h"

namespace ZelvoEngine::UI
{
class Outline : public Shadow
{
    MANAGED_CLASS(Outline, Shadow)
public:
    void ModifyVertices(managed::Ref<managed::List<UIVertex>> vertices) override;
    // The four passes on plain values, for callers without a component.
    static void ApplyOutlineTo(managed::List<UIVertex>& verts, Color32 color, Vector2 distance, bool useGraphicAlpha);
};
}  // namespace ZelvoEngine::UI
