#pragma once
// ZelvoEngine.Event: one immediate-mode GUI event. The engine owns the event record; the object holds
// its pointer and reads and writes every field through internal calls. The class keeps the current
// event that controls inspect, the master event the engine makes current, and KeyboardEvent, which
// turns a short key description ("#a", "^home") into a key-down event.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
class Event : public managed::Object
{
    MANAGED_CLASS(Event, managed::Object)
public:
    enum Modifier : int32_t
    {
        kShift = 1,
        kControl = 2,
        kAlt = 4,
        kCommand = 8,
        kNumeric = 16,
        kCapsLock = 32,
        kFunctionKey = 64,
    };

    void* nativeEvent = nullptr;
    static managed::Ref<Event> s_Current;
    static managed::Ref<Event> s_MasterEvent;

    void Construct();
    // A null source is an argument error.
    static managed::Ref<Event> Copy(managed::Ref<Event> source);
    static managed::Ref<Event> Wrap(void* record);

    int32_t get_rawType();
    int32_t get_type();
    void set_type(int32_t value);
    int32_t GetTypeForControl(int32_t controlID);
    Vector2 get_mousePosition();
    void set_mousePosition(Vector2 value);
    Vector2 get_delta();
    void set_delta(Vector2 value);
    int32_t get_button();
    void set_button(int32_t value);
    int32_t get_modifiers();
    void set_modifiers(int32_t value);
    float get_pressure();
    void set_pressure(float value);
    int32_t get_clickCount();
    void set_clickCount(int32_t value);
    char16_t get_character();
    void set_character(char16_t value);
    managed::Ref<managed::String> get_commandName();
    void set_commandName(managed::Ref<managed::String> value);
    int32_t get_keyCode();
    void set_keyCode(int32_t value);
    bool get_shift() { return HasModifier(kShift); }
    void set_shift(bool value) { SetModifier(kShift, value); }
    bool get_control() { return HasModifier(kControl); }
    void set_control(bool value) { SetModifier(kControl, value); }
    bool get_alt() { return HasModifier(kAlt); }
    void set_alt(bool value) { SetModifier(kAlt, value); }
    bool get_command() { return HasModifier(kCommand); }
    void set_command(bool value) { SetModifier(kCommand, value); }
    bool get_functionKey() { return HasModifier(kFunctionKey); }
    bool get_isKey();
    bool get_isMouse();
    void Use();

    static managed::Ref<Event> get_current() { return s_Current; }
    // Null makes the master event current again.
    static void set_current(managed::Ref<Event> value);
    static void Internal_MakeMasterEventCurrent();
    static bool PopEvent(managed::Ref<Event> outEvent);
    static int32_t GetEventCount();
    static managed::Ref<Event> KeyboardEvent(managed::Ref<managed::String> key);

    int32_t GetHashCode() override;
    bool Equals(managed::Object* other) override;
    managed::Ref<managed::String> ToString() override;
    void Finalize() override;

private:
    bool HasModifier(int32_t flag) { return (get_modifiers() & flag) != 0; }
    void SetModifier(int32_t flag, bool value);
};
}  // namespace ZelvoEngine
