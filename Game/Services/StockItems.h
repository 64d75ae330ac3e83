#pragma once
// StockItems: the five kinds of stock items (solution tokens and power-ups A to D) by their item
// codes, 43 to 47, and their items-gained reports.
#include "Platform/Managed/String.h"

namespace Game
{
class StockItems final : public managed::Object
{
    MANAGED_CLASS(StockItems, managed::Object)
public:
    static constexpr int32_t kSolutionToken = 43;
    static constexpr int32_t kPowerUpA = 44;
    static constexpr int32_t kPowerUpB = 45;
    static constexpr int32_t kPowerUpC = 46;
    static constexpr int32_t kPowerUpD = 47;
    static constexpr const char* kCategory = "stock_item";
    static constexpr const char* kDefaultSource = "unknown_source";

    // Null for a code that is no stock item.
    static managed::Ref<managed::String> AnalyticsName(int32_t code);
    // Nothing for a code that is no stock item; an empty source reports the default source text.
    static void ReportGained(int32_t code, int32_t amount, managed::Ref<managed::String> source);
};
}  // namespace Game
