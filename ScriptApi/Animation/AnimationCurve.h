#pragma once
// AnimationCurve: a list of keys evaluated by the engine's curves. The script object owns one
// native curve (curvePtr, right after the object header), made by every constructor and freed by
// the finalizer; copies of the pointer at the native boundary do not own it.
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Animation/Keyframe.h"
#include "ScriptApi/Animation/WrapMode.h"

namespace ZelvoEngine {

class AnimationCurve final : public managed::Object {
    MANAGED_CLASS(AnimationCurve, managed::Object)
public:
    using Keys = managed::Ref<managed::Array<Keyframe>>;

    AnimationCurve() = default;  // no native curve: the engine's creation, then a constructor
    void Construct();            // a curve without keys
    // A curve with a copy of the keys, sorted by time.
    static managed::Ref<AnimationCurve> Create(Keys keys);

    // Two keys from (timeStart, valueStart) to (timeEnd, valueEnd): a straight line, or with all
    // four slopes 0. Equal times give slope 0.
    static managed::Ref<AnimationCurve> LinearCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static managed::Ref<AnimationCurve> SmoothStepCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time);
    // A copy of the keys in time order; setting sorts a copy of the array.
    Keys get_keys();
    void set_keys(Keys value);
    // The index of the new key, or -1 when a key has that time; the time-and-value form smooths
    // the slopes of the key and its neighbours.
    int32_t AddKey(float time, float value);
    int32_t AddKey(Keyframe key);
    // The key's new index. A time within 0.00001 of another key keeps the old one.
    int32_t MoveKey(int32_t index, Keyframe key);
    void RemoveKey(int32_t index);
    Keyframe get_Item(int32_t index);
    int32_t get_length();
    // Weight 1 takes the incoming slope, -1 the outgoing one, 0 their mean.
    void SmoothTangents(int32_t index, float weight);
    // Set: Loop and PingPong as such, any other value clamps (read back as ClampForever).
    WrapMode get_preWrapMode();
    void set_preWrapMode(WrapMode value);
    WrapMode get_postWrapMode();
    void set_postWrapMode(WrapMode value);

    // The internal calls that take the key by reference.
    static int32_t INTERNAL_CALL_AddKey_Internal(AnimationCurve* self, Keyframe& key);
    static int32_t INTERNAL_CALL_MoveKey(AnimationCurve* self, int32_t index, Keyframe& key);

    // Frees the native curve (once; nothing without one).
    void Cleanup();
    void Finalize() override;

    void* curvePtr = nullptr;

    // For Create: the curve is made afterwards.
    struct WithoutCurve {};
    explicit AnimationCurve(WithoutCurve) {}

private:
    void Init(Keys keys);
    int32_t AddKey_Internal(Keyframe key);
    Keyframe GetKey_Internal(int32_t index);
    void SetKeys(Keys keys);
    Keys GetKeys();
};

}  // namespace ZelvoEngine
