#pragma once
// PriceCatalogue: unit prices of the game's offers, read from the price column of the keyed value
// table's rows.
#include "Platform/Managed/String.h"

namespace Game
{
class PriceCatalogue final : public managed::Object
{
    MANAGED_CLASS(PriceCatalogue, managed::Object)
public:
    static constexpr const char* kPriceColumn = "price";

    // The row's price; -1 without a table, a row of that key or a price that is a number.
    static int32_t GetUnitPrice(managed::Ref<managed::String> key);
};
}  // namespace Game
