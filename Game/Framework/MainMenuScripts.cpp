/*
 * Builds the list of class descriptors for the main menu and the episode choice, anew on each call
 * and without shared state. A class is reached by its type name, so its declaration has to come in
 * through the includes before it can be listed.
 */
#include "Game/Framework/MainMenuScripts.h"

#include "Game/Framework/ConsumableItem.h"
#include "Game/Levels/ReloadService.h"
#include "Game/Menus/EpisodeButton.h"
#include "Game/Menus/EpisodeCarousel.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/Menus/ServiceScreenPanel.h"
#include "Game/Menus/UnlockProgressPopup.h"
#include "Game/MenusTwo/ActiveChildGrid.h"
#include "Game/MenusTwo/AdsPopup.h"
#include "Game/MenusTwo/ContentBundles.h"
#include "Game/MenusTwo/LevelMarkerAligner.h"
#include "Game/MenusTwo/MainMenuScreen.h"
#include "Game/MenusTwo/MenuButtonFactory.h"
#include "Game/MenusTwo/MenuWidgets.h"
#include "Game/MenusTwo/SharedRewardPopup.h"
#include "Game/Services/PlatformSignIn.h"
#include "Game/Utility/PixelSprite.h"
#include "Game/Utility/WebLink.h"

// The returned vector belongs to the caller, while its elements are plain pointers to descriptors
// that the caller does not get to own.
std::vector<managed::Class*> MainMenuClasses()
{
    using namespace Game;
    // ContentEntry is asked for through managed::ClassOf, the other entries through their own
    // StaticClass; both give a managed::Class pointer, so they share one list. CounterLabel,
    // PingPongSlide and TextTokenFiller are examples of classes without a header of their own
    // name.
    return {
        MainMenuScreen::StaticClass(),
        SharedRewardPopup::StaticClass(),
        AdsPopup::StaticClass(),
        PlatformSignIn::StaticClass(),
        ReloadService::StaticClass(),
        WebLink::StaticClass(),
        ConsumableItem::StaticClass(),
        managed::ClassOf<ContentEntry>(),
        ContentBundles::StaticClass(),
        EpisodeButton::StaticClass(),
        EpisodeFlipCarousel::StaticClass(),
        EpisodeCarousel::StaticClass(),
        PixelSprite::StaticClass(),
        ActiveChildGrid::StaticClass(),
        PingPongSlide::StaticClass(),
        AnimationResume::StaticClass(),
        CounterLabel::StaticClass(),
        LevelMarkerAligner::StaticClass(),
        MenuButtonFactoryBase::StaticClass(),
        MenuButtonFactory::StaticClass(),
        UnlockProgressPopup::StaticClass(),
        TextTokenFiller::StaticClass(),
        ServiceScreenPanel::StaticClass(),
    };
}
