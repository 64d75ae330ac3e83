#pragma once
// RendererSwap: keeps the renderers of its children "RendererA" and "RendererB" hidden from Start
// until Show gives them `materialA` and `materialB` and shows them.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace ZelvoEngine
{
class Material;
class Renderer;
}  // namespace ZelvoEngine

namespace Game
{
class RendererSwap : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RendererSwap, ZelvoEngine::MonoBehaviour)
public:
    void Start();
    void Show();

    managed::Ref<ZelvoEngine::Material> materialA;
    managed::Ref<ZelvoEngine::Material> materialB;
    managed::Ref<ZelvoEngine::Renderer> rendererA;
    managed::Ref<ZelvoEngine::Renderer> rendererB;
};
}  // namespace Game
