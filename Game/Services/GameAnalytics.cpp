/*
 * Builds parameter dictionaries for item events and passes them to AnalyticsReporter.
 * ReportItemGained assembles the details of one gain and goes through ReportItemsGained, which
 * logs the event and then the progress snapshot; ReportItemsUsed follows the same path for uses.
 * Each report method checks the analytics switch itself, so each can be called directly. The scene
 * and level texts are read from LevelContext at the moment of the report.
 */
#include "Game/Services/GameAnalytics.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Numbers.h"

MANAGED_REGISTER(Game::GameAnalytics, Game::kGameImage, "", "GameAnalytics")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(ReportItemsGained);
    MANAGED_METHOD(ReportItemsUsed);
    MANAGED_METHOD(ReportProgressSnapshot);
    MANAGED_METHOD(ReportItemGained);
}

namespace Game
{
namespace
{
managed::Ref<managed::String> AnalyticsText(const char* text) { return managed::String::FromUtf8(text); }

// Without a LevelContext the kind is None, so callers need no null check of their own.
int32_t CurrentSceneKind()
{
    managed::Ref<LevelContext> context = LevelContext::get_Instance();
    return context ? context->get_SceneKind() : static_cast<int32_t>(SceneKind::None);
}
}  // namespace

managed::Ref<managed::String> GameAnalytics::FormatNumber(int32_t value) { return managed::Int32::ToString(value); }

managed::Ref<managed::String> GameAnalytics::SceneKindName()
{
    // The number is cast back to the enum and boxed because Enum::ToString needs the type to find
    // the member's name.
    return managed::Enum::ToString(managed::Box(static_cast<SceneKind>(CurrentSceneKind())).Get());
}

// Only a scene of kind Level asks the context for a name; other kinds, and a missing context, give
// the fixed text.
managed::Ref<managed::String> GameAnalytics::LevelText()
{
    managed::Ref<LevelContext> context = LevelContext::get_Instance();
    if (context && context->get_SceneKind() == static_cast<int32_t>(SceneKind::Level))
        return context->GetCurrentLevelName();
    return AnalyticsText(kNoLevelText);
}

void GameAnalytics::ReportItemsGained(managed::Ref<Parameters> parameters)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    AnalyticsReporter::LogEvent(AnalyticsText(kItemsGainedEvent), std::move(parameters));
    // Runs after the event, so the counters show whatever the player holds at this moment; a
    // caller that wants the gain included has to store it first.
    ReportProgressSnapshot();
}

void GameAnalytics::ReportItemsUsed(managed::Ref<Parameters> parameters)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    AnalyticsReporter::LogEvent(AnalyticsText(kItemsUsedEvent), std::move(parameters));
    ReportProgressSnapshot();
}

void GameAnalytics::ReportProgressSnapshot()
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    // The order must match kCounterKeys, since the loop pairs them by index: index 1 sends
    // GetConsumable5 as power_up_c, and index 5 sends GetConsumable1 as solution_tokens.
    // Reordering one list alone would mislabel the counters.
    const int32_t values[7] = {ProgressStore::GetCoins(),        ProgressStore::GetConsumable5(),
                               ProgressStore::GetConsumable3(),  ProgressStore::GetConsumable4(),
                               ProgressStore::GetConsumable2(),  ProgressStore::GetConsumable1(),
                               ProgressStore::GetItemsUsed()};
    auto snapshot = managed::New<Parameters>();
    for (int i = 0; i < 7; ++i)
        snapshot->Add(AnalyticsText(kCounterKeys[i]), FormatNumber(values[i]));
    AnalyticsReporter::LogEvent(AnalyticsText(kProgressEvent), snapshot);
}

void GameAnalytics::ReportItemGained(managed::Ref<managed::String> item, managed::Ref<managed::String> source, int32_t amount)
{
    // ReportItemsGained checks the switch again; testing it here avoids building the parameters
    // and reading the scene for nothing.
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    auto parameters = managed::New<Parameters>();
    parameters->Add(AnalyticsText(kItemKey), std::move(item));
    parameters->Add(AnalyticsText(kCategoryKey), AnalyticsText(kItemCategory));
    parameters->Add(AnalyticsText(kAmountKey), FormatNumber(amount));
    parameters->Add(AnalyticsText(kSourceKey), std::move(source));
    parameters->Add(AnalyticsText(kSceneKey), SceneKindName());
    parameters->Add(AnalyticsText(kLevelKey), LevelText());
    ReportItemsGained(parameters);
}
}  // namespace Game
