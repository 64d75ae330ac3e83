#include "Runtime/Input/KeyNames.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/Core/MemoryManager.h"

namespace keynames_detail
{
// Sorted tables over one buffer of names, built once at start-up: a few
// hundred entries in three allocations, without sorting by code (codes index
// a slot each) or copying a name more than once.
typedef std::vector<std::pair<KeyCode, std::string_view>> CodeToNameMap;
typedef std::vector<std::pair<std::string_view, KeyCode>> NameToCodeMap;

struct KeyNameTables
{
    std::string names;
    CodeToNameMap codeToName;
    NameToCodeMap nameToCode;
};

KeyNameTables* g_Tables = nullptr;

struct FixedKeyName
{
    KeyCode code;
    const char* name;
};

const FixedKeyName kControlKeys[] = {
    {8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"},
    {19, "pause"}, {27, "escape"}, {32, "space"}, {127, "delete"},
};

const char* const kKeypadKeys[] = {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals"};
const char* const kNavigationKeys[] = {"up", "down", "right", "left", "insert", "home", "end", "page up",
                                       "page down"};
const char* const kModifierKeys[] = {"numlock",   "caps lock",  "scroll lock", "right shift", "left shift",
                                     "right ctrl", "left ctrl", "right alt",   "left alt",    "right cmd",
                                     "left cmd",   "left super", "right super", "alt gr",     "compose",
                                     "help",       "print screen", "sys req",  "break",       "menu",
                                     "power",      "euro",      "undo"};

// Printable ASCII keys have one-character names, except the percent sign,
// the upper-case letters, the braces, the vertical bar and the tilde.
bool HasCharacterName(int code)
{
    return (code >= 33 && code <= 36) || (code >= 38 && code <= 64) || (code >= 91 && code <= 122);
}

// Each code's name as an offset and length in the names buffer; a later name
// for a code replaces the earlier one.
class NameSlots
{
public:
    explicit NameSlots(std::string& names) : m_Names(names) {}

    void Add(KeyCode code, std::string_view name)
    {
        Begin();
        m_Names.append(name);
        End(code);
    }
    // The prefix, the number, then the suffix ("world 3", "[3]").
    void Add(KeyCode code, std::string_view prefix, int number, std::string_view suffix = "")
    {
        Begin();
        m_Names.append(prefix);
        AppendNumber(number);
        m_Names.append(suffix);
        End(code);
    }
    // "joystick 3 button 7": prefix, first number, infix, second number.
    void Add(KeyCode code, std::string_view prefix, int first, std::string_view infix, int second)
    {
        Begin();
        m_Names.append(prefix);
        AppendNumber(first);
        m_Names.append(infix);
        AppendNumber(second);
        End(code);
    }

    template <class Visit>
    void ForEachInCodeOrder(Visit visit) const
    {
        for (KeyCode code = 0; code < kKeyCodeCount; ++code)
            if (m_Slots[code].length != 0)
                visit(code, std::string_view(m_Names).substr(m_Slots[code].offset, m_Slots[code].length));
    }

private:
    struct Slot
    {
        uint16_t offset = 0;
        uint16_t length = 0;
    };

    void Begin() { m_Start = m_Names.size(); }
    void End(KeyCode code)
    {
        m_Slots[code].offset = static_cast<uint16_t>(m_Start);
        m_Slots[code].length = static_cast<uint16_t>(m_Names.size() - m_Start);
    }
    void AppendNumber(int number)
    {
        char digits[12];
        auto [end, error] = std::to_chars(digits, digits + sizeof(digits), number);
        (void)error;
        m_Names.append(digits, static_cast<size_t>(end - digits));
    }

    std::string& m_Names;
    size_t m_Start = 0;
    Slot m_Slots[kKeyCodeCount];
};

void AddFixedNames(NameSlots& slots)
{
    for (const FixedKeyName& key : kControlKeys)
        slots.Add(key.code, key.name);
    for (int code = 33; code <= 122; ++code)
        if (HasCharacterName(code))
        {
            const char character = static_cast<char>(code);
            slots.Add(code, std::string_view(&character, 1));
        }
    for (int world = 0; world <= 95; ++world)
        slots.Add(160 + world, "world ", world);
    for (int digit = 0; digit <= 9; ++digit)
        slots.Add(256 + digit, "[", digit, "]");
    for (int i = 0; i < 7; ++i)
        slots.Add(266 + i, kKeypadKeys[i]);
    for (int i = 0; i < 9; ++i)
        slots.Add(273 + i, kNavigationKeys[i]);
    for (int n = 1; n <= 15; ++n)
        slots.Add(281 + n, "f", n);
    for (int i = 0; i < 23; ++i)
        slots.Add(300 + i, kModifierKeys[i]);
    for (int button = 0; button < kMouseButtonCount; ++button)
        slots.Add(kMouseButtonKeyCode + button, "mouse ", button);
}

void AddJoystickNames(NameSlots& slots)
{
    for (int joystick = 0; joystick < kJoystickGroupCount; ++joystick)
        for (int button = 0; button < kJoystickButtonsPerJoystick; ++button)
        {
            KeyCode code = kJoystickButtonKeyCode + kJoystickButtonsPerJoystick * joystick + button;
            if (joystick == 0)
                slots.Add(code, "joystick button ", button);
            else
                slots.Add(code, "joystick ", joystick, " button ", button);
        }
}

// By name; were a name ever to repeat, the higher code would win.
void SortNamesKeepingHighestCode(NameToCodeMap& table)
{
    std::sort(table.begin(), table.end());
    auto kept = table.begin();
    for (auto it = table.begin(); it != table.end(); ++it)
    {
        auto next = std::next(it);
        if (next != table.end() && next->first == it->first)
            continue;
        *kept++ = *it;
    }
    table.erase(kept, table.end());
}

template <class Table, class Key>
const typename Table::value_type* FindInTable(const Table& table, const Key& key)
{
    auto found = std::lower_bound(table.begin(), table.end(), key,
                                  [](const auto& entry, const Key& wanted) { return entry.first < wanted; });
    return found != table.end() && found->first == key ? &*found : nullptr;
}
}  // namespace keynames_detail

using namespace keynames_detail;

void BuildKeyNameTables()
{
    if (g_Tables != nullptr)
        return;
    g_Tables = NewObject<KeyNameTables>(kMemInput);
    // About 6 KB of names, in one allocation; the tables' views are taken once all are in.
    g_Tables->names.reserve(8192);
    NameSlots slots(g_Tables->names);
    AddFixedNames(slots);
    AddJoystickNames(slots);
    g_Tables->codeToName.reserve(kKeyCodeCount);
    slots.ForEachInCodeOrder([](KeyCode code, std::string_view name) { g_Tables->codeToName.emplace_back(code, name); });
    g_Tables->nameToCode.reserve(g_Tables->codeToName.size());
    for (const auto& entry : g_Tables->codeToName)
        g_Tables->nameToCode.emplace_back(entry.second, entry.first);
    SortNamesKeepingHighestCode(g_Tables->nameToCode);
}

void FreeKeyNameTables()
{
    DeleteObject(g_Tables, kMemInput);
    g_Tables = nullptr;
}

KeyCode KeyNameToCode(const std::string& name)
{
    if (g_Tables == nullptr)
        return 0;
    const auto* found = FindInTable(g_Tables->nameToCode, std::string_view(name));
    return found != nullptr ? found->second : 0;
}

std::string KeyCodeToName(KeyCode code)
{
    if (g_Tables == nullptr)
        return std::string();
    const auto* found = FindInTable(g_Tables->codeToName, code);
    return found != nullptr ? std::string(found->second) : std::string();
}

size_t GetKeyNameCount()
{
    return g_Tables != nullptr ? g_Tables->codeToName.size() : 0;
}
