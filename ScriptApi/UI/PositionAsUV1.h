#pragma once
// ZelvoEngine.UI.PositionAsUV1: copies each vertex's position into its second texture coordinate,
// for shaders.
#include "ScriptApi/UI/BaseVertexEffect.h"

namespace ZelvoEngine::UI
{
class PositionAsUV1 : public BaseVertexEffect
{
    MANAGED_CLASS(PositionAsUV1, BaseVertexEffect)
public:
    void ModifyVertices(managed::Ref<managed::List<UIVertex>> vertices) override;
};
}  // namespace ZelvoEngine::UI
