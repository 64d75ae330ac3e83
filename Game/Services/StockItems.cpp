/*
 * Turns an item code into its analytics name and sends one items-gained report built around it.
 * ReportGained stops before it builds the parameters when analytics is off or the code has no
 * name, so a report carries all six parameters or is not sent.
 */
#include "Game/Services/StockItems.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/GameAnalytics.h"

MANAGED_REGISTER(Game::StockItems, Game::kGameImage, "", "StockItems")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(AnalyticsName);
    MANAGED_METHOD(ReportGained);
}

namespace Game
{
managed::Ref<managed::String> StockItems::AnalyticsName(int32_t code)
{
    static constexpr const char* kNames[] = {"solution_token", "power_up_a", "power_up_b", "power_up_c", "power_up_d"};
    // The range check guards the array index below: 43 gives index 0 and 47 gives index 4, so the
    // names must stay in code order.
    if (code < kSolutionToken || code > kPowerUpD)
        return nullptr;
    return managed::String::FromUtf8(kNames[code - kSolutionToken]);
}

void StockItems::ReportGained(int32_t code, int32_t amount, managed::Ref<managed::String> source)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    managed::Ref<managed::String> level = GameAnalytics::LevelText();
    managed::Ref<managed::String> name = AnalyticsName(code);
    if (!name)
        return;
    auto S = [](const char* text) { return managed::String::FromUtf8(text); };
    auto parameters = managed::New<GameAnalytics::Parameters>();
    parameters->Add(S(GameAnalytics::kItemKey), name);
    parameters->Add(S(GameAnalytics::kCategoryKey), S(kCategory));
    parameters->Add(S(GameAnalytics::kAmountKey), GameAnalytics::FormatNumber(amount));
    // Null is tested before the length is read; a null source gets the default text just as an
    // empty one does.
    parameters->Add(S(GameAnalytics::kSourceKey), source && source->get_Length() > 0 ? source : S(kDefaultSource));
    parameters->Add(S(GameAnalytics::kSceneKey), GameAnalytics::SceneKindName());
    parameters->Add(S(GameAnalytics::kLevelKey), level);
    GameAnalytics::ReportItemsGained(parameters);
}
}  // namespace Game
