/*
 * Answers what the player has completed and may open by joining two sources: the catalogue from
 * LevelContext gives the levels and their order, and ProgressStore holds the results. Completion,
 * ratings and collectibles are stored by name, so an index pair is first turned into a name, while
 * episode progress is stored by episode number. IsLevelPlayable and IsLevelLocked are separate
 * rules that do not consult each other. IsLevelLocked can also write to the store.
 */
#include "Game/Levels/LevelProgress.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::LevelProgress, Game::kGameImage, "", "LevelProgress")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(GetEpisode);
    MANAGED_METHOD(GetLevelNames);
    MANAGED_METHOD(IsValidEpisode);
    MANAGED_METHOD(IsValidLevel);
    MANAGED_METHOD(IsBonusLevel);
    MANAGED_METHOD(GetPreviousRegularLevel);
    MANAGED_METHOD(GetLevelCollectibles);
    MANAGED_METHOD(GetRequiredCollectibles);
    MANAGED_METHOD(IsLevelCompleted);
    MANAGED_METHOD(IsLevelPlayable);
    MANAGED_METHOD(IsLevelLocked);
    MANAGED_METHOD(AreAllRegularLevelsCompleted);
    MANAGED_METHOD(IsMainContentCompleted);
    MANAGED_METHOD(IsEverythingCompleted);
    MANAGED_METHOD(IsLevelUnlocked);
    MANAGED_METHOD(IsMilestone1Reached);
    MANAGED_METHOD(IsMilestone2Reached);
    MANAGED_METHOD(IsMilestone3Reached);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
Ref<GameDataRegistry> Catalog() { return LevelContext::GetGameData(); }

// The level's collectible count, from the local store.
int32_t CollectiblesOf(const Ref<String>& level) { return ProgressStore::GetCollectiblesFound(level); }

// Every level of every episode completed; bonus levels only when asked.
// The name of the level at an index of an episode; ArgumentOutOfRangeException past either list.
// Read in place, without a reference taken at each step: the rules walk the whole catalogue.
const Ref<String>& LevelNameAt(int32_t episode, int32_t level)
{
    // Returns a reference to the name field inside the catalogue's own entry, so it lasts no
    // longer than that entry. Copy it into a Ref to keep the name.
    return (*(*Catalog()->episodes)[episode]->content)[level]->name;
}

bool AllLevelsCompleted(bool bonusLevels)
{
    Ref<GameDataRegistry::Episodes> episodes = Catalog()->get_Episodes();
    for (int32_t e = 0; e < episodes->get_Count(); ++e)
    {
        Ref<LevelProgress::Names> names = LevelProgress::GetLevelNames(e);
        // Bonus levels are passed over before the store is asked. An episode without levels counts
        // as completed.
        for (int32_t i = 0; i < names->get_Count(); ++i)
            if ((bonusLevels || !LevelProgress::IsBonusLevel(e, i)) && !ProgressStore::IsLevelCompleted((*names)[i]))
                return false;
    }
    return true;
}

// Every level set but the exempt one (when given) holds collectibles.
bool LevelSetsCollected(bool skipExempt)
{
    Ref<String> exempt = String::FromUtf8(LevelProgress::kExemptLevelSetId);
    Ref<GameDataRegistry::LevelSets> sets = Catalog()->get_LevelSets();
    for (int32_t i = 0; i < sets->get_Count(); ++i)
    {
        Ref<EpisodeInfo> set = (*sets)[i];
        // The exemption is matched by id, although the store is asked by display name below.
        if (skipExempt && managed::StringEquals(set->id, exempt))
            continue;
        // A single collectible is enough for a set to count.
        if (ProgressStore::GetCollectiblesFound(set->GetDisplayName()) == 0)
            return false;
    }
    return true;
}
}  // namespace

Ref<LevelList> LevelProgress::GetEpisode(int32_t episode) { return Catalog()->get_Episodes()->get_Item(episode); }

Ref<LevelProgress::Names> LevelProgress::GetLevelNames(int32_t episode)
{
    Ref<managed::List<Ref<LevelInfo>>> content = GetEpisode(episode)->get_Content();
    Ref<Names> names = managed::New<Names>();
    for (int32_t i = 0; i < content->get_Count(); ++i)
        names->Add((*content)[i]->GetDisplayName());
    return names;
}

bool LevelProgress::IsValidEpisode(int32_t episode)
{
    return episode >= 0 && episode < Catalog()->get_Episodes()->get_Count();
}

bool LevelProgress::IsValidLevel(int32_t episode, int32_t level)
{
    // The episode is not checked here, and a bad one raises inside GetEpisode, so IsValidEpisode
    // has to come first.
    Ref<Names> names = GetLevelNames(episode);
    return level >= 0 && level < names->get_Count();
}

// Level 4 gives 5 % 5 = 0 and is a bonus level; level 5 gives 1 and is not. The episode is
// ignored, so the pattern is the same in all of them.
bool LevelProgress::IsBonusLevel(int32_t, int32_t level) { return (level + 1) % 5 == 0; }

// Level 6 gives 5, but level 5 gives 3, stepping over bonus level 4. Level 0 would give -2, which
// is why IsLevelPlayable answers for level 0 before calling this.
int32_t LevelProgress::GetPreviousRegularLevel(int32_t level) { return level % 5 != 0 ? level - 1 : level - 2; }

int32_t LevelProgress::GetLevelCollectibles(int32_t episode, int32_t level)
{
    return CollectiblesOf(LevelNameAt(episode, level));
}

int32_t LevelProgress::GetRequiredCollectibles(int32_t episode, int32_t level)
{
    // One requirement serves a block of five levels: levels 0 to 4 read entry 0, and level 9 reads
    // entry 1.
    return GetEpisode(episode)->get_CollectibleRequirements()->get_Item(level / 5);
}

void LevelProgress::GetBonusProgress(int32_t episode, int32_t level, int32_t& collected, int32_t& required)
{
    managed::List<Ref<LevelInfo>>& content = *(*Catalog()->episodes)[episode]->content;
    collected = 0;
    // For level 9 this adds up levels 8, 7, 6 and 5. The level must be at least 4, which holds for
    // every bonus level.
    for (int32_t k = 1; k <= 4; ++k)
        collected += CollectiblesOf(content[level - k]->name);
    required = GetRequiredCollectibles(episode, level);
}

bool LevelProgress::IsLevelCompleted(int32_t episode, int32_t level)
{
    return ProgressStore::IsLevelCompleted(LevelNameAt(episode, level));
}

bool LevelProgress::IsLevelPlayable(int32_t episode, int32_t level)
{
    if (level == 0)
        return true;
    // With both flags on, bonus levels open too, whatever was collected. This path does not look
    // at the catalogue, so true is no proof that the level exists.
    if (GameConfig::get_FlagD() && ProgressStore::GetFlagE())
        return true;
    if (!IsBonusLevel(episode, level))
        return ProgressStore::IsLevelCompleted(LevelNameAt(episode, GetPreviousRegularLevel(level)));
    int32_t collected = 0;
    int32_t required = 0;
    GetBonusProgress(episode, level, collected, required);
    return collected >= required;
}

bool LevelProgress::IsLevelLocked(int32_t episode, int32_t position)
{
    if (!GameConfig::get_FlagC() || episode == -1 || IsBonusLevel(episode, position))
        return false;
    // Position among the regular levels alone: position 7 gives 7 - 8 / 5 = 6, as bonus level 4 is
    // left out.
    const int32_t regularIndex = position - (position + 1) / 5;
    int32_t progress = ProgressStore::GetEpisodeProgress(episode);
    // True for the last open level when it is rated 3. With progress 5, position 3 has regular
    // index 3, and 3 + 2 = 5, so progress becomes 6 and is saved. That opens position 5, whose
    // regular index is 4. The step happens when this level is asked about, so a later level asked
    // about first still sees the old progress.
    if (regularIndex + 2 == progress &&
        ProgressStore::GetLevelRating(LevelNameAt(episode, position)) == 3)
    {
        ++progress;
        ProgressStore::SetEpisodeProgress(episode, progress);
    }
    // Progress 5 leaves regular indices 0 to 3 open and locks index 4 onwards.
    return regularIndex + 1 >= progress;
}

bool LevelProgress::AreAllRegularLevelsCompleted() { return AllLevelsCompleted(false); }
bool LevelProgress::IsMainContentCompleted() { return AllLevelsCompleted(true) && LevelSetsCollected(true); }
bool LevelProgress::IsEverythingCompleted() { return AllLevelsCompleted(true) && LevelSetsCollected(false); }
}  // namespace Game
