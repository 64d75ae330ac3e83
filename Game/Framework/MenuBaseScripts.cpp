/*
 * Builds the list of class descriptors that the menus' shared parts contribute, as a new vector on
 * each call. It creates no object of these classes and only hands out their descriptors.
 */
#include "Game/Framework/MenuBaseScripts.h"

#include "Game/Contraption/CoinSpawner.h"
#include "Game/Levels/MessageClock.h"
#include "Game/Menus/ActionRelay.h"
#include "Game/Menus/AnimationTimeKeeper.h"
#include "Game/Menus/AspectWidthScaler.h"
#include "Game/Menus/ChildGridLayout.h"
#include "Game/Menus/ChildStacker.h"
#include "Game/Menus/MessagePopup.h"
#include "Game/Menus/NinePieceFrame.h"
#include "Game/Menus/SoundToggleButton.h"
#include "Game/MenusTwo/ClosablePanel.h"
#include "Game/MenusTwo/CurrencyCounter.h"
#include "Game/MenusTwo/InlineIconText.h"
#include "Game/MenusTwo/NamedValue.h"
#include "Game/MenusTwo/PopupFactory.h"
#include "Game/MenusTwo/PopupPanel.h"
#include "Game/MenusTwo/PrefabRegistry.h"
#include "Game/MenusTwo/StartScreen.h"
#include "Game/Services/AnimatedPressButton.h"
#include "Game/Services/DictionaryUtil.h"
#include "Game/Services/IntPair.h"

// Adding a class takes two steps: include the header that declares it, then add its entry below. A
// class that is included but not listed is simply absent from the result, with no error to show
// it.
std::vector<managed::Class*> MenuBaseClasses()
{
    using namespace Game;
    // PanelText and IntPair go through managed::ClassOf, the others through StaticClass.
    // FlyingCoin has no header of its own name, so removing an include that seems unused can break
    // an entry here.
    return {
        FlyingCoin::StaticClass(),
        CoinSpawner::StaticClass(),
        MessageClock::StaticClass(),
        ActionRelay::StaticClass(),
        AnimationTimeKeeper::StaticClass(),
        AspectWidthScaler::StaticClass(),
        ChildGridLayout::StaticClass(),
        ChildStacker::StaticClass(),
        MessagePopup::StaticClass(),
        NinePieceFrame::StaticClass(),
        SoundToggleButton::StaticClass(),
        ClosablePanel::StaticClass(),
        CurrencyCounter::StaticClass(),
        InlineIconText::StaticClass(),
        NamedValue::StaticClass(),
        PopupFactory::StaticClass(),
        managed::ClassOf<PanelText>(),
        PopupPanel::StaticClass(),
        PrefabRegistry::StaticClass(),
        StartScreen::StaticClass(),
        AnimatedPressButton::StaticClass(),
        DictionaryUtil::StaticClass(),
        managed::ClassOf<IntPair>(),
    };
}
