/*
 * Compares the feeding game's remaining items with zero on each update, swaps the hint and the
 * note to match, and stores the collectibles flag once the tray is empty.
 */
#include "Game/Menus/EmptyTrayNote.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/FeedingGame.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::EmptyTrayNote, Game::kGameImage, "", "EmptyTrayNote")
{
    MANAGED_FIELD(game);
    MANAGED_FIELD(hint);
    MANAGED_FIELD(note);
    MANAGED_METHOD(Update);
}

namespace Game
{
namespace
{
// Skips parts that are missing or already in the wanted state, since the caller runs every frame.
void ShowPart(const managed::Ref<ZelvoEngine::GameObject>& part, bool shown)
{
    if (part && part->get_activeSelf() != shown)
        part->SetActive(shown);
}
}  // namespace

void EmptyTrayNote::Update()
{
    if (!game)
        return;
    const bool empty = game->itemsLeft <= 0;
    ShowPart(hint, !empty);
    ShowPart(note, empty);
    const managed::Ref<managed::String> key = managed::String::FromUtf8(GameplayDirector::kCollectiblesFeatureKey);
    // Reading first keeps the write from being repeated each frame while the tray stays empty.
    if (empty && !ProgressStore::GetBool(key, false, ProgressStore::LocalStore, nullptr))
        ProgressStore::SetBool(key, true, ProgressStore::LocalStore);
}
}  // namespace Game
