/*
 * Writes a total from the progress store into a text mesh. Start settles which label to use and
 * calls Refresh, which does nothing without a label and can be called again when the total
 * changes.
 */
#include "Game/MenusTwo/TotalProgressLabel.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/Format.h"

MANAGED_REGISTER(Game::TotalProgressLabel, Game::kGameImage, "", "TotalProgressLabel")
{
    MANAGED_FIELD(Label);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Refresh);
}

namespace Game
{
void TotalProgressLabel::Start()
{
    // A label assigned beforehand is kept; the children are searched only without one.
    if (!Label)
        Label = GetComponentInChildren<ZelvoEngine::TextMesh>();
    Refresh();
}

void TotalProgressLabel::Refresh()
{
    if (!Label)
        return;
    // The totals walk the progress store's game data; without it there is nothing counted.
    const bool hasLevelData = ProgressStore::Instance && ProgressStore::Instance->gameData;
    Label->set_text(managed::Format(kFormat, hasLevelData ? ProgressStore::GetTotalCollectiblesFound() : 0));
}
}  // namespace Game
