#pragma once
// KeyedValueTable: a small configuration table of rows by key, each row of named text cells, that
// arrives once as a protected JSON document (an object of rows, each an object of texts) from the
// cloud assets service or the shipped copy. Typed reads answer a missing row, column or unusable
// text with the type's default. A document that does not read leaves the table empty for good.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Framework/KeyedValueRow.h"
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Levels/CloudContentFile.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Text/Numbers.h"

namespace Game
{
class KeyedValueTable : public SingletonBehaviour<KeyedValueTable>
{
    MANAGED_CLASS(KeyedValueTable, SingletonBehaviour<KeyedValueTable>)
public:
    using Rows = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<KeyedValueRow>>;
    using Cells = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;
    using LoadedHandler = managed::Delegate<void()>;

    static constexpr const char* kDocumentName = "keyed-values.json";
    // A longer document is refused whole: its tree would be many times its size.
    static constexpr int32_t kMaxDocumentLength = 1 << 20;

    // Called once, when the document has been read; a listener added later is never called.
    managed::Ref<LoadedHandler> onLoaded;
    managed::Ref<Rows> rows;
    managed::Ref<CloudContentFile> loader;
    bool loaded = false;
    // Cleared by a game that ships without the cloud services: no login ever comes, so the shipped
    // copy is read at once, in the wake.
    bool cloudServices = true;

    void Awake();
    void OnDestroy();

    bool IsLoaded() const { return loaded; }
    // A new dictionary of the row's cells; null before the document arrived or for an absent key.
    managed::Ref<Cells> GetRow(const managed::Ref<managed::String>& rowKey);
    // The cell as T (int32_t: a decimal integer); 0 when the row, the column or a number is missing.
    template <class T>
    T GetValue(const managed::Ref<managed::String>& rowKey, const managed::Ref<managed::String>& column);

    // The section's value as an int; 0 when absent.
    int32_t TryApply(const managed::Ref<managed::String>& section, const managed::Ref<managed::String>& key)
    {
        return GetValue<int32_t>(section, key);
    }

    // Fills the table from the first document that reads; later ones are ignored.
    void OnDocumentLoaded(managed::Ref<managed::String> text);
    // The rows of a document, or null with the reason logged when it is not an object of objects
    // of texts.
    static managed::Ref<Rows> ReadRows(std::string_view utf8);
    // The document's file as a bundle ships it: protected under the default key of the game
    // setting, which is what a game without its own configuration reads it with.
    static std::vector<uint8_t> ShippedDocumentBytes(const std::string& text);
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
