#include "Runtime/Input/KeyNames.h"

#include <map>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"

namespace keynames_detail
{
typedef std::map<KeyCode, std::string> CodeToNameMap;
typedef std::map<std::string, KeyCode> NameToCodeMap;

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

void AddFixedNames(CodeToNameMap& names)
{
    for (const FixedKeyName& key : kControlKeys)
        names[key.code] = key.name;
    for (int code = 33; code <= 122; ++code)
        if (HasCharacterName(code))
            names[code] = std::string(1, static_cast<char>(code));
    for (int world = 0; world <= 95; ++world)
        names[160 + world] = FormatString("world %d", world);
    for (int digit = 0; digit <= 9; ++digit)
        names[256 + digit] = FormatString("[%d]", digit);
    for (int i = 0; i < 7; ++i)
        names[266 + i] = kKeypadKeys[i];
    for (int i = 0; i < 9; ++i)
        names[273 + i] = kNavigationKeys[i];
    for (int n = 1; n <= 15; ++n)
        names[281 + n] = FormatString("f%d", n);
    for (int i = 0; i < 23; ++i)
        names[300 + i] = kModifierKeys[i];
    for (int button = 0; button < kMouseButtonCount; ++button)
        names[kMouseButtonKeyCode + button] = FormatString("mouse %d", button);
}

void AddJoystickNames(CodeToNameMap& names)
{
    for (int joystick = 0; joystick < kJoystickGroupCount; ++joystick)
        for (int button = 0; button < kJoystickButtonsPerJoystick; ++button)
        {
            KeyCode code = kJoystickButtonKeyCode + kJoystickButtonsPerJoystick * joystick + button;
            names[code] = joystick == 0 ? FormatString("joystick button %d", button)
                                        : FormatString("joystick %d button %d", joystick, button);
        }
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
    AddFixedNames(*g_CodeToName);
    AddJoystickNames(*g_CodeToName);
    // Ascending code order: were a name ever to repeat, the higher code would win.
    for (const auto& entry : *g_CodeToName)
        (*g_NameToCode)[entry.second] = entry.first;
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
    auto found = g_NameToCode->find(name);
    return found != g_NameToCode->end() ? found->second : 0;
}

std::string KeyCodeToName(KeyCode code)
{
    if (g_CodeToName == nullptr)
        return std::string();
    auto found = g_CodeToName->find(code);
    return found != g_CodeToName->end() ? found->second : std::string();
}

size_t GetKeyNameCount()
{
    return g_CodeToName != nullptr ? g_CodeToName->size() : 0;
}
