/*
 * Draws one button while the configuration's flag is set and, on a press, asks the scene loader
 * for the configuration scene.
 */
#include "Game/TestTools/ConfigSceneButton.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/SceneLoader.h"
#include "ScriptApi/IMGUI/GUI.h"

MANAGED_REGISTER(Game::ConfigSceneButton, Game::kGameImage, "", "ConfigSceneButton")
{
    MANAGED_METHOD(OnGUI);
}

namespace Game
{
void ConfigSceneButton::OnGUI()
{
    if (!GameConfig::get_FlagD())
        return;
    if (!ZelvoEngine::GUI::Button(ZelvoEngine::Rect{kLeft, kTop, kWidth, kHeight}, managed::String::FromUtf8(kCaption)))
        return;
    // Without a level context or a scene loader the press does nothing.
    if (!LevelContext::get_Instance())
        return;
    if (managed::Ref<SceneLoader> loader = SceneLoader::get_Instance())
        loader->LoadScene(managed::String::FromUtf8(kSceneName), kLoadKind, true);
}
}  // namespace Game
