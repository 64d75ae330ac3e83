#pragma once
// ZelvoEngine.AnimationEvent: a timed call of a clip into script code. An event made by script code
// owns its engine record and frees it when finalised; the event the engine hands to an event
// method is a view of the clip's record for the call alone, and fails with "Animation Event is out
// of scope" once the method has returned.
#include <cstdint>

#include "Platform/Managed/String.h"
#include "ScriptApi/Core/SendMessageOptions.h"

namespace ZelvoEngine {

class AnimationState;
class Object;

class AnimationEvent final : public managed::Object {
    MANAGED_CLASS(AnimationEvent, managed::Object)
public:
    AnimationEvent() = default;  // the engine's view: no record of its own
    void Construct();            // script code's event: a new record with the defaults

    managed::Ref<managed::String> get_data();
    void set_data(managed::Ref<managed::String> value);
    managed::Ref<managed::String> get_stringParameter();
    void set_stringParameter(managed::Ref<managed::String> value);
    float get_floatParameter();
    void set_floatParameter(float value);
    int32_t get_intParameter();
    void set_intParameter(int32_t value);
    managed::Ref<ZelvoEngine::Object> get_objectReferenceParameter();
    void set_objectReferenceParameter(ZelvoEngine::Object* value);
    managed::Ref<managed::String> get_functionName();
    void set_functionName(managed::Ref<managed::String> value);
    float get_time();
    void set_time(float value);
    SendMessageOptions get_messageOptions();
    void set_messageOptions(SendMessageOptions value);
    // The firing state during an event call, else null.
    managed::Ref<AnimationState> get_animationState();

    void Create();
    void Destroy();
    void Finalize() override;

    void* eventPtr = nullptr;
    int32_t eventSource = 0;
};

}  // namespace ZelvoEngine
