/*
 * Gathers the class objects of the reward calendar, server time, analytics and service scripts
 * into one list for the caller to register. Classes declared with MANAGED_CLASS appear through
 * StaticClass, while enums and value structs such as RewardType and RewardItem go through ClassOf.
 * The function keeps no state, and each call builds a new vector.
 */
#include "Game/Services/DailyRewardScripts.h"

#include "Game/Menus/CalendarCollectArea.h"
#include "Game/Menus/CalendarViewSize.h"
#include "Game/Menus/DailyRewardScreen.h"
#include "Game/Menus/DaySlot.h"
#include "Game/Services/AnalyticsBootstrap.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/ClientAdsService.h"
#include "Game/Services/ClientAssetsService.h"
#include "Game/Services/ClientChannel.h"
#include "Game/Services/SvcGlobals.h"
#include "Game/Services/DailyRewardManager.h"
#include "Game/Services/GameAnalytics.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/ServiceProbe.h"
#include "Game/Services/StockItems.h"

// Returns the vector by value, so the caller owns the list; its elements are plain pointers and
// pass on no ownership of the class objects.
std::vector<managed::Class*> DailyRewardClasses()
{
    using namespace Game;
    // Nothing here discovers types by itself: a new script type reaches the caller only when it is
    // added to this list.
    return {
        AnalyticsReporter::StaticClass(),
        AnalyticsBootstrap::StaticClass(),
        GameAnalytics::StaticClass(),
        StockItems::StaticClass(),
        NetworkTimeService::StaticClass(),
        managed::ClassOf<ServerTimeStatus>(),
        ServerTimeRequest::StaticClass(),
        managed::ClassOf<RewardType>(),
        managed::ClassOf<DaySlotState>(),
        managed::ClassOf<RewardItem>(),
        DayRewardSet::StaticClass(),
        managed::ClassOf<DailyRewardState>(),
        DailyRewardManager::StaticClass(),
        CloudStorageService::StaticClass(),
        CloudIdentity::StaticClass(),
        OnlineServices::StaticClass(),
        SvcGlobals::StaticClass(),
        ClientAssetsService::StaticClass(),
        ClientAdsService::StaticClass(),
        ClientChannel::StaticClass(),
        ServiceProbe::StaticClass(),
        RewardIconView::StaticClass(),
        DaySlot::StaticClass(),
        CalendarViewSize::StaticClass(),
        DailyRewardScreen::StaticClass(),
        CalendarCollectArea::StaticClass(),
    };
}
