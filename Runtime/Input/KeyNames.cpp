#include "Runtime/Input/KeyNames.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Runtime/Core/MemoryManager.h"

namespace keynames_detail
{
// Sorted tables, built once at start-up: a few hundred entries in two
// allocations instead of a map node each.
typedef std::vector<std::pair<KeyCode, std::string>> CodeToNameMap;
typedef std::vector<std::pair<std::string, KeyCode>> NameToCodeMap;

CodeToNameMap* g_CodeToName = nullptr;
NameToCodeMap* g_NameToCode = nullptr;
bool g_Built = false;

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

// The prefix, the number, then the suffix ("world 3", "[3]").
std::string Numbered(const char* prefix, int number, const char* suffix = "")
{
    std::string name(prefix);
    name.append(std::to_string(number));
    name.append(suffix);
    return name;
}

void AddFixedNames(CodeToNameMap& names)
{
    for (const FixedKeyName& key : kControlKeys)
        names.emplace_back(key.code, key.name);
    for (int code = 33; code <= 122; ++code)
        if (HasCharacterName(code))
            names.emplace_back(code, std::string(1, static_cast<char>(code)));
    for (int world = 0; world <= 95; ++world)
        names.emplace_back(160 + world, Numbered("world ", world));
    for (int digit = 0; digit <= 9; ++digit)
        names.emplace_back(256 + digit, Numbered("[", digit, "]"));
    for (int i = 0; i < 7; ++i)
        names.emplace_back(266 + i, kKeypadKeys[i]);
    for (int i = 0; i < 9; ++i)
        names.emplace_back(273 + i, kNavigationKeys[i]);
    for (int n = 1; n <= 15; ++n)
        names.emplace_back(281 + n, Numbered("f", n));
    for (int i = 0; i < 23; ++i)
        names.emplace_back(300 + i, kModifierKeys[i]);
    for (int button = 0; button < kMouseButtonCount; ++button)
        names.emplace_back(kMouseButtonKeyCode + button, Numbered("mouse ", button));
}

void AddJoystickNames(CodeToNameMap& names)
{
    for (int joystick = 0; joystick < kJoystickGroupCount; ++joystick)
        for (int button = 0; button < kJoystickButtonsPerJoystick; ++button)
        {
            KeyCode code = kJoystickButtonKeyCode + kJoystickButtonsPerJoystick * joystick + button;
            names.emplace_back(code, joystick == 0
                                         ? Numbered("joystick button ", button)
                                         : Numbered("joystick ", joystick, " button ").append(std::to_string(button)));
        }
}

// Sorts by key; of entries with equal keys the one added last is kept.
template <class Table>
void SortKeepingLast(Table& table)
{
    std::stable_sort(table.begin(), table.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto kept = table.begin();
    for (auto it = table.begin(); it != table.end(); ++it)
    {
        auto next = std::next(it);
        if (next != table.end() && next->first == it->first)
            continue;
        if (kept != it)
            *kept = std::move(*it);
        ++kept;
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
    if (g_Built)
        return;
    g_Built = true;
    g_CodeToName = NewObject<CodeToNameMap>(kMemInput);
    g_NameToCode = NewObject<NameToCodeMap>(kMemInput);
    g_CodeToName->reserve(512);
    AddFixedNames(*g_CodeToName);
    AddJoystickNames(*g_CodeToName);
    SortKeepingLast(*g_CodeToName);
    // Ascending code order: were a name ever to repeat, the higher code would win.
    g_NameToCode->reserve(g_CodeToName->size());
    for (const auto& entry : *g_CodeToName)
        g_NameToCode->emplace_back(entry.second, entry.first);
    SortKeepingLast(*g_NameToCode);
}

void FreeKeyNameTables()
{
    DeleteObject(g_CodeToName, kMemInput);
    DeleteObject(g_NameToCode, kMemInput);
    g_CodeToName = nullptr;
    g_NameToCode = nullptr;
    g_Built = false;
}

KeyCode KeyNameToCode(const std::string& name)
{
    if (g_NameToCode == nullptr)
        return 0;
    const auto* found = FindInTable(*g_NameToCode, name);
    return found != nullptr ? found->second : 0;
}

std::string KeyCodeToName(KeyCode code)
{
    if (g_CodeToName == nullptr)
        return std::string();
    const auto* found = FindInTable(*g_CodeToName, code);
    return found != nullptr ? found->second : std::string();
}

size_t GetKeyNameCount()
{
    return g_CodeToName != nullptr ? g_CodeToName->size() : 0;
}
