#pragma once
// ZelvoEngine.AnimationState: a handle to one state of an Animation. A state that its component
// destroyed leaves the handle zero: it equals null and its members fail with a null reference.
#include "ScriptApi/Core/NativeReference.h"

namespace ZelvoEngine {

class AnimationClip;

class AnimationState final : public NativeReference {
    MANAGED_CLASS(AnimationState, NativeReference)
public:
    void set_enabled(bool value);
    // Stored as given; a running fade goes on from it.
    void set_weight(float value);
    float get_time();
    void set_time(float value);
    // The time as a fraction of the length.
    void set_normalizedTime(float value);
    void set_speed(float value);
    float get_length();
    managed::Ref<AnimationClip> get_clip();
};

}  // namespace ZelvoEngine
