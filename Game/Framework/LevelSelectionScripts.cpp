/*
 * Gathers the managed class objects of the level selection screens and their helper behaviours
 * into one list, which the game's registration can take without including each screen's header
 * itself.
 */
#include "Game/Framework/LevelSelectionScripts.h"

#include "Game/Framework/AdsState.h"
#include "Game/Menus/InfoPanel.h"
#include "Game/Menus/LevelButtonBinder.h"
#include "Game/Menus/LevelGridPager.h"
#include "Game/Menus/MenuShortcuts.h"
#include "Game/Menus/QuitConfirmDialog.h"
#include "Game/Menus/UnlockableReveal.h"
#include "Game/MenusTwo/FloatingMarker.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/MenusTwo/LevelSelectScreen.h"
#include "Game/MenusTwo/PagedScroller.h"
#include "Game/MenusTwo/SandboxLevelButton.h"
#include "Game/MenusTwo/SandboxLevels.h"
#include "Game/MenusTwo/SandboxScreen.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Utility/PromoOverlayView.h"

// Defined outside the Game namespace to match its declaration; the using directive stays inside
// the body, so it does not affect the rest of the file.
std::vector<managed::Class*> LevelSelectionClasses()
{
    using namespace Game;
    // Each call builds a new vector of plain pointers, and destroying it leaves the classes alone.
    // A class is in the list only if it is named here, so a new behaviour needs both its header
    // above and an entry.
    return {
        TwoStateSwitch::StaticClass(),
        PagedScroller::StaticClass(),
        FloatingMarker::StaticClass(),
        LevelSelectScreen::StaticClass(),
        UnlockableReveal::StaticClass(),
        LevelButton::StaticClass(),
        LevelUnlockOffer::StaticClass(),
        IntroGate::StaticClass(),
        LevelGridScreen::StaticClass(),
        LevelGridPager::StaticClass(),
        SandboxLevel::StaticClass(),
        SandboxLevels::StaticClass(),
        SandboxScreen::StaticClass(),
        NewBadge::StaticClass(),
        SandboxUnlockOffer::StaticClass(),
        SandboxLevelButton::StaticClass(),
        AdsState::StaticClass(),
        InstanceAndFlagQuery::StaticClass(),
        PromoOverlayView::StaticClass(),
        QuitConfirmDialog::StaticClass(),
        InfoPanel::StaticClass(),
        MenuShortcuts::StaticClass(),
        LevelButtonBinder::StaticClass(),
    };
}
