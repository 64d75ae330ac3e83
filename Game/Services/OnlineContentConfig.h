#pragma once
// OnlineContentConfig: maps the game's own achievement and leaderboard identifiers to those of the
// online service, and service message identifiers to texts, from its table asset. Kept across
// scene loads. A lookup without an entry raises InvalidOperationException.
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/ScriptableObject.h"

namespace Game
{
class AchievementMapping final : public managed::Object
{
    MANAGED_CLASS(AchievementMapping, managed::Object)
public:
    int32_t serviceId = 0;
    // The game's achievement identifier, also the key of its icon.
    managed::Ref<managed::String> key;
};

class MessageText final : public managed::Object
{
    MANAGED_CLASS(MessageText, managed::Object)
public:
    int32_t id = 0;
    managed::Ref<managed::String> key;
    managed::Ref<managed::String> text;
};

class LeaderboardMapping final : public managed::Object
{
    MANAGED_CLASS(LeaderboardMapping, managed::Object)
public:
    int32_t serviceId = 0;
    managed::Ref<managed::String> name;
};

class OnlineContentTable : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(OnlineContentTable, ZelvoEngine::ScriptableObject)
public:
    managed::Ref<managed::List<managed::Ref<AchievementMapping>>> achievements;
    managed::Ref<managed::List<managed::Ref<MessageText>>> messages;
    managed::Ref<managed::List<managed::Ref<LeaderboardMapping>>> leaderboards;
};

class OnlineContentConfig final : public SingletonBehaviour<OnlineContentConfig>
{
    MANAGED_CLASS(OnlineContentConfig, SingletonBehaviour<OnlineContentConfig>)
public:
    managed::Ref<OnlineContentTable> table;

    void Awake() { SetPersistentInstance(); }

    static int32_t GetAchievementServiceId(managed::Ref<managed::String> key);
    static managed::Ref<managed::String> GetAchievementIconKey(int32_t serviceId);
    static managed::Ref<managed::String> GetMessageText(int32_t id);
    static managed::Ref<managed::String> GetMessageTextByKey(managed::Ref<managed::String> key);
    static int32_t GetLeaderboardServiceId(managed::Ref<managed::String> name);

private:
    static const OnlineContentTable& Table();
};
}  // namespace Game
