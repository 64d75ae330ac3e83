/*
 * Turns stored progress into checked values and writes a finished level's result back. Numbers
 * read from the store are tested against their valid range, and one outside it counts as nothing
 * earned. For one result, ReadPriorState has to run before StoreResult, which overwrites the goal
 * states it reads. RecordFirstCompletion stands apart: it hands out the unlocks of a level and
 * notes on the screen what was opened.
 */
#include "Game/Menus/LevelResultStore.h"

#include <cmath>

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/MenusTwo/SandboxLevelButton.h"
#include "Game/Utility/LevelChallenge.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Platform/Application.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
Ref<String> StoreText(const char* text) { return String::FromUtf8(text); }

Ref<String> StoredStarKey(const Ref<String>& level) { return level + ProgressKeys::KeyText(ProgressKeys::kRatingSuffix); }

int32_t StoredGoalId(const Ref<LevelChallenge>& challenge) { return challenge->GetNumber(); }

int32_t ReadRewardAmount(const Ref<KeyedValueTable>& table, const char* key)
{
    // A missing table or a negative amount pays 0, so a reward can never take coins away.
    const int32_t amount = table ? table->GetValue<int32_t>(StoreText(LevelCompleteScreen::kRewardSection), StoreText(key)) : 0;
    return amount > 0 ? amount : 0;
}

int32_t DoubledReward(int32_t amount, bool doubled)
{
    if (!doubled)
        return amount;
    // Stops at the largest int32 instead of overflowing: 1073741823 still doubles to 2147483646,
    // while 1073741824 gives INT32_MAX.
    return amount > INT32_MAX / 2 ? INT32_MAX : amount * 2;
}
}  // namespace

// Prefers the name held by the level context and falls back to the loaded scene's name.
Ref<String> LevelResultStore::LevelKey()
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        return context->GetLevelNameOrLoaded();
    return ZelvoEngine::Application::get_loadedLevelName();
}

bool LevelResultStore::HasBestTime(const Ref<String>& level)
{
    if (!ProgressStore::HasBestTime(level))
        return false;
    const float best = ProgressStore::GetBestTime(level);
    // A stored time counts only when it is a finite number from 0 up to, but not including,
    // kNoBestTime. NaN, infinity and negative values read as no time at all.
    return std::isfinite(best) && best >= 0 && best < ProgressStore::kNoBestTime;
}

float LevelResultStore::BestTime(const Ref<String>& level)
{
    return HasBestTime(level) ? ProgressStore::GetBestTime(level) : ProgressStore::kNoBestTime;
}

GoalState LevelResultStore::StoredGoalState(const Ref<String>& level, int32_t id)
{
    const int32_t state = ProgressStore::Store->GetInt(ProgressStore::ObjectiveKey(level, id), 0);
    // The check relies on NotEarned and RewardPaid being the lowest and highest GoalState. A new
    // state has to lie between them, or it will be read back as NotEarned.
    const bool known = state >= static_cast<int32_t>(GoalState::NotEarned) && state <= static_cast<int32_t>(GoalState::RewardPaid);
    return known ? static_cast<GoalState>(state) : GoalState::NotEarned;
}

int32_t LevelResultStore::Stars(const Ref<String>& level)
{
    const int32_t stars = ProgressStore::GetLevelRating(level);
    // A stored rating outside 1 to 3 reads as 0 stars, so a 7 is not cut down to 3.
    return stars >= 1 && stars <= 3 ? stars : 0;
}

// Takes a snapshot of the level before the new result is stored. A missing challenge reads as
// NotEarned, and paidStar is set only if the completion goal had already reached RewardPaid.
LevelResultStore::PriorState LevelResultStore::ReadPriorState(const Ref<String>& level, const Ref<LevelChallenge>& first,
                                                              const Ref<LevelChallenge>& second)
{
    PriorState prior;
    prior.completedBefore = ProgressStore::IsLevelCompleted(level);
    prior.states.completion = StoredGoalState(level, kCompletionGoalId);
    prior.states.first = first ? StoredGoalState(level, StoredGoalId(first)) : GoalState::NotEarned;
    prior.states.second = second ? StoredGoalState(level, StoredGoalId(second)) : GoalState::NotEarned;
    prior.paidStar = prior.states.completion == GoalState::RewardPaid;
    return prior;
}

LevelResultStore::RewardAmounts LevelResultStore::ReadRewardAmounts(bool doubled)
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    RewardAmounts amounts;
    amounts.completion = DoubledReward(ReadRewardAmount(table, LevelCompleteScreen::kCompletionRewardKey), doubled);
    amounts.challenge = DoubledReward(ReadRewardAmount(table, LevelCompleteScreen::kChallengeRewardKey), doubled);
    amounts.final = DoubledReward(ReadRewardAmount(table, LevelCompleteScreen::kFinalRewardKey), doubled);
    return amounts;
}

void LevelResultStore::MarkCompleted(const Ref<String>& level) { ProgressStore::MarkLevelCompleted(level); }

// Writes one result: goal states, coins, star counter, rating, then the save. A null challenge is
// skipped, so nothing is stored under its id. ProgressStore::Store must exist.
void LevelResultStore::StoreResult(const Ref<String>& level, const Ref<LevelChallenge>& first, const Ref<LevelChallenge>& second,
                                   const GoalStates& states, int32_t coins, int32_t stars)
{
    const auto store = [&level](int32_t id, GoalState state) {
        ProgressStore::Store->SetInt(ProgressStore::ObjectiveKey(level, id), static_cast<int32_t>(state));
    };
    store(kCompletionGoalId, states.completion);
    if (first)
        store(StoredGoalId(first), states.first);
    if (second)
        store(StoredGoalId(second), states.second);
    if (coins != 0)
        ProgressStore::AddCoins(coins);
    // The star counter that gates the level sets counts each star once, when it is first earned.
    for (int32_t earned = Stars(level); earned < stars && earned < 3; ++earned)
        ProgressStore::IncrementCounterA();
    // Has to follow the loop above, which compares with the old rating. Going from 1 star to 3
    // raises the counter twice; with the new rating already stored it would not rise at all.
    ProgressStore::Store->SetInt(StoredStarKey(level), stars);
    // Saved once, after all the writes, so that the rating, coins and goals go out together.
    ProgressStore::SaveNow();
}

int32_t LevelResultStore::TotalStars()
{
    Ref<GameDataRegistry> data = ProgressStore::Instance ? ProgressStore::Instance->gameData : SceneRefs::GetGameData();
    // Summed in 64 bits and cut to the int32 range at the end, so a large bonus count cannot wrap
    // the total.
    int64_t sum = 0;
    Ref<GameDataRegistry::Episodes> episodes = data ? data->get_Episodes() : nullptr;
    for (int32_t e = 0; episodes && e < episodes->get_Count(); ++e)
    {
        Ref<LevelList> list = episodes->get_Item(e);
        for (int32_t i = 0; list && list->content && i < list->content->get_Count(); ++i)
            if (Ref<LevelInfo> entry = list->content->get_Item(i))
                sum += Stars(entry->name);
    }
    // A negative bonus count adds nothing instead of lowering the stars earned.
    sum += std::max(0, ProgressStore::GetBonusCount());
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

bool LevelResultStore::IsGroupBonusOpen()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (!context || context->levelPosition < 0)
        return false;
    // Levels go in groups of five. Position 7 gives 7 - 2 = 5 as its group's start, so the episode
    // needs at least 10 levels and a threshold at index 1. An incomplete last group has no bonus,
    // and the context is asked only after these checks.
    const int32_t start = context->levelPosition - context->levelPosition % 5;
    if (start + 5 > context->get_EpisodeLevelCount() || start / 5 >= context->groupThresholds->get_Count())
        return false;
    return context->IsGroupBonusOpen();
}

// One challenge with a time limit above 0 makes the level timed. The director must not be null; a
// missing or empty challenge list means untimed.
bool LevelResultStore::IsTimedLevel(const Ref<GameplayDirector>& director)
{
    Ref<managed::List<Ref<LevelChallenge>>> list = director->get_Challenges();
    for (int32_t i = 0; list && i < list->get_Count(); ++i)
        if (Ref<LevelChallenge> challenge = list->get_Item(i); challenge && challenge->GetTimeLimit() > 0)
            return true;
    return false;
}

bool LevelResultStore::HasBoost2(const Ref<Contraption>& contraption) { return contraption->get_PowerUpBOn(); }

// Works in two independent parts: part unlocks need only the director, while the content and
// next-level unlocks also need a level context. Without a director neither part runs.
void LevelResultStore::RecordFirstCompletion(LevelCompleteScreen& screen)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director)
        return;
    for (int32_t i = 0; director->levelPartUnlocks && i < director->levelPartUnlocks->get_Count(); ++i)
    {
        Ref<PartAllowance> unlock = director->levelPartUnlocks->get_Item(i);
        if (!unlock || unlock->kind == 0)
            continue;
        ProgressStore::AddParts(PartKindName(unlock->kind), unlock->count, true);
        // The screen keeps a single kind, so with several unlocks the last valid one is shown,
        // though all are added to the store.
        screen.unlockedPartKind = unlock->kind;
    }
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (!context)
        return;
    const Ref<String> key = context->GetLevelUnlockKey();
    // An empty key means that the level opens no further content. Otherwise the same key is opened
    // for both kinds of level button.
    if (!managed::IsNullOrEmpty(key))
    {
        SandboxLevelButton::SetSandboxLevelOpen(key);
        LevelButton::SetLevelOpenedByOffer(key);
        ProgressStore::MarkNoticeNew(StoreText(LevelCompleteScreen::kContentNotice));
        screen.contentUnlocked = true;
    }
    // Only extra levels open their successor here, and only when the context has a next one to
    // offer.
    if (context->get_LevelSource() == static_cast<int32_t>(LevelSource::ExtraLevel) && context->CanOfferNextLevel())
        ProgressStore::MarkLevelUnlocked(context->NextExtraLevelName());
}
}  // namespace Game
