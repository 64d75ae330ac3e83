#include "ScriptApi/Animation/AnimationEvent.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"

namespace {
using ZelvoEngine::AnimationEvent;
using StringGetter = InternalCall<managed::Ref<managed::String>(managed::Object*)>;
using StringSetter = InternalCall<void(managed::Object*, managed::String*)>;

const InternalCall<void(managed::Object*)> s_EventCreate("ZelvoEngine.AnimationEvent::Create()");
const InternalCall<void(managed::Object*)> s_EventDestroy("ZelvoEngine.AnimationEvent::Destroy()");
const StringGetter s_EventGetData("ZelvoEngine.AnimationEvent::get_data()");
const StringSetter s_EventSetData("ZelvoEngine.AnimationEvent::set_data(System.String)");
const StringGetter s_EventGetStringParameter("ZelvoEngine.AnimationEvent::get_stringParameter()");
const StringSetter s_EventSetStringParameter("ZelvoEngine.AnimationEvent::set_stringParameter(System.String)");
const InternalCall<float(managed::Object*)> s_EventGetFloat("ZelvoEngine.AnimationEvent::get_floatParameter()");
const InternalCall<void(managed::Object*, float)> s_EventSetFloat(
    "ZelvoEngine.AnimationEvent::set_floatParameter(System.Single)");
const InternalCall<int32_t(managed::Object*)> s_EventGetInt("ZelvoEngine.AnimationEvent::get_intParameter()");
const InternalCall<void(managed::Object*, int32_t)> s_EventSetInt("ZelvoEngine.AnimationEvent::set_intParameter(System.Int32)");
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_EventGetObject(
    "ZelvoEngine.AnimationEvent::get_objectReferenceParameter()");
const InternalCall<void(managed::Object*, managed::Object*)> s_EventSetObject(
    "ZelvoEngine.AnimationEvent::set_objectReferenceParameter(ZelvoEngine.Object)");
const StringGetter s_EventGetFunctionName("ZelvoEngine.AnimationEvent::get_functionName()");
const StringSetter s_EventSetFunctionName("ZelvoEngine.AnimationEvent::set_functionName(System.String)");
const InternalCall<float(managed::Object*)> s_EventGetTime("ZelvoEngine.AnimationEvent::get_time()");
const InternalCall<void(managed::Object*, float)> s_EventSetTime("ZelvoEngine.AnimationEvent::set_time(System.Single)");
const InternalCall<int32_t(managed::Object*)> s_EventGetMessageOptions("ZelvoEngine.AnimationEvent::get_messageOptions()");
const InternalCall<void(managed::Object*, int32_t)> s_EventSetMessageOptions(
    "ZelvoEngine.AnimationEvent::set_messageOptions(ZelvoEngine.SendMessageOptions)");
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_EventGetAnimationState(
    "ZelvoEngine.AnimationEvent::get_animationState()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::AnimationEvent, ZelvoEngine::kEngineImage, "ZelvoEngine", "AnimationEvent")
{
    builder.Sealed();
    MANAGED_FIELD(eventPtr).Private();
    MANAGED_FIELD(eventSource).Private();
    MANAGED_METHOD(get_data);
    MANAGED_METHOD(set_data);
    MANAGED_METHOD(get_stringParameter);
    MANAGED_METHOD(set_stringParameter);
    MANAGED_METHOD(get_floatParameter);
    MANAGED_METHOD(set_floatParameter);
    MANAGED_METHOD(get_intParameter);
    MANAGED_METHOD(set_intParameter);
    MANAGED_METHOD(get_objectReferenceParameter);
    MANAGED_METHOD(set_objectReferenceParameter);
    MANAGED_METHOD(get_functionName);
    MANAGED_METHOD(set_functionName);
    MANAGED_METHOD(get_time);
    MANAGED_METHOD(set_time);
    MANAGED_METHOD(get_messageOptions);
    MANAGED_METHOD(set_messageOptions);
    MANAGED_METHOD(get_animationState);
    MANAGED_METHOD(Create).Private();
    MANAGED_METHOD(Destroy).Private();
}

namespace ZelvoEngine {
void AnimationEvent::Construct()
{
    eventSource = 1;
    Create();
}

void AnimationEvent::Create() { s_EventCreate(this); }
void AnimationEvent::Destroy() { s_EventDestroy(this); }

void AnimationEvent::Finalize()
{
    if (eventSource != 0)
        detail::ReleaseInFinalizer([this] { Destroy(); });
    managed::Object::Finalize();
}

managed::Ref<managed::String> AnimationEvent::get_data() { return s_EventGetData(this); }
void AnimationEvent::set_data(managed::Ref<managed::String> value) { s_EventSetData(this, value.Get()); }
managed::Ref<managed::String> AnimationEvent::get_stringParameter() { return s_EventGetStringParameter(this); }
void AnimationEvent::set_stringParameter(managed::Ref<managed::String> value) { s_EventSetStringParameter(this, value.Get()); }
float AnimationEvent::get_floatParameter() { return s_EventGetFloat(this); }
void AnimationEvent::set_floatParameter(float value) { s_EventSetFloat(this, value); }
int32_t AnimationEvent::get_intParameter() { return s_EventGetInt(this); }
void AnimationEvent::set_intParameter(int32_t value) { s_EventSetInt(this, value); }
managed::Ref<ZelvoEngine::Object> AnimationEvent::get_objectReferenceParameter()
{
    return managed::Cast<ZelvoEngine::Object>(s_EventGetObject(this));
}
void AnimationEvent::set_objectReferenceParameter(ZelvoEngine::Object* value) { s_EventSetObject(this, value); }
managed::Ref<managed::String> AnimationEvent::get_functionName() { return s_EventGetFunctionName(this); }
void AnimationEvent::set_functionName(managed::Ref<managed::String> value) { s_EventSetFunctionName(this, value.Get()); }
float AnimationEvent::get_time() { return s_EventGetTime(this); }
void AnimationEvent::set_time(float value) { s_EventSetTime(this, value); }
SendMessageOptions AnimationEvent::get_messageOptions()
{
    return static_cast<SendMessageOptions>(s_EventGetMessageOptions(this));
}
void AnimationEvent::set_messageOptions(SendMessageOptions value)
{
    s_EventSetMessageOptions(this, static_cast<int32_t>(value));
}
managed::Ref<AnimationState> AnimationEvent::get_animationState()
{
    return managed::Cast<AnimationState>(s_EventGetAnimationState(this));
}
}  // namespace ZelvoEngine
