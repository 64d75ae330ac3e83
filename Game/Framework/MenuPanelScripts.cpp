/*
 * Collects the class descriptors of the menus' moving panels and of the story and credits screens
 * into one vector. The function only reads descriptors and returns them; it holds no list of its
 * own, so callers can change their copy freely. The order of the entries is independent of the
 * order of the includes.
 */
#include "Game/Framework/MenuPanelScripts.h"

#include "Game/Menus/CreditsLine.h"
#include "Game/Menus/CreditsScroller.h"
#include "Game/Menus/CreditsSection.h"
#include "Game/Menus/PageBook.h"
#include "Game/Menus/StoryScroller.h"
#include "Game/Menus/StoryStrip.h"
#include "Game/Menus/SwitchablePanel.h"
#include "Game/MenusTwo/AnimatedPanel.h"
#include "Game/MenusTwo/DragCancel.h"
#include "Game/MenusTwo/DragScroller.h"
#include "Game/MenusTwo/EventAnimator.h"
#include "Game/MenusTwo/FloatingFadeText.h"
#include "Game/MenusTwo/MenuCamera.h"
#include "Game/MenusTwo/MenuSelectButton.h"
#include "Game/MenusTwo/PressAnimator.h"
#include "Game/MenusTwo/PressClickSound.h"
#include "Game/MenusTwo/RandomBlink.h"
#include "Game/MenusTwo/ScrollListBuilder.h"
#include "Game/MenusTwo/TapToContinue.h"
#include "Game/MenusTwo/TwoPartIdleAnimator.h"
#include "Game/MenusTwo/UiEventCode.h"
#include "Game/Utility/ScreenUtil.h"
#include "Game/MenusTwo/ButtonRowMenu.h"
#include "Game/MenusTwo/DrawerPanel.h"
#include "Game/MenusTwo/MenuController.h"
#include "Game/MenusTwo/OptionFanPanel.h"
#include "Game/MenusTwo/SwipePager.h"
#include "Game/MenusTwo/ToggleSwitch.h"
#include "Game/MenusTwo/TransformPose.h"

// The header only forward-declares managed::Class, which is enough for a vector of pointers in a
// declaration; the full class declarations are needed here, where StaticClass and ClassOf are
// called.
std::vector<managed::Class*> MenuPanelClasses()
{
    using namespace Game;
    // TransformPose and UiEventCode go through managed::ClassOf, the others through StaticClass.
    // StoryStripPanel, StoryStripSoundCue, StoryScrollerSample, CreditsTitle and
    // CreditsScrollerSample are separate entries although no header bears their names: listing
    // StoryStrip or CreditsScroller does not bring them into the result.
    return {
        managed::ClassOf<TransformPose>(),
        AnimatedPanel::StaticClass(),
        OptionFanPanel::StaticClass(),
        MenuController::StaticClass(),
        ButtonRowMenu::StaticClass(),
        DrawerPanel::StaticClass(),
        SwipePager::StaticClass(),
        SwitchablePanel::StaticClass(),
        ToggleSwitch::StaticClass(),
        DragCancel::StaticClass(),
        DragScroller::StaticClass(),
        EventAnimator::StaticClass(),
        FloatingFadeText::StaticClass(),
        MenuCamera::StaticClass(),
        MenuSelectButton::StaticClass(),
        PressAnimator::StaticClass(),
        PressClickSound::StaticClass(),
        RandomBlink::StaticClass(),
        ScrollListBuilder::StaticClass(),
        TapToContinue::StaticClass(),
        TwoPartIdleAnimator::StaticClass(),
        managed::ClassOf<UiEventCode>(),
        ScreenUtil::StaticClass(),
        StoryStripPanel::StaticClass(),
        StoryStripSoundCue::StaticClass(),
        StoryStrip::StaticClass(),
        StoryScrollerSample::StaticClass(),
        StoryScroller::StaticClass(),
        PageBook::StaticClass(),
        CreditsLine::StaticClass(),
        CreditsTitle::StaticClass(),
        CreditsSection::StaticClass(),
        CreditsScrollerSample::StaticClass(),
        CreditsScroller::StaticClass(),
    };
}
