#pragma once
// LevelRecord: the per-level record of an episode's level collection: the level it belongs to and
// its items, among them the part requirements the part tray reads (a part kind that stays locked
// until the player's collected total reaches a number).
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace Game
{
class LevelRecordEntry final : public managed::Object
{
    MANAGED_CLASS(LevelRecordEntry, managed::Object)
public:
    int32_t requiredTotal = 0;
    int32_t partKind = 0;
};

class LevelRecord final : public managed::Object
{
    MANAGED_CLASS(LevelRecord, managed::Object)
public:
    using Entries = managed::List<managed::Ref<LevelRecordEntry>>;

    managed::Ref<managed::String> levelKey;
    managed::Ref<Entries> entries;

    void Construct();
};
}  // namespace Game
