#pragma once
// Key codes and key names. Every key, mouse button and joystick button has a
// code (what the input manager's bit sets use) and a lower-case name (what
// stored axes, default axes and name queries use). The two tables are built
// once at start-up by the input manager's class init callback and are only
// read afterwards, on the main thread.

#include <cstdint>
#include <string>

// 0 means no key.
typedef int32_t KeyCode;

enum
{
    // The input manager keeps state for codes 0 to 569.
    kKeyCodeCount = 570,
    // Mouse button b is 323 + b (b from 0 to 6).
    kMouseButtonKeyCode = 323,
    kMouseButtonCount = 7,
    // Button b of joystick j (0 = any joystick, 1 to 11) is 330 + 20 * j + b.
    kJoystickButtonKeyCode = 330,
    kJoystickButtonsPerJoystick = 20,
    kJoystickGroupCount = 12,
};

// Fills both tables; later calls return at once until the tables are freed.
void BuildKeyNameTables();
void FreeKeyNameTables();

// 0 for an empty or unknown name (names match byte for byte), or before the tables exist.
KeyCode KeyNameToCode(const std::string& name);
// Empty for a code without a name (0 included), or before the tables exist.
std::string KeyCodeToName(KeyCode code);
// Entries of each table; 0 before they are built.
size_t GetKeyNameCount();
