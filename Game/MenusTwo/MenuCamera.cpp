#include "Game/MenusTwo/MenuCamera.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::MenuCamera, Game::kGameImage, "", "MenuCamera")
{
    MANAGED_FIELD(Ready);
    MANAGED_FIELD(Focus);
    MANAGED_METHOD(IsReady);
    MANAGED_METHOD(FocusOn);
}

MANAGED_REGISTER(Game::MenuFocusTarget, Game::kGameImage, "", "MenuFocusTarget") {}

MANAGED_REGISTER(Game::HighlightEffect, Game::kGameImage, "", "HighlightEffect")
{
    MANAGED_FIELD(EffectEnabled);
    MANAGED_FIELD(Visual);
    MANAGED_METHOD(Play);
}

namespace Game
{
void MenuCamera::FocusOn(managed::Ref<ZelvoEngine::Transform> target)
{
    Focus = target;
    const ZelvoEngine::Vector3 at = target->get_position();
    managed::Ref<ZelvoEngine::Transform> transform = get_transform();
    transform->set_position(ZelvoEngine::Vector3(at.x, at.y, transform->get_position().z));
}

void HighlightEffect::Play()
{
    if (!EffectEnabled)
        return;
    if (Visual)
        Visual->SetActive(true);
    if (managed::Ref<ZelvoEngine::Animation> animation = get_animation())
        animation->Play();
}
}  // namespace Game
