#pragma once
// AchievementThresholdTable: the count at which each counted achievement is due, with a lower value
// for debug builds. Built on first use from its stored entry list; an identifier it does not hold
// raises AchievementThresholdMissing.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/List.h"

namespace Game
{
class AchievementThresholdMissing : public managed::SystemException
{
    MANAGED_CLASS(AchievementThresholdMissing, managed::SystemException)
public:
    using SystemException::SystemException;
};

class AchievementThreshold final : public managed::Object
{
    MANAGED_CLASS(AchievementThreshold, managed::Object)
public:
    managed::Ref<managed::String> id;
    int32_t debugThreshold = 0;
    int32_t releaseThreshold = 0;
};

class AchievementThresholdTable final : public managed::Object
{
    MANAGED_CLASS(AchievementThresholdTable, managed::Object)
public:
    static constexpr const char* kMissingPrefix = "No achievement threshold for ";

    managed::Ref<managed::List<managed::Ref<AchievementThreshold>>> entries;
    managed::Ref<managed::Dictionary<managed::Ref<managed::String>, managed::Ref<AchievementThreshold>>> byId;

    static managed::Ref<AchievementThresholdTable> shared;
    static managed::Ref<AchievementThresholdTable> get_Instance();

    void Construct();
    void AddEntry(managed::Ref<managed::String> id, int32_t debugThreshold, int32_t releaseThreshold);
    // The debug value in a debug build, else the release value.
    int32_t GetThreshold(managed::Ref<managed::String> id);
};
}  // namespace Game
