/*
 * Turns the outcomes of a finished level into named analytics events whose parameters are strings.
 * The public methods end in Send, which checks the analytics switch, builds a fresh parameter map
 * and hands it to AnalyticsReporter, so counts are turned into text before they get there.
 * LevelComplete also keeps the two star patterns in the static persistent map, which lasts until
 * the next enabled LevelComplete replaces it or ForgetPersistent drops it.
 */
#include "Game/Menus/LevelCompleteReports.h"

#include <initializer_list>
#include <utility>

#include "Game/Framework/GameConfig.h"
#include "Platform/Managed/Text/Numbers.h"

namespace Game
{
using managed::Ref;
using managed::String;
using Parameters = AnalyticsReporter::Parameters;

Ref<Parameters> LevelCompleteReports::persistent;

namespace
{
void Send(const char* name, std::initializer_list<std::pair<const char*, Ref<String>>> parameters)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Ref<Parameters> map = managed::New<Parameters>();
    // A null value is sent as the empty string, so each listed key is present in the event.
    for (const auto& [key, value] : parameters)
        map->set_Item(String::FromUtf8(key), value ? value : String::Empty());
    AnalyticsReporter::LogEvent(String::FromUtf8(name), map);
}
}  // namespace

void LevelCompleteReports::LevelComplete(Ref<String> level, Ref<String> previousPattern, Ref<String> newPattern, Ref<String> time,
                                         Ref<String> contraption)
{
    // Send makes the same check, but persistent is written first, so without this test it would be
    // replaced even while analytics is off.
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    persistent = managed::New<Parameters>();
    // The patterns go in as given: a null is not swapped for the empty string here, as it is in
    // Send.
    persistent->set_Item(String::FromUtf8(kPreviousPatternKey), previousPattern);
    persistent->set_Item(String::FromUtf8(kNewPatternKey), newPattern);
    Send(kLevelCompleteEvent, {{kLevelKey, level},
                               {kPreviousPatternKey, previousPattern},
                               {kNewPatternKey, newPattern},
                               {kTimeKey, time},
                               {kContraptionKey, contraption}});
}

void LevelCompleteReports::StarRewardUnlocked(Ref<String> level, Ref<String> group, Ref<String> reward)
{
    Send(kStarRewardEvent, {{kLevelKey, level}, {kGroupKey, group}, {kRewardKey, reward}});
}

void LevelCompleteReports::BonusLevelUnlocked(Ref<String> level, Ref<String> bonus)
{
    Send(kBonusLevelEvent, {{kLevelKey, level}, {kBonusKey, bonus}});
}

void LevelCompleteReports::FirstCompletion(Ref<String> level) { Send(kFirstCompletionEvent, {{kLevelKey, level}}); }

void LevelCompleteReports::LevelChosen(Ref<String> chosen, Ref<String> current, int32_t totalStars)
{
    Send(kLevelChosenEvent, {{kChosenKey, chosen}, {kCurrentKey, current}, {kTotalStarsKey, managed::Int32::ToString(totalStars)}});
}

void LevelCompleteReports::CoinsEarned(int32_t amount) { CurrencyEarned(String::FromUtf8(kLevelCompleteSource), amount); }

void LevelCompleteReports::CurrencyEarned(Ref<String> key, int32_t amount)
{
    Send(kCoinsEarnedEvent, {{kSourceKey, key}, {kAmountKey, managed::Int32::ToString(amount)}});
}

void LevelCompleteReports::ItemGranted(Ref<String> item, Ref<String> source, int32_t amount)
{
    Send(kItemGrantedEvent, {{kItemKey, item}, {kSourceKey, source}, {kAmountKey, managed::Int32::ToString(amount)}});
}

void LevelCompleteReports::ForgetPersistent() { persistent = nullptr; }
}  // namespace Game
