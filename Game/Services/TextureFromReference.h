#pragma once
// TextureFromReference: at start, while playing, gives one shared material of its renderer the
// texture its reference selects (a bundle's or the resources'). An index outside the renderer's
// materials, or a missing material, changes nothing.
#include "Game/Framework/FallbackValueSelector.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Renderer.h"

namespace Game
{
class TextureFromReference : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TextureFromReference, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<FallbackValueSelector> Texture;
    managed::Ref<ZelvoEngine::Renderer> TargetRenderer;
    int32_t MaterialIndex = 0;

    void Start();
};
}  // namespace Game
