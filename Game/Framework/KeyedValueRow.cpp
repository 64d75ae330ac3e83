/*
 * Holds one table row as two parallel lists, where the value at an index belongs to the column at
 * the same index. Values can be looked up one at a time by column name or copied together into a
 * dictionary.
 */
#include "Game/Framework/KeyedValueRow.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/StandardExceptions.h"

MANAGED_REGISTER(Game::KeyedValueRow, Game::kGameImage, "", "KeyedValueRow")
{
    builder.Sealed();
    MANAGED_FIELD(key);
    MANAGED_FIELD(columns);
    MANAGED_FIELD(values);
    MANAGED_METHOD(ToDictionary);
    MANAGED_METHOD(HasColumn);
    MANAGED_METHOD(GetText);
}

namespace Game
{
using managed::Ref;
using managed::String;

KeyedValueRow::KeyedValueRow(Ref<String> key_, Ref<TextList> columns_, Ref<TextList> values_)
    : key(std::move(key_)), columns(std::move(columns_)), values(std::move(values_))
{
}

Ref<managed::Dictionary<Ref<String>, Ref<String>>> KeyedValueRow::ToDictionary()
{
    auto dictionary = managed::New<managed::Dictionary<Ref<String>, Ref<String>>>();
    // Setting an item replaces an earlier one, so the last of several equal column names wins.
    for (int32_t i = 0; i < columns->get_Count(); ++i)
        dictionary->set_Item(columns->get_Item(i), values->get_Item(i));
    return dictionary;
}

bool KeyedValueRow::HasColumn(const Ref<String>& column) { return !columns.IsNull() && columns->Contains(column); }

Ref<String> KeyedValueRow::GetText(const Ref<String>& column)
{
    // A missing column list counts as an unknown column, and a column without a value at its index
    // throws the same exception.
    const int32_t index = columns.IsNull() ? -1 : columns->IndexOf(column);
    if (index < 0 || index >= values->get_Count())
        managed::Throw<managed::KeyNotFoundException>("The given key was not present in the dictionary.");
    return values->get_Item(index);
}
}  // namespace Game
