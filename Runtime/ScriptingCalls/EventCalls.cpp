// Event: the native GUI event a script event owns or borrows (its pointer right after the object
// header), its fields, the type GUI code sees, and the GUI event queue. Events made by Init and
// InitCopy are the script object's; one given by InitPtr is borrowed and never freed.
#include <cstdint>
#include <unordered_set>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Utilities/GUIState.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Utilities/GUIEventQueue.h"

namespace eventcalls_detail
{
InputEvent*& EventSlot(managed::Object* self)
{
    return *reinterpret_cast<InputEvent**>(reinterpret_cast<char*>(self) + sizeof(managed::Object));
}

InputEvent& GetEvent(managed::Object* self)
{
    if (self == nullptr || EventSlot(self) == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    return *EventSlot(self);
}

// The native events script objects own, so that a borrowed one is never freed and none twice.
std::unordered_set<InputEvent*>& OwnedEvents()
{
    static std::unordered_set<InputEvent*> s_Owned;
    return s_Owned;
}

void Own(managed::Object* self, InputEvent* event)
{
    OwnedEvents().insert(event);
    EventSlot(self) = event;
}

void Event_Cleanup(managed::Object* self)
{
    if (self == nullptr || EventSlot(self) == nullptr)
        return;
    InputEvent* event = EventSlot(self);
    EventSlot(self) = nullptr;
    if (OwnedEvents().erase(event) != 0)
        DeleteObject(event, kMemDefault);
}

void Event_Init(managed::Object* self)
{
    if (self == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    Event_Cleanup(self);
    Own(self, NewObject<InputEvent>(kMemDefault));
}

void Event_InitCopy(managed::Object* self, managed::Object* source)
{
    if (self == nullptr || source == nullptr || EventSlot(source) == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    InputEvent* copy = NewObject<InputEvent>(kMemDefault, *EventSlot(source));
    Event_Cleanup(self);
    Own(self, copy);
}

void Event_InitPtr(managed::Object* self, void* event)
{
    if (self == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    Event_Cleanup(self);
    EventSlot(self) = static_cast<InputEvent*>(event);
}

int32_t Event_GetRawType(managed::Object* self) { return GetEvent(self).GetType(); }
int32_t Event_GetType(managed::Object* self) { return GetGUIState().GetEventType(GetEvent(self)); }
void Event_SetType(managed::Object* self, int32_t type) { GetEvent(self).SetType(type); }

int32_t Event_GetTypeForControl(managed::Object* self, int32_t controlID)
{
    return GetGUIState().GetEventTypeForControl(GetEvent(self), controlID);
}

void Event_SetMousePosition(managed::Object* self, Vector2f* value) { GetEvent(self).mousePosition = *value; }
void Event_GetMousePosition(managed::Object* self, Vector2f* value) { *value = GetEvent(self).mousePosition; }
void Event_SetMouseDelta(managed::Object* self, Vector2f* value) { GetEvent(self).delta = *value; }
void Event_GetMouseDelta(managed::Object* self, Vector2f* value) { *value = GetEvent(self).delta; }
int32_t Event_GetButton(managed::Object* self) { return GetEvent(self).button; }
void Event_SetButton(managed::Object* self, int32_t value) { GetEvent(self).button = value; }
int32_t Event_GetModifiers(managed::Object* self) { return GetEvent(self).modifiers; }
void Event_SetModifiers(managed::Object* self, int32_t value) { GetEvent(self).modifiers = value; }
float Event_GetPressure(managed::Object* self) { return GetEvent(self).pressure; }
void Event_SetPressure(managed::Object* self, float value) { GetEvent(self).pressure = value; }
int32_t Event_GetClickCount(managed::Object* self) { return GetEvent(self).clickCount; }
void Event_SetClickCount(managed::Object* self, int32_t value) { GetEvent(self).clickCount = value; }
char16_t Event_GetCharacter(managed::Object* self) { return static_cast<char16_t>(GetEvent(self).character); }
void Event_SetCharacter(managed::Object* self, char16_t value) { GetEvent(self).character = static_cast<uint16_t>(value); }
int32_t Event_GetKeyCode(managed::Object* self) { return GetEvent(self).keyCode; }
void Event_SetKeyCode(managed::Object* self, int32_t value) { GetEvent(self).keyCode = static_cast<uint16_t>(value); }

managed::Ref<managed::String> Event_GetCommandName(managed::Object* self)
{
    const char* name = GetEvent(self).GetCommandName();
    return CreateScriptingString(name != nullptr ? name : "");
}

// The command name cannot be set from script code.
void Event_SetCommandName(managed::Object* self, managed::String*)
{
    GetEvent(self);
}

void Event_Use(managed::Object* self) { GetEvent(self).Use(); }

void Event_SetNativeEvent(void* event)
{
    GetGUIState().currentEvent = static_cast<InputEvent*>(event);
}

bool Event_PopEvent(managed::Object* event)
{
    InputEvent& target = GetEvent(event);
    return GetGUIEventQueue().PopEvent(target);
}

int32_t Event_GetEventCount() { return GetGUIEventQueue().GetEventCount(); }
}  // namespace eventcalls_detail

using namespace eventcalls_detail;

void RegisterEventCalls()
{
    RegisterInternalCall("ZelvoEngine.Event::Init", &Event_Init);
    RegisterInternalCall("ZelvoEngine.Event::Cleanup", &Event_Cleanup);
    RegisterInternalCall("ZelvoEngine.Event::InitCopy", &Event_InitCopy);
    RegisterInternalCall("ZelvoEngine.Event::InitPtr", &Event_InitPtr);
    RegisterInternalCall("ZelvoEngine.Event::get_rawType", &Event_GetRawType);
    RegisterInternalCall("ZelvoEngine.Event::get_type", &Event_GetType);
    RegisterInternalCall("ZelvoEngine.Event::set_type", &Event_SetType);
    RegisterInternalCall("ZelvoEngine.Event::GetTypeForControl", &Event_GetTypeForControl);
    RegisterInternalCall("ZelvoEngine.Event::INTERNAL_CALL_Internal_SetMousePosition", &Event_SetMousePosition);
    RegisterInternalCall("ZelvoEngine.Event::Internal_GetMousePosition", &Event_GetMousePosition);
    RegisterInternalCall("ZelvoEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta", &Event_SetMouseDelta);
    RegisterInternalCall("ZelvoEngine.Event::Internal_GetMouseDelta", &Event_GetMouseDelta);
    RegisterInternalCall("ZelvoEngine.Event::get_button", &Event_GetButton);
    RegisterInternalCall("ZelvoEngine.Event::set_button", &Event_SetButton);
    RegisterInternalCall("ZelvoEngine.Event::get_modifiers", &Event_GetModifiers);
    RegisterInternalCall("ZelvoEngine.Event::set_modifiers", &Event_SetModifiers);
    RegisterInternalCall("ZelvoEngine.Event::get_pressure", &Event_GetPressure);
    RegisterInternalCall("ZelvoEngine.Event::set_pressure", &Event_SetPressure);
    RegisterInternalCall("ZelvoEngine.Event::get_clickCount", &Event_GetClickCount);
    RegisterInternalCall("ZelvoEngine.Event::set_clickCount", &Event_SetClickCount);
    RegisterInternalCall("ZelvoEngine.Event::get_character", &Event_GetCharacter);
    RegisterInternalCall("ZelvoEngine.Event::set_character", &Event_SetCharacter);
    RegisterInternalCall("ZelvoEngine.Event::get_commandName", &Event_GetCommandName);
    RegisterInternalCall("ZelvoEngine.Event::set_commandName", &Event_SetCommandName);
    RegisterInternalCall("ZelvoEngine.Event::get_keyCode", &Event_GetKeyCode);
    RegisterInternalCall("ZelvoEngine.Event::set_keyCode", &Event_SetKeyCode);
    RegisterInternalCall("ZelvoEngine.Event::Internal_SetNativeEvent", &Event_SetNativeEvent);
    RegisterInternalCall("ZelvoEngine.Event::Use", &Event_Use);
    RegisterInternalCall("ZelvoEngine.Event::PopEvent", &Event_PopEvent);
    RegisterInternalCall("ZelvoEngine.Event::GetEventCount", &Event_GetEventCount);
}
