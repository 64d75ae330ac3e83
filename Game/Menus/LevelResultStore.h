#pragma once
// LevelResultStore: the level-complete screen's reads and writes of the progress store. Stored
// values come from the save file, so each is read defensively: a best time that is not a number,
// negative or past the no-best mark reads as no best time; a star count outside 1 to 3 as none; a
// goal state other than the three GoalState values as not earned.
#include "Platform/Managed/String.h"

namespace Game
{
class Contraption;
class GameplayDirector;
class LevelChallenge;
class LevelCompleteScreen;

// What the save holds for one goal of a level (stored as its number).
enum class GoalState : int32_t
{
    NotEarned = 0,
    Earned = 1,
    // Earned, and its coin reward paid.
    RewardPaid = 2,
};

class LevelResultStore final
{
public:
    struct GoalStates
    {
        GoalState completion = GoalState::NotEarned;
        GoalState first = GoalState::NotEarned;
        GoalState second = GoalState::NotEarned;
    };
    struct PriorState
    {
        bool completedBefore = false;
        bool paidStar = false;
        GoalStates states;
    };
    struct RewardAmounts
    {
        int32_t completion = 0;
        int32_t challenge = 0;
        int32_t final = 0;
    };

    static constexpr int32_t kCompletionGoalId = 0;

    // The level's progress key.
    static managed::Ref<managed::String> LevelKey();
    static bool HasBestTime(const managed::Ref<managed::String>& level);
    static float BestTime(const managed::Ref<managed::String>& level);
    static GoalState StoredGoalState(const managed::Ref<managed::String>& level, int32_t id);
    // The stored star count, 0 when none or out of range.
    static int32_t Stars(const managed::Ref<managed::String>& level);
    static PriorState ReadPriorState(const managed::Ref<managed::String>& level, const managed::Ref<LevelChallenge>& first,
                                     const managed::Ref<LevelChallenge>& second);
    // The three reward amounts of the configuration (doubled while the double-reward bonus runs).
    static RewardAmounts ReadRewardAmounts(bool doubled);
    static void MarkCompleted(const managed::Ref<managed::String>& level);
    // Writes the goal states, adds the coins, stores the star count (the stars new to the level go to
    // the first star counter), then saves the store once.
    static void StoreResult(const managed::Ref<managed::String>& level, const managed::Ref<LevelChallenge>& first,
                            const managed::Ref<LevelChallenge>& second, const GoalStates& states, int32_t coins, int32_t stars);
    // The sum of the stored star counts over the game's episodes, with the bonus stars.
    static int32_t TotalStars();
    // Whether the bonus level of the current group of five is open; false when the level context has
    // no such group.
    static bool IsGroupBonusOpen();
    // A level is timed when one of its challenges has a time limit.
    static bool IsTimedLevel(const managed::Ref<GameplayDirector>& director);
    static bool HasBoost2(const managed::Ref<Contraption>& contraption);
    // First-completion bookkeeping: the parts the level unlocks, its content key and the next special
    // level; the screen learns the last part kind and whether content opened.
    static void RecordFirstCompletion(LevelCompleteScreen& screen);
};
}  // namespace Game
