// AnimationCurve: the native curve a script curve owns (its pointer right after the object
// header), its keys and wrap modes. Every call but Cleanup needs the curve ("GetRef"); key indices
// outside [0, count) raise index errors named after the operation.
#include <cstdint>

#include "Runtime/Animation/AnimationInternalCalls.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace animationcurvecalls_detail
{
// Returns a reference to the slot itself, so callers can both read and replace the pointer. It
// does no null check: self has to be tested first, because the address is worked out from it.
AnimationCurve*& CurveSlot(managed::Object* self)
{
    return *reinterpret_cast<AnimationCurve**>(reinterpret_cast<char*>(self) + sizeof(managed::Object));
}

// The common entry check of the calls below. self is tested before its slot is read, and the code
// relies on the raise not returning, since the next line dereferences the slot. A curve that was
// cleaned up has a null slot and raises too.
AnimationCurve& GetCurve(managed::Object* self)
{
    if (self == nullptr || CurveSlot(self) == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    return *CurveSlot(self);
}

// With 3 keys, indices 0, 1 and 2 pass, while -1 and 3 raise. An empty curve has no valid index.
// The operation name goes in as an argument to "%s", not as the format itself.
void CheckKeyIndex(const AnimationCurve& curve, int32_t index, const char* operation)
{
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", operation);
}

// Reads the script array's elements directly as native Keyframe values, so the script struct must
// have the same layout and size. The keys may come in any time order, as the curve sorts them.
void SetKeysFromArray(AnimationCurve& curve, managed::ArrayBase* keys)
{
    int count = ScriptingArrayLength(keys);
    // An empty array has no element 0 to point at, so first stays null and the range passed on is
    // empty.
    const auto* first = count > 0 ? static_cast<const Keyframe*>(ScriptingArrayElementPtr(keys, 0, sizeof(Keyframe))) : nullptr;
    curve.SetKeysSortingThem(first, first + count);
}

// The one call here that accepts a null self and does nothing with it. The slot is taken by
// reference so that clearing it changes the script object and not a local copy.
void AnimationCurve_Cleanup(managed::Object* self)
{
    if (self == nullptr)
        return;
    AnimationCurve*& slot = CurveSlot(self);
    DeleteObject(slot, kMemAnimation);
    slot = nullptr;  // freed once: a later Cleanup (the finalizer after Dispose) finds nothing
}

// Gives the script object a new curve. A curve from an earlier Init is freed first, so calling
// Init twice does not leak it.
void AnimationCurve_Init(managed::Object* self, managed::ArrayBase* keys)
{
    // Checked here because Cleanup returns quietly on null, after which the slot would be computed
    // from a null object.
    if (self == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    AnimationCurve_Cleanup(self);
    AnimationCurve* curve = NewObject<AnimationCurve>(kMemAnimation);
    // Stored before the keys are set, so the script object already owns the curve and Cleanup can
    // free it if setting the keys does not finish.
    CurveSlot(self) = curve;
    // A null array is allowed and leaves the curve as it was constructed.
    if (keys != nullptr)
        SetKeysFromArray(*curve, keys);
}

float AnimationCurve_Evaluate(managed::Object* self, float time)
{
    return GetCurve(self).Evaluate(time);
}

// Takes a bare time and value and goes through AddSmoothedKey, whereas
// AnimationCurve_AddKeyInternal adds a complete Keyframe as given.
int32_t AnimationCurve_AddKey(managed::Object* self, float time, float value)
{
    return GetCurve(self).AddSmoothedKey(time, value);
}

int32_t AnimationCurve_AddKeyInternal(managed::Object* self, Keyframe* key)
{
    return GetCurve(self).AddKey(*key);
}

// Hands back the index that the curve reports for the moved key; callers should use it rather than
// the one they passed in.
int32_t AnimationCurve_MoveKey(managed::Object* self, int32_t index, Keyframe* key)
{
    AnimationCurve& curve = GetCurve(self);
    CheckKeyIndex(curve, index, "MoveKey");
    return curve.MoveKey(index, *key);
}

void AnimationCurve_RemoveKey(managed::Object* self, int32_t index)
{
    AnimationCurve& curve = GetCurve(self);
    CheckKeyIndex(curve, index, "RemoveKey");
    // The range is half open: for index 2 it is [2, 3), which removes exactly one key.
    curve.RemoveKeys(index, index + 1);
}

int32_t AnimationCurve_GetLength(managed::Object* self)
{
    return GetCurve(self).GetKeyCount();
}

// Replaces the keys of the existing curve. Unlike Init it creates no curve, so one must already be
// there.
void AnimationCurve_SetKeys(managed::Object* self, managed::ArrayBase* keys)
{
    SetKeysFromArray(GetCurve(self), keys);
}

Keyframe AnimationCurve_GetKey(managed::Object* self, int32_t index)
{
    AnimationCurve& curve = GetCurve(self);
    CheckKeyIndex(curve, index, "GetKey");
    return curve.GetKey(index);
}

// Copies the keys into a new script array, so later changes to the array do not reach the curve
// until SetKeys is called.
managed::Ref<managed::ArrayBase> AnimationCurve_GetKeys(managed::Object* self)
{
    AnimationCurve& curve = GetCurve(self);
    managed::Class* keyClass = GetCommonScriptingClasses().keyframe;
    // Tested before the array is created, since its element type comes from this class.
    if (keyClass == nullptr)
        RaiseNullReferenceExceptionFormat("The script class Keyframe is not loaded");
    int count = curve.GetKeyCount();
    // The Ref holds the array while it is filled. Elements are sized with the native Keyframe, the
    // same layout assumption that SetKeysFromArray makes.
    managed::Ref<managed::ArrayBase> keys = CreateScriptingArray(keyClass, sizeof(Keyframe), count);
    for (int i = 0; i < count; ++i)
        *static_cast<Keyframe*>(ScriptingArrayElementPtr(keys.Get(), i, sizeof(Keyframe))) = curve.GetKey(i);
    return keys;
}

void AnimationCurve_SmoothTangents(managed::Object* self, int32_t index, float weight)
{
    AnimationCurve& curve = GetCurve(self);
    CheckKeyIndex(curve, index, "SmoothTangents");
    curve.SmoothTangents(index, weight);
}

int32_t AnimationCurve_GetPreWrapMode(managed::Object* self)
{
    return GetCurve(self).GetPreInfinity();
}

// The mode is passed to the curve as a plain integer; no range check is made here.
void AnimationCurve_SetPreWrapMode(managed::Object* self, int32_t mode)
{
    GetCurve(self).SetPreInfinity(mode);
}

int32_t AnimationCurve_GetPostWrapMode(managed::Object* self)
{
    return GetCurve(self).GetPostInfinity();
}

void AnimationCurve_SetPostWrapMode(managed::Object* self, int32_t mode)
{
    GetCurve(self).SetPostInfinity(mode);
}
}  // namespace animationcurvecalls_detail

using namespace animationcurvecalls_detail;

// Binds each script method to its native function by full name. The names must match the script
// declarations exactly and the signatures must agree, as the runtime finds the functions by these
// strings. The two INTERNAL_CALL_ entries are those that receive a Keyframe by pointer.
void RegisterAnimationCurveCalls()
{
    RegisterInternalCall("ZelvoEngine.AnimationCurve::Init", &AnimationCurve_Init);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::Cleanup", &AnimationCurve_Cleanup);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::Evaluate", &AnimationCurve_Evaluate);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::AddKey", &AnimationCurve_AddKey);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal", &AnimationCurve_AddKeyInternal);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::INTERNAL_CALL_MoveKey", &AnimationCurve_MoveKey);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::RemoveKey", &AnimationCurve_RemoveKey);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::get_length", &AnimationCurve_GetLength);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::SetKeys", &AnimationCurve_SetKeys);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::GetKey_Internal", &AnimationCurve_GetKey);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::GetKeys", &AnimationCurve_GetKeys);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::SmoothTangents", &AnimationCurve_SmoothTangents);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::get_preWrapMode", &AnimationCurve_GetPreWrapMode);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::set_preWrapMode", &AnimationCurve_SetPreWrapMode);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::get_postWrapMode", &AnimationCurve_GetPostWrapMode);
    RegisterInternalCall("ZelvoEngine.AnimationCurve::set_postWrapMode", &AnimationCurve_SetPostWrapMode);
}
