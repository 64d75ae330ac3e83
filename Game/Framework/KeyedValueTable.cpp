/*
 * Loads a small table of text cells from one JSON document and serves it by row key. Awake creates
 * the loader and starts it, the loader hands the text to OnDocumentLoaded, and that has ReadRows
 * turn it into rows. The member table is assigned only after the whole document has been read, so
 * readers see either no rows or a complete set. One bad cell rejects its row and with it the
 * document, and the reason is logged.
 */
#include "Game/Framework/KeyedValueTable.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Json/JsonValue.h"
#include "Platform/Managed/Text/Encoding.h"
#include "ScriptApi/Core/Debug.h"

MANAGED_REGISTER(Game::KeyedValueTable, Game::kGameImage, "", "KeyedValueTable")
{
    MANAGED_FIELD(onLoaded);
    MANAGED_FIELD(rows);
    MANAGED_FIELD(loader);
    MANAGED_FIELD(loaded);
    MANAGED_FIELD(cloudServices);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(IsLoaded);
    MANAGED_METHOD(GetRow);
    MANAGED_METHOD(TryApply);
    MANAGED_METHOD(OnDocumentLoaded);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
void ReportKeyedDocument(const std::string& reason)
{
    // Appended piece by piece: GCC 12 warns falsely on a chain of + from a literal.
    std::string message = "The keyed value document '";
    message.append(KeyedValueTable::kDocumentName).append("' is not used: ").append(reason);
    ZelvoEngine::Debug::LogError(String::FromUtf8(message));
}

// Rows mostly share their column names, and texts never change: each of the first names seen is
// made once per document and shared by the rows that use it.
class SharedColumnNames
{
public:
    // A linear search over at most 16 remembered names. A name beyond that limit gets a new string
    // on each request, so the result stays right and only the sharing is lost. A hundred rows with
    // the same two columns need two name strings instead of two hundred.
    Ref<String> Get(const std::u16string& name)
    {
        for (const auto& [text, made] : m_Names)
            if (text == name)
                return made;
        Ref<String> made = String::New(name);
        if (m_Names.size() < kMaxNames)
            m_Names.emplace_back(name, made);
        return made;
    }

private:
    static constexpr size_t kMaxNames = 16;
    // Views of the names in the parsed document, which outlives the reading.
    std::vector<std::pair<std::u16string_view, Ref<String>>> m_Names;
};

// Gives null at the first cell that is not a string, so {"a":"1","b":5} yields no row rather than
// a row with column a alone. Both lists grow in the same step, which keeps index i of columns and
// values on the same cell.
Ref<KeyedValueRow> RowOfMember(const managed::JsonMember& member, SharedColumnNames& names)
{
    auto columns = managed::New<KeyedValueRow::TextList>();
    auto values = managed::New<KeyedValueRow::TextList>();
    const int32_t cells = static_cast<int32_t>(member.value.members.size());
    columns->set_Capacity(cells);
    values->set_Capacity(cells);
    for (const managed::JsonMember& cell : member.value.members)
    {
        if (cell.value.kind != managed::JsonValue::kString)
            return nullptr;
        columns->Add(names.Get(cell.name));
        values->Add(String::New(cell.value.text));
    }
    return managed::New<KeyedValueRow>(String::New(member.name), columns, values);
}
}  // namespace

void KeyedValueTable::Awake()
{
    SetPersistentInstance();
    loaded = false;
    loader = managed::New<CloudContentFile>(String::FromUtf8(kDocumentName), GameConfig::Current()->KeyedValuesPassword);
    // Bound before the loader is started: without cloud services the shipped copy is read inside
    // this method, so OnDocumentLoaded can run before Awake returns. For the same reason loaded is
    // cleared above and not at the end.
    loader->callback = CloudContentFile::Loaded::FromMethod(Ref<KeyedValueTable>(this), &KeyedValueTable::OnDocumentLoaded);
    if (cloudServices)
        loader->Begin();
    else
        loader->Load(true);
}

void KeyedValueTable::OnDestroy()
{
    if (loader)
    {
        // The delegate made in Awake is bound to this table. It is cleared while the loader can
        // still be reached, so a document that arrives late does not fill a destroyed table.
        loader->callback = nullptr;
        loader->secondCallback = nullptr;
        loader->Unsubscribe();
    }
    rows = nullptr;
    loader = nullptr;
}

Ref<KeyedValueTable::Cells> KeyedValueTable::GetRow(const Ref<String>& rowKey)
{
    Ref<KeyedValueRow> row;
    // rows is null until a document has been accepted and again after OnDestroy, so it is tested
    // before the lookup.
    if (rows.IsNull() || rowKey.IsNull() || !rows->TryGetValue(rowKey, row))
        return nullptr;
    return row->ToDictionary();
}

void KeyedValueTable::OnDocumentLoaded(Ref<String> text)
{
    // A null text leaves loaded false, so a later call with a text can still fill the table.
    if (loaded || !text)
        return;
    // Counts characters of the managed string, not UTF-8 bytes. The limit is 1,048,576, and a text
    // of exactly that length is still read.
    if (text->get_Length() > kMaxDocumentLength)
    {
        ReportKeyedDocument("it is longer than " + std::to_string(kMaxDocumentLength) + " characters");
        return;
    }
    Ref<Rows> read = ReadRows(text->ToUtf8());
    if (!read)
        return;
    // Rows and flag are both set before the listeners run, so a listener can call IsLoaded and
    // GetRow at once.
    rows = read;
    loaded = true;
    if (onLoaded)
        onLoaded->Invoke();
}

Ref<KeyedValueTable::Rows> KeyedValueTable::ReadRows(std::string_view utf8)
{
    // Declared before the shared names, which hold views into its text, so that it is destroyed
    // after them.
    managed::JsonValue document;
    managed::JsonError error;
    if (!managed::ParseJson(utf8, document, error))
    {
        ReportKeyedDocument(error.ToString());
        return nullptr;
    }
    if (document.kind != managed::JsonValue::kObject)
    {
        ReportKeyedDocument(std::string("its top level is ") + document.KindName() + ", not an object");
        return nullptr;
    }
    Ref<Rows> read = managed::New<Rows>();
    SharedColumnNames names;
    for (const managed::JsonMember& member : document.members)
    {
        Ref<KeyedValueRow> row = member.value.kind == managed::JsonValue::kObject ? RowOfMember(member, names) : nullptr;
        if (!row)
        {
            ReportKeyedDocument("line " + std::to_string(member.value.line) + ": a row is not an object of texts");
            return nullptr;
        }
        // Sets by key instead of adding: where the parsed document holds a row key twice, the
        // later row replaces the earlier one.
        read->set_Item(row->key, row);
    }
    return read;
}

// The password comes from a newly made GameConfigData and not from GameConfig::Current(), which
// Awake uses, so the bytes do not depend on the configuration of the running game.
std::vector<uint8_t> KeyedValueTable::ShippedDocumentBytes(const std::string& text)
{
    Ref<ProtectedTextFile> file = managed::New<ProtectedTextFile>(managed::New<GameConfigData>()->KeyedValuesPassword);
    const Ref<managed::ByteArray> protectedBytes = file->ProtectText(String::FromUtf8(text));
    const std::string_view bytes = managed::BytesOf(protectedBytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
}  // namespace Game
