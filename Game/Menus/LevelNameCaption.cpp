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
    // The words and their shadow beneath, which keeps them legible over a dark level as over the sky.
    const auto renderers = GetComponentsInChildren<ZelvoEngine::Renderer>(true);
    for (const managed::Ref<ZelvoEngine::Renderer>& renderer : *renderers)
        renderer->set_enabled(!timed);
    if (timed)
        return;
    const managed::Ref<managed::String> name = SharingDialogPanel::ShownLevelName();
    const auto meshes = GetComponentsInChildren<ZelvoEngine::TextMesh>(true);
    for (const managed::Ref<ZelvoEngine::TextMesh>& mesh : *meshes)
        mesh->set_text(name);
}
}  // namespace Game
