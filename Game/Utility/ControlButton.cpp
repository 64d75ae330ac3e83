#include "Game/Utility/ControlButton.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/Renderer.h"

MANAGED_REGISTER(Game::ControlButton, Game::kGameImage, "", "ControlButton")
{
    MANAGED_FIELD(category);
    MANAGED_FIELD(index);
    MANAGED_FIELD(pressCount).Private();
    MANAGED_METHOD(Press);
    MANAGED_METHOD(IsVisible);
}

namespace Game
{
void ControlButton::Press()
{
    ++pressCount;
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (director && director->get_Contraption())
        director->get_Contraption()->PressButton(category, index);
}

bool ControlButton::IsVisible()
{
    managed::Ref<ZelvoEngine::Renderer> renderer = get_gameObject()->get_renderer();
    return renderer && renderer->get_enabled();
}
}  // namespace Game
