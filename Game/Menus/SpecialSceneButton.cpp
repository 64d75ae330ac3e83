/*
 * Decides at Awake whether the button is visible, plays its animation when the widget starts, and
 * loads the special scene on a click.
 */
#include "Game/Menus/SpecialSceneButton.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/MenusTwo/ButtonAnimator.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::SpecialSceneButton, Game::kGameImage, "", "SpecialSceneButton")
{
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnClick);
}

namespace Game
{
void SpecialSceneButton::Awake()
{
    // With this flag set the stored key is not consulted and the object keeps the active state it
    // was given.
    if (GameConfig::get_FlagC())
        return;
    // The default is false, so the button stays hidden until the key has been stored as true.
    get_gameObject()->SetActive(ProgressStore::GetBool(managed::String::FromUtf8(kShownKey), false, ProgressStore::LocalStore, nullptr));
}

void SpecialSceneButton::OnWidgetStart()
{
    if (ProgressStore::GetItemTotal() <= 0)
        return;
    if (managed::Ref<ButtonAnimator> animator = GetComponent<ButtonAnimator>())
        animator->PlayClip();
}

void SpecialSceneButton::OnClick() { SceneLoader::LoadSpecialScene(0); }
}  // namespace Game
