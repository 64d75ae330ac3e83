#pragma once
// CountThresholdCheck: a running count set at creation, checked against achievement thresholds.
// Its report walks achievement identifiers in order and stops at the first one the reporter reports,
// so one count reports at most one achievement.
#include <initializer_list>

#include "Platform/Managed/Object.h"
#include "Platform/Managed/String.h"

namespace Game
{
class CountThresholdCheck final : public managed::Object
{
    MANAGED_CLASS(CountThresholdCheck, managed::Object)
public:
    int32_t count = 0;

    CountThresholdCheck() = default;
    explicit CountThresholdCheck(int32_t value) : count(value) {}

    bool IsReached(int32_t threshold) { return count >= threshold; }
    // True when one of the identifiers was reported (the first whose threshold the count reaches).
    bool Report(std::initializer_list<const char*> identifiers);
};
}  // namespace Game
