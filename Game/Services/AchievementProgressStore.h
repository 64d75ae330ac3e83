#pragma once
// AchievementProgressStore: the achievement records kept on the device (progress and completed flag),
// looked up with a default record for an achievement never stored. Kept in memory for now.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"

namespace Game
{
class AchievementRecord final : public managed::Object
{
    MANAGED_CLASS(AchievementRecord, managed::Object)
public:
    managed::Ref<managed::String> id;
    double progress = 0;
    bool completed = false;
};

class AchievementProgressStore final : public managed::Object
{
    MANAGED_CLASS(AchievementProgressStore, managed::Object)
public:
    managed::Ref<managed::List<managed::Ref<AchievementRecord>>> records;

    static managed::Ref<AchievementProgressStore> shared;
    static managed::Ref<AchievementProgressStore> get_Instance();

    void Construct();
    // The stored record, or a new record that is not completed.
    managed::Ref<AchievementRecord> DictionaryLookupOrDefault(managed::Ref<managed::String> id);
    void Store(managed::Ref<managed::String> id, double progress, bool completed);
};
}  // namespace Game
