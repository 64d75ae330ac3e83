/*
 * Decides, when Setup is called, whether the parent episode button's press is sent to this object
 * or this object switches itself off; a redirected press arrives at OnPressed.
 */
#include "Game/Menus/LevelButtonBinder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/LevelObjectVisibility.h"
#include "Game/Levels/LevelProgress.h"
#include "Game/Menus/EpisodeButton.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LevelButtonBinder, Game::kGameImage, "", "LevelButtonBinder")
{
    MANAGED_METHOD(Setup);
    MANAGED_METHOD(OnPressed);
}

namespace Game
{
void LevelButtonBinder::Setup(bool force)
{
    managed::Ref<ZelvoEngine::Transform> parent = get_transform()->get_parent();
    managed::Ref<EpisodeButton> episode = parent ? parent->GetComponent<EpisodeButton>() : nullptr;
    // Only level 0 of the episode is tested. Without a parent, or without an EpisodeButton on it,
    // the level counts as unlocked, so the object hides unless force is set.
    const bool locked = episode && LevelProgress::IsLevelLocked(episode->get_EpisodeIndex(), 0);
    if (!locked && !force)
    {
        get_gameObject()->SetActive(false);
        return;
    }
    if (managed::Ref<UiWidget> widget = parent ? parent->GetComponent<UiWidget>() : nullptr)
        widget->get_Binding()->Bind(managed::Ref<LevelButtonBinder>(this), managed::String::FromUtf8(kPressedMessage));
}

void LevelButtonBinder::OnPressed() { LevelObjectVisibility::ShowWhenSingletonReady(); }
}  // namespace Game
