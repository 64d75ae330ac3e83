/*
 * Answers a price query by fetching the key's row from the shared KeyedValueTable and parsing its
 * price cell as an integer.
 */
#include "Game/Framework/PriceCatalogue.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"

MANAGED_REGISTER(Game::PriceCatalogue, Game::kGameImage, "", "PriceCatalogue")
{
    builder.Sealed();
    MANAGED_METHOD(GetUnitPrice);
}

namespace Game
{
int32_t PriceCatalogue::GetUnitPrice(managed::Ref<managed::String> key)
{
    managed::Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    managed::Ref<KeyedValueTable::Cells> row = table && key ? table->GetRow(key) : nullptr;
    managed::Ref<managed::String> text;
    int32_t price = 0;
    // Order matters: TryGetValue fills text before TryParse reads it, and a missing row stops the
    // chain before either call.
    if (!row || !row->TryGetValue(managed::String::FromUtf8(kPriceColumn), text) || !managed::Int32::TryParse(text, price))
        return -1;
    return price;
}
}  // namespace Game
