/*
 * Builds the list of ad and video classes that the game's registration takes in, from the services
 * and their offer buttons to the dialogs and panels that show them. A class joins by an include
 * above and an entry in the list.
 */
#include "Game/Services/AdsScripts.h"

#include "Game/MenusTwo/LevelTimerLabel.h"
#include "Game/Menus/SponsoredBoostGift.h"
#include "Game/MenusTwo/ChannelPanel.h"
#include "Game/MenusTwo/LevelEndAdPanel.h"
#include "Game/MenusTwo/PromoImageView.h"
#include "Game/MenusTwo/SharingDialogPanel.h"
#include "Game/MenusTwo/VideoOfferDialog.h"
#include "Game/Services/AdAreaSetup.h"
#include "Game/Services/AdImage.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/ChannelLauncher.h"
#include "Game/Services/CountdownTimer.h"
#include "Game/Services/GameAds.h"
#include "Game/Services/OfflineAds.h"
#include "Game/Services/RewardedTimeOffer.h"
#include "Game/Services/RewardedVideoButton.h"
#include "Game/Services/RewardedTimeOfferState.h"
#include "Game/Services/RewardedVideoSlot.h"
#include "Game/Services/VideoOfferPopup.h"
#include "Game/Services/AdsService.h"

// Declared outside any namespace, as in the header, so the using directive stays inside the body
// and lets the entries go without their Game prefix.
std::vector<managed::Class*> AdsClasses()
{
    using namespace Game;
    // Each call fills a new vector, which belongs to the caller; its pointers are the ones each
    // type's StaticClass gives.
    return {
        AdsService::StaticClass(),
        OfflineAds::StaticClass(),
        AdImage::StaticClass(),
        AdAreaSetup::StaticClass(),
        AdPlacements::StaticClass(),
        GameAds::StaticClass(),
        RewardedVideoSlot::StaticClass(),
        RewardedTimeOfferState::StaticClass(),
        RewardedTimeOffer::StaticClass(),
        CountdownTimer::StaticClass(),
        RewardedVideoButton::StaticClass(),
        VideoOfferPopup::StaticClass(),
        LevelTimerLabel::StaticClass(),
        VideoOfferDialog::StaticClass(),
        PromoImageView::StaticClass(),
        SharingDialogPanel::StaticClass(),
        LevelEndAdPanel::StaticClass(),
        SponsoredBoostGift::StaticClass(),
        ChannelLauncher::StaticClass(),
        ChannelPanel::StaticClass(),
    };
}
