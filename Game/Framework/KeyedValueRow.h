#pragma once
// KeyedValueRow: one row of a keyed table: its key, its column names and the texts of its cells in
// the same order.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace Game
{
class KeyedValueRow final : public managed::Object
{
    MANAGED_CLASS(KeyedValueRow, managed::Object)
public:
    using TextList = managed::List<managed::Ref<managed::String>>;

    KeyedValueRow() = default;
    KeyedValueRow(managed::Ref<managed::String> key_, managed::Ref<TextList> columns_, managed::Ref<TextList> values_);

    // A new dictionary from column name to text.
    managed::Ref<managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>> ToDictionary();
    // False when the row has no column list or no such column.
    bool HasColumn(const managed::Ref<managed::String>& column);
    // KeyNotFoundException for a column the row does not have.
    managed::Ref<managed::String> GetText(const managed::Ref<managed::String>& column);

    managed::Ref<managed::String> key;
    managed::Ref<TextList> columns;
    managed::Ref<TextList> values;
};
}  // namespace Game
