#pragma once
// An animation event: a point on a clip's time line that calls a method of the
// script components of the animated game object.

#include <cstdint>
#include <string>

#include "Runtime/Objects/PPtr.h"

class AnimationState;
class Component;

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    // Stored and copied; firing does not read it.
    int messageOptions = 0;
    // The state that fires the event, set during the call only.
    AnimationState* stateSender = nullptr;
};

// Calls the event's method on every script component of the component's game
// object, in component order. False when the game object is missing or inactive.
bool FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component& target);

// The layout of the script-level AnimationEvent: the record's address, then 1
// when the object made the record and frees it, 0 when the record is the engine's.
struct ManagedAnimationEventFields
{
    AnimationEvent* event;
    int32_t eventSource;
};
ManagedAnimationEventFields* GetManagedAnimationEventFields(void* managedObject);
