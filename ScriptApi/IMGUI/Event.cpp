/*
 * Wraps the engine's GUI event records for scripts: properties pass straight through to internal
 * calls, while modifier edits, key and mouse tests, comparison, hashing and text are built here on
 * top of those properties. Two statics are shared, the current event and a master event that
 * serves as its fallback, and changing the current one also hands its native pointer to the
 * engine. KeyboardEvent parses a short key description in stages: modifier prefixes, a table of
 * names, a single character, then the engine's key names.
 */
#include "ScriptApi/IMGUI/Event.h"

#include <bit>
#include <string>
#include <unordered_map>

#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"

namespace
{
using Self = managed::Object*;
// Instance calls take the managed object itself as a raw pointer, not its nativeEvent.
// Internal_SetNativeEvent is the exception that takes the record pointer.
const InternalCall<void(Self)> s_EventInit("ZelvoEngine.Event::Init()");
const InternalCall<void(Self, Self)> s_EventInitCopy("ZelvoEngine.Event::InitCopy(ZelvoEngine.Event)");
const InternalCall<void(Self, void*)> s_EventInitPtr("ZelvoEngine.Event::InitPtr(System.IntPtr)");
const InternalCall<void(Self)> s_EventCleanup("ZelvoEngine.Event::Cleanup()");
const InternalCall<int32_t(Self)> s_GetRawType("ZelvoEngine.Event::get_rawType()");
const InternalCall<int32_t(Self)> s_GetType("ZelvoEngine.Event::get_type()");
const InternalCall<void(Self, int32_t)> s_SetType("ZelvoEngine.Event::set_type(ZelvoEngine.EventType)");
const InternalCall<int32_t(Self, int32_t)> s_GetTypeForControl("ZelvoEngine.Event::GetTypeForControl(System.Int32)");
// Vectors cross this boundary by address in both directions, so the getters pass a local to be
// filled and the setters pass the address of their own parameter.
const InternalCall<void(Self, Vector2f*)> s_GetMousePosition(
    "ZelvoEngine.Event::Internal_GetMousePosition(ZelvoEngine.Vector2&)");
const InternalCall<void(Self, Vector2f*)> s_SetMousePosition(
    "ZelvoEngine.Event::INTERNAL_CALL_Internal_SetMousePosition(ZelvoEngine.Event,ZelvoEngine.Vector2&)");
const InternalCall<void(Self, Vector2f*)> s_GetMouseDelta("ZelvoEngine.Event::Internal_GetMouseDelta(ZelvoEngine.Vector2&)");
const InternalCall<void(Self, Vector2f*)> s_SetMouseDelta(
    "ZelvoEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta(ZelvoEngine.Event,ZelvoEngine.Vector2&)");
const InternalCall<int32_t(Self)> s_GetButton("ZelvoEngine.Event::get_button()");
const InternalCall<void(Self, int32_t)> s_SetButton("ZelvoEngine.Event::set_button(System.Int32)");
const InternalCall<int32_t(Self)> s_GetModifiers("ZelvoEngine.Event::get_modifiers()");
const InternalCall<void(Self, int32_t)> s_SetModifiers("ZelvoEngine.Event::set_modifiers(ZelvoEngine.EventModifiers)");
const InternalCall<float(Self)> s_GetPressure("ZelvoEngine.Event::get_pressure()");
const InternalCall<void(Self, float)> s_SetPressure("ZelvoEngine.Event::set_pressure(System.Single)");
const InternalCall<int32_t(Self)> s_GetClickCount("ZelvoEngine.Event::get_clickCount()");
const InternalCall<void(Self, int32_t)> s_SetClickCount("ZelvoEngine.Event::set_clickCount(System.Int32)");
const InternalCall<char16_t(Self)> s_GetCharacter("ZelvoEngine.Event::get_character()");
const InternalCall<void(Self, char16_t)> s_SetCharacter("ZelvoEngine.Event::set_character(System.Char)");
const InternalCall<managed::Ref<managed::String>(Self)> s_GetCommandName("ZelvoEngine.Event::get_commandName()");
const InternalCall<void(Self, managed::String*)> s_SetCommandName("ZelvoEngine.Event::set_commandName(System.String)");
const InternalCall<int32_t(Self)> s_GetKeyCode("ZelvoEngine.Event::get_keyCode()");
const InternalCall<void(Self, int32_t)> s_SetKeyCode("ZelvoEngine.Event::set_keyCode(ZelvoEngine.KeyCode)");
const InternalCall<void(void*)> s_SetNativeEvent("ZelvoEngine.Event::Internal_SetNativeEvent(System.IntPtr)");
const InternalCall<void(Self)> s_Use("ZelvoEngine.Event::Use()");
const InternalCall<bool(Self)> s_PopEvent("ZelvoEngine.Event::PopEvent(ZelvoEngine.Event)");
const InternalCall<int32_t()> s_GetEventCount("ZelvoEngine.Event::GetEventCount()");

// The same number that get_isKey tests for, given to each event KeyboardEvent makes.
constexpr int32_t kKeyDown = 4;
// What a table entry does to the kFunctionKey modifier: leave it, set it or clear it.
constexpr int32_t kUnchanged = 0, kSet = 1, kCleared = 2;

// One row of the name table: how KeyboardEvent fills an event when the description, without its
// prefixes, equals the name.
struct NamedKey
{
    const char* name;
    // Zero means the key has no text, and KeyboardEvent then doesn't touch the event's character.
    char16_t character;
    int32_t keyCode;
    int32_t functionKey;
};

// The 49 names of short key descriptions.
const NamedKey kNamedKeys[] = {
    {"[0]", u'0', 256, kUnchanged}, {"[1]", u'1', 257, kUnchanged}, {"[2]", u'2', 258, kUnchanged},
    {"[3]", u'3', 259, kUnchanged}, {"[4]", u'4', 260, kUnchanged}, {"[5]", u'5', 261, kUnchanged},
    {"[6]", u'6', 262, kUnchanged}, {"[7]", u'7', 263, kUnchanged}, {"[8]", u'8', 264, kUnchanged},
    {"[9]", u'9', 265, kUnchanged}, {"[.]", u'.', 266, kUnchanged}, {"[/]", u'/', 267, kUnchanged},
    {"[-]", u'-', 269, kUnchanged}, {"[+]", u'+', 270, kUnchanged}, {"[=]", u'=', 272, kUnchanged},
    {"[equals]", u'=', 272, kUnchanged}, {"[enter]", u'\n', 271, kUnchanged}, {"up", 0, 273, kSet},
    {"down", 0, 274, kSet}, {"left", 0, 276, kSet}, {"right", 0, 275, kSet}, {"insert", 0, 277, kSet},
    {"home", 0, 278, kSet}, {"end", 0, 279, kSet}, {"pgdown", 0, 281, kSet}, {"page up", 0, 280, kSet},
    {"pgup", 0, 280, kSet}, {"page down", 0, 281, kSet}, {"backspace", 0, 8, kSet}, {"delete", 0, 127, kSet},
    {"tab", 0, 9, kUnchanged}, {"f1", 0, 282, kSet}, {"f2", 0, 283, kSet}, {"f3", 0, 284, kSet},
    {"f4", 0, 285, kSet}, {"f5", 0, 286, kSet}, {"f6", 0, 287, kSet}, {"f7", 0, 288, kSet}, {"f8", 0, 289, kSet},
    {"f9", 0, 290, kSet}, {"f10", 0, 291, kSet}, {"f11", 0, 292, kSet}, {"f12", 0, 293, kSet},
    {"f13", 0, 294, kSet}, {"f14", 0, 295, kSet}, {"f15", 0, 296, kSet}, {"escape", 0, 27, kUnchanged},
    {"return", u'\n', 13, kCleared}, {"space", u' ', 32, kCleared},
};
// The array takes its size from its rows, so a row lost or added by accident would otherwise
// compile unnoticed. The bucket count in KeyNameTable uses the same number.
static_assert(sizeof(kNamedKeys) / sizeof(kNamedKeys[0]) == 49, "49 key names");

// Maps each name to its row in kNamedKeys. The map is built on the first call and shared
// afterwards; initialisation of a function-local static is thread-safe.
const std::unordered_map<std::u16string, size_t>& KeyNameTable()
{
    static const std::unordered_map<std::u16string, size_t> s_Table = [] {
        std::unordered_map<std::u16string, size_t> table(49);
        for (size_t index = 0; index < std::size(kNamedKeys); ++index)
        {
            const std::string name = kNamedKeys[index].name;
            // The names are plain ASCII, so widening them char by char gives correct UTF-16.
            // emplace keeps the first row if a name were ever repeated.
            table.emplace(std::u16string(name.begin(), name.end()), index);
        }
        return table;
    }();
    return s_Table;
}

// Zero means "not a prefix" and ends the prefix loop in KeyboardEvent, so a new prefix must map to
// a nonzero flag.
int32_t PrefixFlag(char16_t c)
{
    switch (c)
    {
        case u'&': return ZelvoEngine::Event::kAlt;
        case u'^': return ZelvoEngine::Event::kControl;
        case u'%': return ZelvoEngine::Event::kCommand;
        case u'#': return ZelvoEngine::Event::kShift;
        default: return 0;
    }
}

// Folds only A to Z, independent of locale, which is enough for the ASCII names in the table: "F1"
// becomes "f1". Other characters pass through unchanged.
std::u16string Lower(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

// Reinterprets the script vector in place, so the engine reads or writes the caller's variable
// directly. This relies on both vector types having the same layout, and the pointer is good only
// while that variable lives.
Vector2f* Native(ZelvoEngine::Vector2& value) { return reinterpret_cast<Vector2f*>(&value); }
}  // namespace

namespace ZelvoEngine
{
// Both stay null until Internal_MakeMasterEventCurrent or set_current assigns them, so get_current
// can return null early on.
managed::Ref<Event> Event::s_Current;
managed::Ref<Event> Event::s_MasterEvent;

void Event::Construct() { s_EventInit(this); }

// The null test comes first, so no half-initialised event is created for a bad argument. The new
// object is then initialised from the source by InitCopy.
managed::Ref<Event> Event::Copy(managed::Ref<Event> source)
{
    if (source.IsNull())
        managed::Throw<managed::ArgumentException>("Event to copy from is null.");
    managed::Ref<Event> event = managed::As<Event>(StaticClass()->CreateInstance());
    s_EventInitCopy(event.Get(), source.Get());
    return event;
}

// Initialises the new object from an existing record pointer through InitPtr. The pointer is
// passed on as given, with no null test here.
managed::Ref<Event> Event::Wrap(void* record)
{
    managed::Ref<Event> event = managed::As<Event>(StaticClass()->CreateInstance());
    s_EventInitPtr(event.Get(), record);
    return event;
}

int32_t Event::get_rawType() { return s_GetRawType(this); }
int32_t Event::get_type() { return s_GetType(this); }
void Event::set_type(int32_t value) { s_SetType(this, value); }
int32_t Event::GetTypeForControl(int32_t controlID) { return s_GetTypeForControl(this, controlID); }

Vector2 Event::get_mousePosition()
{
    Vector2 value{};
    s_GetMousePosition(this, Native(value));
    return value;
}

// The value is this function's own copy, so giving the engine its address can't expose the
// caller's vector to changes.
void Event::set_mousePosition(Vector2 value) { s_SetMousePosition(this, Native(value)); }

Vector2 Event::get_delta()
{
    Vector2 value{};
    s_GetMouseDelta(this, Native(value));
    return value;
}

void Event::set_delta(Vector2 value) { s_SetMouseDelta(this, Native(value)); }
int32_t Event::get_button() { return s_GetButton(this); }
void Event::set_button(int32_t value) { s_SetButton(this, value); }
int32_t Event::get_modifiers() { return s_GetModifiers(this); }
void Event::set_modifiers(int32_t value) { s_SetModifiers(this, value); }
float Event::get_pressure() { return s_GetPressure(this); }
void Event::set_pressure(float value) { s_SetPressure(this, value); }
int32_t Event::get_clickCount() { return s_GetClickCount(this); }
void Event::set_clickCount(int32_t value) { s_SetClickCount(this, value); }
char16_t Event::get_character() { return s_GetCharacter(this); }
void Event::set_character(char16_t value) { s_SetCharacter(this, value); }
managed::Ref<managed::String> Event::get_commandName() { return s_GetCommandName(this); }
void Event::set_commandName(managed::Ref<managed::String> value) { s_SetCommandName(this, value.Get()); }
int32_t Event::get_keyCode() { return s_GetKeyCode(this); }
void Event::set_keyCode(int32_t value) { s_SetKeyCode(this, value); }

// Reads the whole mask, changes the given bits and writes it back, so other modifiers survive.
// With shift and alt held the mask is 5; clearing kShift (1) leaves 4.
void Event::SetModifier(int32_t flag, bool value)
{
    const int32_t modifiers = get_modifiers();
    set_modifiers(value ? (modifiers | flag) : (modifiers & ~flag));
}

bool Event::get_isKey()
{
    const int32_t type = get_type();
    return type == 4 || type == 5;
}

// The unsigned cast folds two bounds into one test: types 0 to 3 pass, while a negative type such
// as -1 becomes a huge number and fails.
bool Event::get_isMouse() { return static_cast<uint32_t>(get_type()) <= 3u; }
void Event::Use() { s_Use(this); }

// If no master event has been made yet, a null argument leaves the current event null as well.
void Event::set_current(managed::Ref<Event> value)
{
    s_Current = value.IsNull() ? s_MasterEvent : value;
    // The engine is told about every change, so that its native current event matches s_Current; a
    // null current event is passed on as a null pointer.
    s_SetNativeEvent(s_Current.IsNull() ? nullptr : s_Current->nativeEvent);
}

// The master event is created on the first call and reused after that, so repeated calls make the
// same object current.
void Event::Internal_MakeMasterEventCurrent()
{
    if (s_MasterEvent.IsNull())
        s_MasterEvent = managed::New<Event>();
    s_Current = s_MasterEvent;
    s_SetNativeEvent(s_MasterEvent->nativeEvent);
}

bool Event::PopEvent(managed::Ref<Event> outEvent) { return s_PopEvent(outEvent.Get()); }
int32_t Event::GetEventCount() { return s_GetEventCount(); }

// Examples: "#a" gives kShift, key code 97 and no character; "^home" gives key code 278 and
// modifiers 66, which is kControl (2) plus kFunctionKey (64).
managed::Ref<Event> Event::KeyboardEvent(managed::Ref<managed::String> key)
{
    managed::Ref<Event> event = managed::New<Event>();
    event->set_type(kKeyDown);
    // No description still yields a key-down event, just without a key, so callers get an object
    // rather than null.
    if (key.IsNull() || key->View().empty())
        return event;
    const std::u16string_view text = key->View();
    size_t position = 0;
    // Prefixes may come in any order, and repeating one changes nothing because the flags are
    // ORed. The loop stops at the first other character, so a prefix sign after that point counts
    // as part of the name.
    for (; position < text.size() && PrefixFlag(text[position]) != 0; ++position)
        event->set_modifiers(event->get_modifiers() | PrefixFlag(text[position]));
    const std::u16string rest = Lower(text.substr(position));

    const auto& table = KeyNameTable();
    // The table is tried before the single-character case and the engine's names, so its
    // characters and function-key rules win for the names it lists.
    if (auto found = table.find(rest); found != table.end())
    {
        const NamedKey& named = kNamedKeys[found->second];
        // Unlike the single-character case below, a named key keeps its character even with
        // modifiers: "#space" still carries u' '.
        if (named.character != 0)
            event->set_character(named.character);
        event->set_keyCode(named.keyCode);
        // Arrows, paging keys, F1 to F15 and similar keys count as function keys, so the flag is
        // added to the prefix modifiers already set. "return" and "space" explicitly remove it.
        if (named.functionKey == kSet)
            event->set_modifiers(event->get_modifiers() | kFunctionKey);
        else if (named.functionKey == kCleared)
            event->set_modifiers(event->get_modifiers() & ~kFunctionKey);
        return event;
    }
    if (rest.size() == 1)
    {
        event->set_character(rest[0]);
        // For a single character the key code is the lower-cased character's own value, so "A" and
        // "a" both give 97. Shift has to be asked for with '#'.
        event->set_keyCode(rest[0]);
        // With a modifier held the event stands for a shortcut rather than typed text, so only the
        // key code is kept.
        if (event->get_modifiers() != 0)
            event->set_character(0);
        return event;
    }
    // Longer names go by the engine's key names.
    const std::string name(rest.begin(), rest.end());
    const KeyCode code = KeyNameToCode(name);
    // Zero is the lookup's "not found". The error is logged, and the caller still gets the
    // key-down event with its prefix modifiers but no key code assigned.
    if (code == 0)
    {
        Debug::LogError(managed::String::FromUtf8("Unable to find key name that matches '" + name + "'"));
        return event;
    }
    // Keys found this way get no character, since the engine's name lookup supplies only a code.
    event->set_keyCode(code);
    return event;
}

// Key events hash by key code, mouse events by position, and all others start from 1. A key event
// with code 97 and kControl gives 97 * 37 = 3589, and OR with 2 makes 3591.
int32_t Event::GetHashCode()
{
    int32_t hash = 1;
    if (get_isKey())
        hash = get_keyCode() & 0xffff;
    if (get_isMouse())
    {
        const Vector2 position = get_mousePosition();
        // Uses the raw bits of the floats, not their rounded values. Shifting y by two keeps equal
        // x and y from simply cancelling to zero in the XOR.
        hash = std::bit_cast<int32_t>(position.x) ^ (std::bit_cast<int32_t>(position.y) << 2);
    }
    // The multiplication is done unsigned because it may exceed 32 bits: unsigned arithmetic
    // wraps, while signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(hash) * 37u) | get_modifiers();
}

// Type and modifiers must match first; then keys compare by key code alone, ignoring the
// character, and mouse events by position.
bool Event::Equals(managed::Object* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // The exact class is required, which also makes the static_cast below valid.
    if (other->GetClass() != GetClass())
        return false;
    auto* event = static_cast<Event*>(other);
    if (get_type() != event->get_type() || get_modifiers() != event->get_modifiers())
        return false;
    if (get_isKey())
        return get_keyCode() == event->get_keyCode();
    if (get_isMouse())
    {
        const Vector2 a = get_mousePosition(), b = event->get_mousePosition();
        const float dx = a.x - b.x, dy = a.y - b.y;
        // Compares the squared distance with about 1e-10, so positions less than roughly 0.00001
        // apart count as equal without taking a square root.
        return dx * dx + dy * dy < 9.99999944E-11f;
    }
    // Events that are neither key nor mouse are equal only to themselves, even when type and
    // modifiers match.
    return false;
}

// Types, characters and key codes appear as numbers. The event for "#a" reads "Event:4 Modifiers:1
// KeyCode:97"; its character is zero and so is left out.
managed::Ref<managed::String> Event::ToString()
{
    const int32_t type = get_type();
    std::string text = "Event:" + std::to_string(type);
    if (get_isKey())
    {
        if (get_character() != 0)
            text += " Character:" + std::to_string(static_cast<int>(get_character()));
        text += " Modifiers:" + std::to_string(get_modifiers()) + " KeyCode:" + std::to_string(get_keyCode());
    }
    else if (get_isMouse())
    {
        const Vector2 position = get_mousePosition();
        text += " at (" + std::to_string(position.x) + ", " + std::to_string(position.y) +
                ") Modifiers:" + std::to_string(get_modifiers());
    }
    else if (type == 13 || type == 14)
    {
        // These two types carry a command name, printed in quotes; a null name prints as an empty
        // pair.
        managed::Ref<managed::String> command = get_commandName();
        text += " \"" + (command.IsNull() ? std::string() : command->ToUtf8()) + "\"";
    }
    return managed::String::FromUtf8(text);
}

// The event's own cleanup is handed over before the base finalizer runs, so the derived part is
// dealt with while the base part is still intact.
void Event::Finalize()
{
    detail::ReleaseInFinalizer([this] { s_EventCleanup(this); });
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine

// nativeEvent and the two statics are private to scripts, although C++ code reads them directly.
// The function-key property has only a getter here; its flag is changed through set_modifiers.
MANAGED_REGISTER(ZelvoEngine::Event, ZelvoEngine::kEngineImage, "ZelvoEngine", "Event")
{
    MANAGED_FIELD(nativeEvent).Private();
    MANAGED_STATIC_FIELD(s_Current).Private();
    MANAGED_STATIC_FIELD(s_MasterEvent).Private();
    MANAGED_METHOD(get_rawType);
    MANAGED_METHOD(get_type);
    MANAGED_METHOD(set_type);
    MANAGED_METHOD(GetTypeForControl);
    MANAGED_METHOD(get_mousePosition);
    MANAGED_METHOD(set_mousePosition);
    MANAGED_METHOD(get_delta);
    MANAGED_METHOD(set_delta);
    MANAGED_METHOD(get_button);
    MANAGED_METHOD(set_button);
    MANAGED_METHOD(get_modifiers);
    MANAGED_METHOD(set_modifiers);
    MANAGED_METHOD(get_pressure);
    MANAGED_METHOD(set_pressure);
    MANAGED_METHOD(get_clickCount);
    MANAGED_METHOD(set_clickCount);
    MANAGED_METHOD(get_character);
    MANAGED_METHOD(set_character);
    MANAGED_METHOD(get_commandName);
    MANAGED_METHOD(set_commandName);
    MANAGED_METHOD(get_keyCode);
    MANAGED_METHOD(set_keyCode);
    MANAGED_METHOD(get_shift);
    MANAGED_METHOD(set_shift);
    MANAGED_METHOD(get_control);
    MANAGED_METHOD(set_control);
    MANAGED_METHOD(get_alt);
    MANAGED_METHOD(set_alt);
    MANAGED_METHOD(get_command);
    MANAGED_METHOD(set_command);
    MANAGED_METHOD(get_functionKey);
    MANAGED_METHOD(get_isKey);
    MANAGED_METHOD(get_isMouse);
    MANAGED_METHOD(Use);
    MANAGED_METHOD(get_current);
    MANAGED_METHOD(set_current);
    MANAGED_METHOD(Internal_MakeMasterEventCurrent);
    MANAGED_METHOD(PopEvent);
    MANAGED_METHOD(GetEventCount);
    MANAGED_METHOD(KeyboardEvent);
}
