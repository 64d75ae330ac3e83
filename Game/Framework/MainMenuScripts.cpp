#include "Game/Framework/MainMenuScripts.h"

#include "Game/Menus/EpisodeButton.h"
#include "Game/Menus/EpisodeCarousel.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/Menus/UnlockProgressPopup.h"
#include "Game/MenusTwo/ActiveChildGrid.h"
#include "Game/MenusTwo/ContentBundles.h"
#include "Game/MenusTwo/MenuWidgets.h"
#include "Game/MenusTwo/SharedRewardPopup.h"
#include "Game/Utility/PixelSprite.h"

std::vector<managed::Class*> MainMenuClasses()
{
    using namespace Game;
    return {
        SharedRewardPopup::StaticClass(),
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
        UnlockProgressPopup::StaticClass(),
        TextTokenFiller::StaticClass(),
    };
}
