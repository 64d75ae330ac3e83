#include "Game/Menus/MenuShortcuts.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/SendMessageOptions.h"

MANAGED_REGISTER(Game::MenuShortcuts, Game::kGameImage, "", "MenuShortcuts")
{
    MANAGED_METHOD(ShowMainMenuPanel);
    MANAGED_METHOD(ReportAchievement);
}

namespace Game
{
void MenuShortcuts::ShowMainMenuPanel()
{
    // By message: the main menu screen answers it, and this handler needs nothing else of it.
    if (managed::Ref<ZelvoEngine::GameObject> menu = ZelvoEngine::GameObject::Find(managed::String::FromUtf8(kMainMenuObject)))
        menu->SendMessage(managed::String::FromUtf8(kShowMainPanelMessage), {}, ZelvoEngine::SendMessageOptions::DontRequireReceiver);
}

void MenuShortcuts::ReportAchievement()
{
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ReportProgress(managed::String::FromUtf8(kAchievement), 100);
}
}  // namespace Game
