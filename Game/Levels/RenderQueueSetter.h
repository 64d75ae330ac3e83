#pragma once
// RenderQueueSetter: keeps the render queue of its renderer's shared material readable, and sets it
// to `targetQueue` once when asked (applyPending).
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Renderer.h"

namespace Game
{
class RenderQueueSetter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RenderQueueSetter, ZelvoEngine::MonoBehaviour)
public:
    int32_t currentQueue = 0;
    int32_t targetQueue = -1;
    bool applyPending = false;
    managed::Ref<ZelvoEngine::Renderer> cachedRenderer;

    void Start();
    void Update();
};
}  // namespace Game
