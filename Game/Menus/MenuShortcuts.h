#pragma once
// MenuShortcuts: two handlers that interface buttons bind to: bring back the main menu's main panel,
// and report the menu's achievement as complete.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MenuShortcuts : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuShortcuts, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kMainMenuObject = "MainMenu";
    static constexpr const char* kShowMainPanelMessage = "ShowMainPanel";
    static constexpr const char* kAchievement = "menu_explorer";

    // Asks the main menu screen on the object of the fixed name to show its main panel; nothing
    // happens when the scene has no such object.
    void ShowMainMenuPanel();
    // Reports the achievement at 100 when the reporter exists.
    void ReportAchievement();
};
}  // namespace Game
