// LevelContext's level progression: the next level, cut-scenes due, the group's bonus level.
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const char* const kNoNextLevel = "";

bool IsSource(int32_t source, LevelSource expected) { return source == static_cast<int32_t>(expected); }
}  // namespace

Ref<LevelInfo> LevelContext::BonusEntryOfGroup()
{
    if (episodeLevels->get_Count() < 5)
        return nullptr;
    return episodeLevels->get_Item(BonusPositionOfGroup());
}

int32_t LevelContext::NextLevelPosition()
{
    const int32_t count = episodeLevels->get_Count();
    int32_t next = levelPosition;
    if (levelPosition < count - 1 && (*episodeLevels)[levelPosition + 1].Get() == BonusEntryOfGroup().Get())
        ++next;
    if (levelPosition < count - 1)
        ++next;
    return next;
}

bool LevelContext::IsLastRegularLevel()
{
    if (IsSource(levelSource, LevelSource::ExtraLevel))
    {
        Ref<GameDataRegistry::ExtraLevels> extra = gameData->get_ExtraLevels();
        return extra->get_Count() > 0 && managed::StringEquals(extraLevelName, extra->get_Item(extra->get_Count() - 1)->name);
    }
    if (IsSource(levelSource, LevelSource::EpisodeLevel))
        return episodeLevels->get_Count() == levelPosition + 2;
    return false;
}

bool LevelContext::HasExtraStageAt()
{
    if (levelPosition == 28)
        return extraStageCount >= 2;
    if (levelPosition == 13)
        return extraStageCount >= 1;
    return false;
}

bool LevelContext::CanOfferNextLevel()
{
    if (IsSource(levelSource, LevelSource::ExtraLevel))
        return !IsLastRegularLevel();
    if (!IsSource(levelSource, LevelSource::EpisodeLevel))
        return false;
    if ((levelPosition + 1) % 5 == 0 || (levelPosition == 28 && extraStageCount > 1) ||
        (levelPosition == 13 && extraStageCount > 0))
        return false;
    return !IsLastRegularLevel();
}

bool LevelContext::HasCutsceneAfterLevel()
{
    if (!IsSource(levelSource, LevelSource::EpisodeLevel))
        return false;
    if (IsLastRegularLevel() && !managed::IsNullOrEmpty(endingCutscene))
        return true;
    return IsMidCutsceneSpot() && !managed::IsNullOrEmpty(midCutscene);
}

bool LevelContext::IsGroupBonusOpen()
{
    if (episodeLevels->get_Count() < 5)
        return false;
    const int32_t start = levelPosition - levelPosition % 5;
    int32_t sum = 0;
    for (int32_t i = start; i < start + 4; ++i)
        sum += ProgressStore::GetLevelRating(episodeLevels->get_Item(i)->name);
    return sum >= groupThresholds->get_Item(start / 5);
}

Ref<String> LevelContext::NextExtraLevelName()
{
    Ref<GameDataRegistry::ExtraLevels> extra = gameData->get_ExtraLevels();
    for (int32_t i = 0; i < extra->get_Count() - 1; ++i)
        if (managed::StringEquals((*extra)[i]->name, extraLevelName))
            return (*extra)[i + 1]->name;
    return String::FromUtf8(kNoNextLevel);
}
}  // namespace Game
