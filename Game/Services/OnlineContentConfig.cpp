/*
 * Answers the static lookups by scanning the lists of the live instance's table from the front.
 * Each lookup goes through Table, which insists on an instance with a table, and FirstOf, which
 * insists on a match, so a getter either reads a real record or throws.
 */
#include "Game/Services/OnlineContentConfig.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/StandardExceptions.h"

MANAGED_REGISTER(Game::AchievementMapping, Game::kGameImage, "", "AchievementMapping")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(serviceId);
    MANAGED_FIELD(key);
}

MANAGED_REGISTER(Game::MessageText, Game::kGameImage, "", "MessageText")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(id);
    MANAGED_FIELD(key);
    MANAGED_FIELD(text);
}

MANAGED_REGISTER(Game::LeaderboardMapping, Game::kGameImage, "", "LeaderboardMapping")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(serviceId);
    MANAGED_FIELD(name);
}

MANAGED_REGISTER(Game::OnlineContentTable, Game::kGameImage, "", "OnlineContentTable")
{
    MANAGED_FIELD(achievements);
    MANAGED_FIELD(messages);
    MANAGED_FIELD(leaderboards);
}

MANAGED_REGISTER(Game::OnlineContentConfig, Game::kGameImage, "", "OnlineContentConfig")
{
    builder.Sealed();
    MANAGED_FIELD(table);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(GetAchievementServiceId);
    MANAGED_METHOD(GetAchievementIconKey);
    MANAGED_METHOD(GetMessageText);
    MANAGED_METHOD(GetMessageTextByKey);
    MANAGED_METHOD(GetLeaderboardServiceId);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// One exception covers every miss: no instance, no table, no list or no matching record.
[[noreturn]] void NoEntry() { managed::Throw<managed::InvalidOperationException>("Sequence contains no matching element"); }

// Compares contents, not references. A null on either side never matches, so looking up a null key
// throws even if a record has a null key.
bool SameText(const Ref<String>& a, const Ref<String>& b) { return a && b && a->View() == b->View(); }

// Null records are skipped, and with duplicates the earliest in the list wins. It never returns
// null, which is why callers dereference the result unchecked.
template <class Record, class Match>
Ref<Record> FirstOf(const Ref<managed::List<Ref<Record>>>& records, Match match)
{
    if (records)
        for (const Ref<Record>& record : *records)
            if (record && match(*record))
                return record;
    NoEntry();
}
}  // namespace

// The reference points into the instance's table, so use it at once and don't keep it.
const OnlineContentTable& OnlineContentConfig::Table()
{
    Ref<OnlineContentConfig> config = get_Instance();
    if (!config || !config->table)
        NoEntry();
    return *config->table;
}

int32_t OnlineContentConfig::GetAchievementServiceId(Ref<String> key)
{
    return FirstOf(Table().achievements, [&](const AchievementMapping& m) { return SameText(m.key, key); })->serviceId;
}

Ref<String> OnlineContentConfig::GetAchievementIconKey(int32_t serviceId)
{
    return FirstOf(Table().achievements, [&](const AchievementMapping& m) { return m.serviceId == serviceId; })->key;
}

// The record is certain to exist, but its text may still be null if the table left it unset.
Ref<String> OnlineContentConfig::GetMessageText(int32_t id)
{
    return FirstOf(Table().messages, [&](const MessageText& m) { return m.id == id; })->text;
}

Ref<String> OnlineContentConfig::GetMessageTextByKey(Ref<String> key)
{
    return FirstOf(Table().messages, [&](const MessageText& m) { return SameText(m.key, key); })->text;
}

int32_t OnlineContentConfig::GetLeaderboardServiceId(Ref<String> name)
{
    return FirstOf(Table().leaderboards, [&](const LeaderboardMapping& m) { return SameText(m.name, name); })->serviceId;
}
}  // namespace Game
