/*
 * Gives script code its calls into animation events, clips, components and states.
 * RegisterAnimationInternalCalls binds the functions to script-side names; a called function
 * usually receives the managed object and turns it into an engine reference with SelfAnimation,
 * SelfClip, SelfState or SelfEvent, which raise a script exception rather than hand back null.
 * Components and clips are found through their wrapper, while events and states carry the raw
 * address of an engine record. Results travel the other way through the wrapping helpers, where a
 * null state becomes an empty reference.
 */
#include "Runtime/Animation/AnimationInternalCalls.h"

#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
using ObjectRef = managed::Ref<managed::Object>;
using StringRef = managed::Ref<managed::String>;

// Raised by SelfEvent when an event object has no record, for example after Event_Destroy cleared
// it.
constexpr const char* kEventOutOfScope = "Animation Event is out of scope";

// Resolves the component behind a script object. A null result of the wrapper lookup raises a
// script null reference exception, so callers use the reference without a check of their own.
Animation& SelfAnimation(managed::Object* self)
{
    return *RaiseNullReferenceIfNull(static_cast<Animation*>(ScriptingWrapperToObject(self, kAnimationClassID)));
}

// Keeps the same contract as SelfAnimation. Animation_AddClip also uses it for its clip argument,
// so a null clip raises there too.
AnimationClip& SelfClip(managed::Object* self)
{
    return *RaiseNullReferenceIfNull(
        static_cast<AnimationClip*>(ScriptingWrapperToObject(self, kAnimationClipClassID)));
}

// The record a script-level state or event points at (its first field).
void* RecordOf(managed::Object* object)
{
    // A null object gives a null record, so callers cover a missing object and a cleared record
    // with one test.
    if (object == nullptr)
        return nullptr;
    void* record = nullptr;
    // The managed object is opaque here, so the field is copied out as bytes. A whole pointer is
    // read, although the name of the offset speaks of an instance ID.
    std::memcpy(&record, reinterpret_cast<char*>(object) + kScriptingWrapperInstanceIDOffset, sizeof(record));
    return record;
}

AnimationState& SelfState(managed::Object* self)
{
    auto* state = static_cast<AnimationState*>(RecordOf(self));
    // The raising call has to leave by exception, because the pointer is dereferenced right after
    // it.
    if (state == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    return *state;
}

AnimationEvent& SelfEvent(managed::Object* self)
{
    auto* event = static_cast<AnimationEvent*>(RecordOf(self));
    // The message is passed as an argument of "%s" and not as the format itself, so its text is
    // never parsed for format specifiers.
    if (event == nullptr)
        RaiseNullReferenceExceptionFormat("%s", kEventOutOfScope);
    return *event;
}

// Makes an engine-owned std::string of the managed text, so what is stored or looked up afterwards
// does not depend on the managed string staying alive.
std::string ToString(managed::String* text)
{
    return ScriptingStringToCpp(text);
}

// The wrapper's handle is kept in the state itself, so the script object belongs to that one state
// and later calls go through the same handle. A null state gives an empty reference, which script
// sees as null.
ObjectRef WrapState(AnimationState* state)
{
    if (state == nullptr)
        return ObjectRef();
    return ObjectRef(GetOrCreateHandleWrapper(&state->GetWrapperHandle(), GetCommonScriptingClasses().animationState));
}

ObjectRef WrapObject(Object* object) { return ObjectRef(ObjectToScriptingWrapper(object)); }

// Maps a null script reference to ID 0, the value that stands for "no object" in the setters that
// store an ID.
int InstanceIDOf(managed::Object* wrapper) { return wrapper != nullptr ? ScriptingWrapperToInstanceID(wrapper) : 0; }

// ---- AnimationEvent ----
void Event_Create(managed::Object* self)
{
    *GetManagedAnimationEventFields(self) = {new AnimationEvent(), 1};
}

// Deleting a null record does nothing, so an object without one passes through here quietly.
// Afterwards the property calls on the object raise the out-of-scope exception from SelfEvent.
void Event_Destroy(managed::Object* self)
{
    ManagedAnimationEventFields& fields = *GetManagedAnimationEventFields(self);
    // Cleared so that a second call cannot free the record again.
    delete fields.event;
    fields.event = nullptr;
}

StringRef Event_GetData(managed::Object* self) { return CreateScriptingString(SelfEvent(self).data); }
void Event_SetData(managed::Object* self, managed::String* value) { SelfEvent(self).data = ToString(value); }
float Event_GetFloat(managed::Object* self) { return SelfEvent(self).floatParameter; }
void Event_SetFloat(managed::Object* self, float value) { SelfEvent(self).floatParameter = value; }
int32_t Event_GetInt(managed::Object* self) { return SelfEvent(self).intParameter; }
void Event_SetInt(managed::Object* self, int32_t value) { SelfEvent(self).intParameter = value; }
// Goes by the stored instance ID and does not dereference the PPtr: the wrapper lookup takes the
// ID itself and gives null for 0 or a missing object.
ObjectRef Event_GetObject(managed::Object* self)
{
    return ObjectRef(InstanceIDToScriptingWrapper(SelfEvent(self).objectReferenceParameter.GetInstanceID()));
}
// Only the ID is stored, never the managed reference, so the event holds no pointer into script
// memory. Null is stored as 0.
void Event_SetObject(managed::Object* self, managed::Object* value)
{
    SelfEvent(self).objectReferenceParameter = PPtr<Object>(InstanceIDOf(value));
}
StringRef Event_GetFunctionName(managed::Object* self) { return CreateScriptingString(SelfEvent(self).functionName); }
void Event_SetFunctionName(managed::Object* self, managed::String* value)
{
    SelfEvent(self).functionName = ToString(value);
}
float Event_GetTime(managed::Object* self) { return SelfEvent(self).time; }
void Event_SetTime(managed::Object* self, float value) { SelfEvent(self).time = value; }
int32_t Event_GetMessageOptions(managed::Object* self) { return SelfEvent(self).messageOptions; }
void Event_SetMessageOptions(managed::Object* self, int32_t value) { SelfEvent(self).messageOptions = value; }
// Gives null except while the event is being fired, since the sending state is set for the
// duration of that call only.
ObjectRef Event_GetAnimationState(managed::Object* self) { return WrapState(SelfEvent(self).stateSender); }

// ---- AnimationClip ----
float Clip_GetLength(managed::Object* self) { return SelfClip(self).GetLength(); }
// The event is checked before the clip, so when both are missing the exception is the one for the
// null event argument.
void Clip_AddEvent(managed::Object* self, managed::Object* event)
{
    auto* record = static_cast<AnimationEvent*>(RecordOf(event));
    if (record == nullptr)
        RaiseNullReferenceForNullValue();
    SelfClip(self).AddEvent(*record);
}

// ---- Animation ----
ObjectRef Animation_GetClip(managed::Object* self) { return WrapObject(SelfAnimation(self).GetDefaultClip()); }
// The clip is handed over by ID; setting null passes 0.
void Animation_SetClip(managed::Object* self, managed::Object* clip)
{
    SelfAnimation(self).SetDefaultClipID(InstanceIDOf(clip));
}
void Animation_SetPlayAutomatically(managed::Object* self, bool value) { SelfAnimation(self).SetPlayAutomatically(value); }
// The mode arrives as a plain integer and is passed on without a range check, as are the play
// modes below.
void Animation_SetWrapMode(managed::Object* self, int32_t mode) { SelfAnimation(self).SetWrapMode(mode); }
void Animation_Stop(managed::Object* self) { SelfAnimation(self).Stop(); }
void Animation_Rewind(managed::Object* self) { SelfAnimation(self).Rewind(); }
void Animation_Sample(managed::Object* self) { SelfAnimation(self).Sample(); }
bool Animation_GetIsPlaying(managed::Object* self) { return SelfAnimation(self).IsPlaying(); }
bool Animation_IsPlaying(managed::Object* self, managed::String* name)
{
    return SelfAnimation(self).IsPlaying(ToString(name));
}
bool Animation_Play(managed::Object* self, managed::String* name, int32_t mode)
{
    return SelfAnimation(self).Play(ToString(name), mode);
}
void Animation_CrossFade(managed::Object* self, managed::String* name, float fadeLength, int32_t mode)
{
    SelfAnimation(self).CrossFade(ToString(name), fadeLength, mode);
}
// The component is resolved in a statement of its own, so a missing component is reported before a
// missing clip.
void Animation_AddClip(managed::Object* self, managed::Object* clip, managed::String* name, int32_t firstFrame,
                       int32_t lastFrame, bool addLoopFrame)
{
    Animation& animation = SelfAnimation(self);
    animation.AddClip(SelfClip(clip), ToString(name), firstFrame, lastFrame, addLoopFrame);
}
bool Animation_PlayDefaultAnimation(managed::Object* self, int32_t mode)
{
    return SelfAnimation(self).PlayDefaultAnimation(mode);
}
ObjectRef Animation_GetState(managed::Object* self, managed::String* name)
{
    return WrapState(SelfAnimation(self).GetState(ToString(name)));
}
ObjectRef Animation_GetStateAtIndex(managed::Object* self, int32_t index)
{
    Animation& animation = SelfAnimation(self);
    // The range is checked here so that script gets an exception and not an invalid access. With
    // three states, 0 to 2 pass, while -1 and 3 raise.
    if (index < 0 || index >= animation.GetStateCount())
        RaiseZelvoException("Animation State out of bounds!");
    return WrapState(animation.GetStateAtIndex(index));
}
int32_t Animation_GetStateCount(managed::Object* self) { return SelfAnimation(self).GetStateCount(); }

// ---- AnimationState ----
void State_SetEnabled(managed::Object* self, bool value) { SelfState(self).SetEnabled(value); }
void State_SetWeight(managed::Object* self, float value) { SelfState(self).SetWeight(value); }
float State_GetTime(managed::Object* self) { return static_cast<float>(SelfState(self).GetTime()); }
void State_SetTime(managed::Object* self, float value) { SelfState(self).SetTime(value); }
// Normalized time counts in clip ends: with a clip end of 2 seconds, 0.5 sets the time to 1 and
// 1.5 sets it to 3. The value is not clamped or wrapped here.
void State_SetNormalizedTime(managed::Object* self, float value)
{
    AnimationState& state = SelfState(self);
    state.SetTime(value * state.GetClipEnd());
}
void State_SetSpeed(managed::Object* self, float value) { SelfState(self).SetSpeed(value); }
float State_GetLength(managed::Object* self) { return SelfState(self).GetLength(); }
ObjectRef State_GetClip(managed::Object* self) { return WrapObject(SelfState(self).GetClip()); }

// An animator's clip record names its clip by instance ID: loaded when not in memory, null for 0
// or a missing object.
ObjectRef AnimationInfo_ClipInstanceToScriptingObject(int32_t instanceID)
{
    return ObjectRef(InstanceIDToScriptingWrapper(instanceID));
}
}  // namespace

// The names have to match the script-side declarations exactly, and each function's parameters
// have to match the declared method, because the binding is made by string and function pointer. A
// new call needs both its function above and its line here.
void RegisterAnimationInternalCalls()
{
    RegisterAnimationCurveCalls();
    RegisterInternalCall("ZelvoEngine.AnimationEvent::Create", &Event_Create);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::Destroy", &Event_Destroy);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_data", &Event_GetData);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::set_data", &Event_SetData);
    // The property pair stringParameter is a second name for data: both pairs use the same
    // functions and the same field, so a write through one is read back through the other.
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_stringParameter", &Event_GetData);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::set_stringParameter", &Event_SetData);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_floatParameter", &Event_GetFloat);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::set_floatParameter", &Event_SetFloat);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_intParameter", &Event_GetInt);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::set_intParameter", &Event_SetInt);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_objectReferenceParameter", &Event_GetObject);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::set_objectReferenceParameter", &Event_SetObject);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_functionName", &Event_GetFunctionName);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::set_functionName", &Event_SetFunctionName);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_time", &Event_GetTime);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::set_time", &Event_SetTime);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_messageOptions", &Event_GetMessageOptions);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::set_messageOptions", &Event_SetMessageOptions);
    RegisterInternalCall("ZelvoEngine.AnimationEvent::get_animationState", &Event_GetAnimationState);

    RegisterInternalCall("ZelvoEngine.AnimationClip::get_length", &Clip_GetLength);
    // This call takes a bare instance ID and no managed object, so unlike its neighbours it has no
    // self to resolve.
    RegisterInternalCall("ZelvoEngine.AnimationInfo::ClipInstanceToScriptingObject",
                         &AnimationInfo_ClipInstanceToScriptingObject);
    RegisterInternalCall("ZelvoEngine.AnimationClip::AddEvent", &Clip_AddEvent);

    RegisterInternalCall("ZelvoEngine.Animation::get_clip", &Animation_GetClip);
    RegisterInternalCall("ZelvoEngine.Animation::set_clip", &Animation_SetClip);
    RegisterInternalCall("ZelvoEngine.Animation::set_playAutomatically", &Animation_SetPlayAutomatically);
    RegisterInternalCall("ZelvoEngine.Animation::set_wrapMode", &Animation_SetWrapMode);
    RegisterInternalCall("ZelvoEngine.Animation::INTERNAL_CALL_Stop", &Animation_Stop);
    RegisterInternalCall("ZelvoEngine.Animation::INTERNAL_CALL_Rewind", &Animation_Rewind);
    RegisterInternalCall("ZelvoEngine.Animation::INTERNAL_CALL_Sample", &Animation_Sample);
    RegisterInternalCall("ZelvoEngine.Animation::get_isPlaying", &Animation_GetIsPlaying);
    RegisterInternalCall("ZelvoEngine.Animation::IsPlaying", &Animation_IsPlaying);
    RegisterInternalCall("ZelvoEngine.Animation::Play", &Animation_Play);
    RegisterInternalCall("ZelvoEngine.Animation::CrossFade", &Animation_CrossFade);
    RegisterInternalCall("ZelvoEngine.Animation::AddClip", &Animation_AddClip);
    RegisterInternalCall("ZelvoEngine.Animation::PlayDefaultAnimation", &Animation_PlayDefaultAnimation);
    RegisterInternalCall("ZelvoEngine.Animation::GetState", &Animation_GetState);
    RegisterInternalCall("ZelvoEngine.Animation::GetStateAtIndex", &Animation_GetStateAtIndex);
    RegisterInternalCall("ZelvoEngine.Animation::GetStateCount", &Animation_GetStateCount);

    RegisterInternalCall("ZelvoEngine.AnimationState::set_enabled", &State_SetEnabled);
    RegisterInternalCall("ZelvoEngine.AnimationState::set_weight", &State_SetWeight);
    RegisterInternalCall("ZelvoEngine.AnimationState::get_time", &State_GetTime);
    RegisterInternalCall("ZelvoEngine.AnimationState::set_time", &State_SetTime);
    RegisterInternalCall("ZelvoEngine.AnimationState::set_normalizedTime", &State_SetNormalizedTime);
    RegisterInternalCall("ZelvoEngine.AnimationState::set_speed", &State_SetSpeed);
    RegisterInternalCall("ZelvoEngine.AnimationState::get_length", &State_GetLength);
    RegisterInternalCall("ZelvoEngine.AnimationState::get_clip", &State_GetClip);
}
