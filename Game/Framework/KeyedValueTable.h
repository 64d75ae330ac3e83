#pragma once
// KeyedValueTable: a small configuration table of rows by key, each row of named text cells. Typed
// reads answer a missing row, column or unusable text with the type's default.
#include "Game/Framework/KeyedValueRow.h"
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Text/Numbers.h"

namespace Game
{
class KeyedValueTable : public SingletonBehaviour<KeyedValueTable>
{
    MANAGED_CLASS(KeyedValueTable, SingletonBehaviour<KeyedValueTable>)
public:
    using Rows = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<KeyedValueRow>>;

    // The cell as T (int32_t: a decimal integer); 0 when the row, the column or a number is missing.
    template <class T>
    T GetValue(const managed::Ref<managed::String>& rowKey, const managed::Ref<managed::String>& column);

    managed::Ref<Rows> rows;
};

template <class T>
T KeyedValueTable::GetValue(const managed::Ref<managed::String>& rowKey, const managed::Ref<managed::String>& column)
{
    static_assert(std::is_same_v<T, int32_t>, "the table reads integers");
    managed::Ref<KeyedValueRow> row;
    if (rows.IsNull() || rowKey.IsNull() || !rows->TryGetValue(rowKey, row) || !row->HasColumn(column))
        return T();
    int32_t value = 0;
    return managed::Int32::TryParse(row->GetText(column), value) ? value : T();
}
}  // namespace Game
