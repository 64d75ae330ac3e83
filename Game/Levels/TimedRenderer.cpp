/*
 * Switches the renderer off through a coroutine that Start and Show each launch; the routines
 * share the renderer and do not cancel one another.
 */
#include "Game/Levels/TimedRenderer.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::TimedRenderer, Game::kGameImage, "", "TimedRenderer")
{
    MANAGED_FIELD(duration);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(HideAfterDuration);
}

namespace Game
{
void TimedRenderer::Start() { StartCoroutine(HideAfterDuration()); }

void TimedRenderer::Show()
{
    managed::Ref<ZelvoEngine::Renderer> renderer = get_renderer();
    if (!renderer)
        return;
    renderer->set_enabled(true);
    StartCoroutine(HideAfterDuration());
}

managed::IEnumerator TimedRenderer::HideAfterDuration()
{
    // The duration is read once here, so a later change does not move a wait already running.
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(duration);
    if (managed::Ref<ZelvoEngine::Renderer> renderer = get_renderer())
        renderer->set_enabled(false);
}
}  // namespace Game
