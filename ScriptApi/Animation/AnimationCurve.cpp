#include "ScriptApi/Animation/AnimationCurve.h"

#include <cstring>

#include "Platform/Managed/Text/Enum.h"
#include "Runtime/Curves/Keyframe.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine {
MANAGED_ENUM(WrapMode, kEngineImage, "ZelvoEngine", "WrapMode")
MANAGED_ENUM_NAMES(WrapMode, {"Default", WrapMode::Default}, {"Once", WrapMode::Once}, {"Loop", WrapMode::Loop},
                   {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever})
}  // namespace ZelvoEngine

namespace {
using ZelvoEngine::AnimationCurve;
using KeysArray = managed::ArrayBase*;
using AddKeyByValues = int32_t (AnimationCurve::*)(float, float);
using AddKeyByKey = int32_t (AnimationCurve::*)(ZelvoEngine::Keyframe);

const InternalCall<void(managed::Object*, KeysArray)> s_Init("ZelvoEngine.AnimationCurve::Init(ZelvoEngine.Keyframe[])");
const InternalCall<void(managed::Object*)> s_Cleanup("ZelvoEngine.AnimationCurve::Cleanup()");
const InternalCall<float(managed::Object*, float)> s_Evaluate("ZelvoEngine.AnimationCurve::Evaluate(System.Single)");
const InternalCall<managed::Ref<managed::ArrayBase>(managed::Object*)> s_GetKeys("ZelvoEngine.AnimationCurve::GetKeys()");
const InternalCall<void(managed::Object*, KeysArray)> s_SetKeys("ZelvoEngine.AnimationCurve::SetKeys(ZelvoEngine.Keyframe[])");
const InternalCall<int32_t(managed::Object*, float, float)> s_AddKey("ZelvoEngine.AnimationCurve::AddKey(System.Single,System.Single)");
const InternalCall<int32_t(managed::Object*, ::Keyframe*)> s_AddKeyInternal(
    "ZelvoEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal(ZelvoEngine.AnimationCurve,ZelvoEngine.Keyframe&)");
const InternalCall<int32_t(managed::Object*, int32_t, ::Keyframe*)> s_MoveKey(
    "ZelvoEngine.AnimationCurve::INTERNAL_CALL_MoveKey(ZelvoEngine.AnimationCurve,System.Int32,ZelvoEngine.Keyframe&)");
const InternalCall<void(managed::Object*, int32_t)> s_RemoveKey("ZelvoEngine.AnimationCurve::RemoveKey(System.Int32)");
const InternalCall<::Keyframe(managed::Object*, int32_t)> s_GetKey("ZelvoEngine.AnimationCurve::GetKey_Internal(System.Int32)");
const InternalCall<int32_t(managed::Object*)> s_GetLength("ZelvoEngine.AnimationCurve::get_length()");
const InternalCall<void(managed::Object*, int32_t, float)> s_SmoothTangents(
    "ZelvoEngine.AnimationCurve::SmoothTangents(System.Int32,System.Single)");
const InternalCall<int32_t(managed::Object*)> s_GetPreWrapMode("ZelvoEngine.AnimationCurve::get_preWrapMode()");
const InternalCall<void(managed::Object*, int32_t)> s_SetPreWrapMode("ZelvoEngine.AnimationCurve::set_preWrapMode(ZelvoEngine.WrapMode)");
const InternalCall<int32_t(managed::Object*)> s_GetPostWrapMode("ZelvoEngine.AnimationCurve::get_postWrapMode()");
const InternalCall<void(managed::Object*, int32_t)> s_SetPostWrapMode("ZelvoEngine.AnimationCurve::set_postWrapMode(ZelvoEngine.WrapMode)");

static_assert(sizeof(::Keyframe) == sizeof(ZelvoEngine::Keyframe), "keys cross as they are");

::Keyframe ToEngine(const ZelvoEngine::Keyframe& key)
{
    ::Keyframe engine;
    std::memcpy(&engine, &key, sizeof(engine));
    return engine;
}

ZelvoEngine::Keyframe FromEngine(const ::Keyframe& key)
{
    ZelvoEngine::Keyframe script;
    std::memcpy(&script, &key, sizeof(script));
    return script;
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Keyframe, ZelvoEngine::kEngineImage, "ZelvoEngine", "Keyframe")
{
    MANAGED_FIELD(time);
    MANAGED_FIELD(value);
    MANAGED_FIELD(inSlope);
    MANAGED_FIELD(outSlope);
    MANAGED_METHOD(get_time);
}

MANAGED_REGISTER(ZelvoEngine::AnimationCurve, ZelvoEngine::kEngineImage, "ZelvoEngine", "AnimationCurve")
{
    builder.Sealed();
    MANAGED_FIELD(curvePtr).Private();
    MANAGED_CONSTRUCTOR(Create);
    MANAGED_METHOD(LinearCurve);
    MANAGED_METHOD(SmoothStepCurve);
    MANAGED_METHOD(Evaluate);
    MANAGED_METHOD(get_keys);
    MANAGED_METHOD(set_keys);
    MANAGED_METHOD_OVERLOAD(AddKey, AddKeyByValues);
    MANAGED_METHOD_OVERLOAD(AddKey, AddKeyByKey);
    MANAGED_METHOD(MoveKey);
    MANAGED_METHOD(RemoveKey);
    MANAGED_METHOD(get_Item);
    MANAGED_METHOD(get_length);
    MANAGED_METHOD(SmoothTangents);
    MANAGED_METHOD(get_preWrapMode);
    MANAGED_METHOD(set_preWrapMode);
    MANAGED_METHOD(get_postWrapMode);
    MANAGED_METHOD(set_postWrapMode);
    MANAGED_METHOD(INTERNAL_CALL_AddKey_Internal);
    MANAGED_METHOD(INTERNAL_CALL_MoveKey);
    MANAGED_METHOD(Cleanup);
    MANAGED_METHOD(Init).Private();
    MANAGED_METHOD(AddKey_Internal).Private();
    MANAGED_METHOD(GetKey_Internal).Private();
    MANAGED_METHOD(SetKeys).Private();
    MANAGED_METHOD(GetKeys).Private();
}

namespace ZelvoEngine {

namespace {
managed::Ref<AnimationCurve> TwoKeyCurve(Keyframe start, Keyframe end)
{
    auto keys = managed::Array<Keyframe>::New(2);
    keys->Data()[0] = start;
    keys->Data()[1] = end;
    return AnimationCurve::Create(keys);
}
}  // namespace

void AnimationCurve::Construct() { Init({}); }

managed::Ref<AnimationCurve> AnimationCurve::Create(Keys keys)
{
    managed::Ref<AnimationCurve> curve = managed::New<AnimationCurve>(WithoutCurve{});
    curve->Init(std::move(keys));
    return curve;
}

managed::Ref<AnimationCurve> AnimationCurve::LinearCurve(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Equal times would give infinite slopes, and a curve that evaluates to NaN.
    float slope = timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return TwoKeyCurve(Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0));
}

managed::Ref<AnimationCurve> AnimationCurve::SmoothStepCurve(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    return TwoKeyCurve(Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0));
}

void AnimationCurve::Init(Keys keys) { s_Init(this, keys.Get()); }
void AnimationCurve::Cleanup() { s_Cleanup(this); }

void AnimationCurve::Finalize()
{
    if (curvePtr != nullptr)
        detail::ReleaseInFinalizer([this] { Cleanup(); });
    managed::Object::Finalize();
}

float AnimationCurve::Evaluate(float time) { return s_Evaluate(this, time); }

AnimationCurve::Keys AnimationCurve::GetKeys() { return managed::Cast<managed::Array<Keyframe>>(s_GetKeys(this)); }
void AnimationCurve::SetKeys(Keys keys) { s_SetKeys(this, keys.Get()); }
AnimationCurve::Keys AnimationCurve::get_keys() { return GetKeys(); }
void AnimationCurve::set_keys(Keys value) { SetKeys(std::move(value)); }

int32_t AnimationCurve::AddKey(float time, float value) { return s_AddKey(this, time, value); }
int32_t AnimationCurve::AddKey(Keyframe key) { return AddKey_Internal(key); }
int32_t AnimationCurve::AddKey_Internal(Keyframe key) { return INTERNAL_CALL_AddKey_Internal(this, key); }

int32_t AnimationCurve::INTERNAL_CALL_AddKey_Internal(AnimationCurve* self, Keyframe& key)
{
    ::Keyframe engineKey = ToEngine(key);
    return s_AddKeyInternal(self, &engineKey);
}

int32_t AnimationCurve::MoveKey(int32_t index, Keyframe key) { return INTERNAL_CALL_MoveKey(this, index, key); }

int32_t AnimationCurve::INTERNAL_CALL_MoveKey(AnimationCurve* self, int32_t index, Keyframe& key)
{
    ::Keyframe engineKey = ToEngine(key);
    return s_MoveKey(self, index, &engineKey);
}

void AnimationCurve::RemoveKey(int32_t index) { s_RemoveKey(this, index); }
Keyframe AnimationCurve::get_Item(int32_t index) { return GetKey_Internal(index); }
Keyframe AnimationCurve::GetKey_Internal(int32_t index) { return FromEngine(s_GetKey(this, index)); }
int32_t AnimationCurve::get_length() { return s_GetLength(this); }
void AnimationCurve::SmoothTangents(int32_t index, float weight) { s_SmoothTangents(this, index, weight); }
WrapMode AnimationCurve::get_preWrapMode() { return static_cast<WrapMode>(s_GetPreWrapMode(this)); }
void AnimationCurve::set_preWrapMode(WrapMode value) { s_SetPreWrapMode(this, static_cast<int32_t>(value)); }
WrapMode AnimationCurve::get_postWrapMode() { return static_cast<WrapMode>(s_GetPostWrapMode(this)); }
void AnimationCurve::set_postWrapMode(WrapMode value) { s_SetPostWrapMode(this, static_cast<int32_t>(value)); }

}  // namespace ZelvoEngine
