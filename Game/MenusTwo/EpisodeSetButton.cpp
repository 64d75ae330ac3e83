/*
 * Fills in a set's button from two sources: the page two levels up gives the display name and
 * receives the press, and the game data's catalogue gives the total. Start finds the page and
 * moves the plate out, then ShowProgress binds the press, hides the lock and writes the counts.
 * ShowProgress depends on Selection, so Start stores it first.
 */
#include "Game/MenusTwo/EpisodeSetButton.h"

#include <string>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::EpisodeSetButton, Game::kGameImage, "", "EpisodeSetButton")
{
    MANAGED_FIELD(Key);
    MANAGED_FIELD(Selection);
    MANAGED_FIELD(CountLabel);
    MANAGED_FIELD(Plate);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(ShowProgress);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;

// 3 collected of 12 gives 3/12. Neither number is clamped or padded.
Ref<String> EpisodeSetButton::CountText(int32_t collected, int32_t total)
{
    return String::FromUtf8(std::to_string(collected) + kCountSeparator + std::to_string(total));
}

Ref<EpisodeCatalog> EpisodeSetButton::RegistryCatalog()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    return data ? data->episodeCatalog : nullptr;
}

void EpisodeSetButton::BindToSelection(ZelvoEngine::Component* button, const Ref<EpisodeSelection>& selection,
                                       const Ref<String>& key)
{
    Ref<UiWidget> widget = button->GetComponent<UiWidget>();
    LevelButton::BindingOf(widget)->Bind(selection->get_gameObject()->GetComponent<EpisodeSelection>(),
                                String::FromUtf8(EpisodeSelection::kSelectMessage), key);
}

void EpisodeSetButton::Start()
{
    Ref<Transform> parent = get_transform()->get_parent();
    // Each step up is checked, as a button near the root may have no grandparent; Selection then
    // keeps the value it had.
    if (parent && parent->get_parent())
        Selection = parent->get_parent()->GetComponent<EpisodeSelection>();
    Plate = get_transform()->Find(String::FromUtf8(kPlateChild));
    if (Plate)
        Plate->set_parent(parent);
    ShowProgress();
}

void EpisodeSetButton::ShowProgress()
{
    // A button outside a page shows nothing.
    if (!Selection)
        return;
    BindToSelection(this, Selection, Key);
    if (Ref<Transform> lock = get_transform()->Find(String::FromUtf8(kLockChild)))
        lock->get_gameObject()->SetActive(false);
    Ref<EpisodeInfo> entry = RegistryCatalog()->FindEntry(Key);
    // Progress is looked up by the set's display name, not by its key, so changing a display name
    // also changes which stored count is read.
    const int32_t collected = ProgressStore::GetCollectiblesFound(Selection->GetDisplayName(Key));
    CountLabel->set_text(CountText(collected, entry->totalCount));
}
}  // namespace Game
