/*
 * Reads the render queue of the renderer's shared material into currentQueue on each update and,
 * when applyPending is set, writes targetQueue once and clears the flag. The material is shared,
 * so the write reaches every renderer that uses it.
 */
#include "Game/Levels/RenderQueueSetter.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::RenderQueueSetter, Game::kGameImage, "", "RenderQueueSetter")
{
    MANAGED_FIELD(currentQueue);
    MANAGED_FIELD(targetQueue);
    MANAGED_FIELD(applyPending);
    MANAGED_FIELD(cachedRenderer).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
void RenderQueueSetter::Start() { cachedRenderer = get_renderer(); }

void RenderQueueSetter::Update()
{
    if (!cachedRenderer)
    {
        cachedRenderer = get_renderer();
        return;
    }
    managed::Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(cachedRenderer->get_sharedMaterial());
    if (!material)
        return;
    currentQueue = material->get_renderQueue();
    if (applyPending)
    {
        // currentQueue was read before this write, so it shows the new value from the next update
        // on.
        material->set_renderQueue(targetQueue);
        applyPending = false;
    }
}
}  // namespace Game
