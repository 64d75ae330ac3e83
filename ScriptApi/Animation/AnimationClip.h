#pragma once
// ZelvoEngine.AnimationClip: the proxy of a clip asset: its length and the events it fires.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine {

class AnimationEvent;

class AnimationClip : public Object {
    MANAGED_CLASS(AnimationClip, Object)
public:
    // Seconds: the end of the clip's keys and events.
    float get_length();
    // The clip keeps a copy, in time order.
    void AddEvent(AnimationEvent* event);
};

}  // namespace ZelvoEngine
