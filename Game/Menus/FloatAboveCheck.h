#pragma once
// FloatAboveCheck: a measured value set at creation, checked against achievement thresholds; a
// threshold is passed only by a value strictly above it. Its report walks achievement identifiers
// in order and stops at the first one the reporter reports.
#include <initializer_list>

#include "Platform/Managed/Object.h"
#include "Platform/Managed/String.h"

namespace Game
{
class FloatAboveCheck final : public managed::Object
{
    MANAGED_CLASS(FloatAboveCheck, managed::Object)
public:
    float value = 0;

    FloatAboveCheck() = default;
    explicit FloatAboveCheck(float measured) : value(measured) {}

    bool IsAbove(int32_t threshold) { return value > static_cast<float>(threshold); }
    // True when one of the identifiers was reported (the first whose threshold the value passes).
    bool Report(std::initializer_list<const char*> identifiers);
};
}  // namespace Game
