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
};
}  // namespace ZelvoEngine::UI
