#include "Game/Menus/LevelNameCaption.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/MenusTwo/SharingDialogPanel.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::LevelNameCaption, Game::kGameImage, "", "LevelNameCaption")
{
    MANAGED_METHOD(Start);
}

namespace Game
{
void LevelNameCaption::Start()
{
    // Without a director the screen shows its stand-in time, as a timed level does.
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    const bool timed = !director || LevelResultStore::IsTimedLevel(director);
    if (managed::Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        renderer->set_enabled(!timed);
    if (managed::Ref<ZelvoEngine::TextMesh> mesh = GetComponent<ZelvoEngine::TextMesh>(); mesh && !timed)
        mesh->set_text(SharingDialogPanel::ShownLevelName());
}
}  // namespace Game
