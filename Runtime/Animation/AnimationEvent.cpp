/*
 * Delivers an animation event to the script behaviours of a game object. FireAnimationEvent walks
 * the components of the target's active object, and for each behaviour with a script instance the
 * named method is looked up, given at most one argument chosen by its parameter type, and invoked.
 * A method that asks for the event itself gets a temporary script object pointing at the clip's
 * record, valid for that call. The sender is stored in the record while the handler runs, and a
 * returned value may start a coroutine.
 */
#include "Runtime/Animation/AnimationEvent.h"

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Method.h"
#include "Platform/Managed/Type.h"
#include <memory>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"

// Lays the native field struct over the script object, starting at the wrapper's instance ID
// offset. The script class must keep its fields in the same order and sizes.
ManagedAnimationEventFields* GetManagedAnimationEventFields(void* managedObject)
{
    return reinterpret_cast<ManagedAnimationEventFields*>(static_cast<char*>(managedObject) +
                                                          kScriptingWrapperInstanceIDOffset);
}

namespace
{
// Takes two strings in this order: the function name, then the script class name.
constexpr const char* kBadSignature =
    "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
    "parameter can only be: string, float, int, enum, Object and AnimationEvent.";

// A view of the clip's record for one call, detached when the call returns so a
// script that keeps it cannot reach the record afterwards.
class TemporaryManagedEvent
{
public:
    explicit TemporaryManagedEvent(AnimationEvent& event)
    {
        managed::Class* klass = GetCommonScriptingClasses().animationEvent;
        // Without the class no object is made, and Get then returns null.
        if (klass == nullptr)
            return;
        m_Object = ScriptingObjectNew(klass);
        // Stores the address of the event, not a copy, so the event must outlive this view.
        if (!m_Object.IsNull())
            *GetManagedAnimationEventFields(m_Object.Get()) = {&event, 0};
    }
    ~TemporaryManagedEvent()
    {
        if (!m_Object.IsNull())
            GetManagedAnimationEventFields(m_Object.Get())->event = nullptr;
    }
    // Not copyable: a destroyed copy would detach the script object while the other view was still
    // in use.
    TemporaryManagedEvent(const TemporaryManagedEvent&) = delete;
    TemporaryManagedEvent& operator=(const TemporaryManagedEvent&) = delete;
    managed::Object* Get() const { return m_Object.Get(); }

private:
    managed::Ref<managed::Object> m_Object;
};

// Adds the argument the parameter asks for; false when the parameter is of no allowed kind.
bool AddEventArgument(ScriptingInvocation& invocation, const managed::Type* parameter, AnimationEvent& event,
                      std::unique_ptr<TemporaryManagedEvent>& temporary)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // Plain types are settled by their type code. What is left is decided by class below: the
    // event class, engine objects, then enums.
    switch (parameter->code)
    {
        case managed::TypeCode::Single:
            invocation.AddFloat(event.floatParameter);
            return true;
        case managed::TypeCode::Int32:
            invocation.AddInt(event.intParameter);
            return true;
        case managed::TypeCode::String:
            invocation.AddString(event.data.c_str());
            return true;
        default:
            break;
    }
    managed::Class* klass = parameter->klass;
    if (klass == nullptr)
        return false;
    if (common.animationEvent != nullptr && klass == common.animationEvent)
    {
        // Owned by the caller's pointer rather than a local here, because the view has to stay
        // attached until Invoke has returned.
        temporary = std::make_unique<TemporaryManagedEvent>(event);
        invocation.AddObject(temporary->Get());
        return true;
    }
    // Accepts the engine's base object class and everything derived from it, and passes the
    // wrapper of the event's object reference.
    if (common.engineObject != nullptr && (klass == common.engineObject || klass->IsSubclassOf(common.engineObject)))
    {
        invocation.AddObject(InstanceIDToScriptingWrapper(event.objectReferenceParameter.GetInstanceID()));
        return true;
    }
    // Enum parameters take the event's int value.
    if (klass->IsEnum())
    {
        invocation.AddInt(event.intParameter);
        return true;
    }
    return false;
}

// Calls the event's function on one behaviour. A behaviour without such a method is skipped
// silently, but one whose method has an unsuitable signature logs an error and is not called.
void FireIntoBehaviour(AnimationEvent& event, AnimationState* state, MonoBehaviour& behaviour)
{
    ScriptingMethodRef method = behaviour.FindMethodForMessage(event.functionName.c_str());
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    invocation.SetObject(behaviour.GetInstance());
    invocation.SetContextInstanceID(behaviour.GetInstanceID());
    std::unique_ptr<TemporaryManagedEvent> temporary;
    const int parameterCount = method.method->GetParameterCount();
    // The order of tests ensures that AddEventArgument sees parameters[0] when there is exactly
    // one parameter. With none, no argument is added and the call goes ahead.
    if (parameterCount > 1 ||
        (parameterCount == 1 && !AddEventArgument(invocation, method.method->parameters[0], event, temporary)))
    {
        ErrorStringObject(FormatString(kBadSignature, event.functionName.c_str(),
                                       behaviour.GetScriptClassName().c_str()),
                          behaviour.GetInstanceID());
        return;
    }
    // The former setting is saved and put back rather than set to false, so a handler that fires
    // another event does not lift the block of the outer call.
    const bool previous = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    event.stateSender = state;
    managed::Ref<managed::Object> result = invocation.Invoke();
    SetDisableImmediateDestruction(previous);
    // The instance is checked again because the handler may have left the behaviour without one,
    // and a coroutine needs it.
    if (!result.IsNull() && behaviour.GetInstance() != nullptr)
        StartCoroutineFromReturnValue(behaviour, method, result.Get());
    // Cleared after the coroutine start, so the sender is still set while that runs. The record
    // belongs to the clip and must not keep the state beyond the call.
    event.stateSender = nullptr;
}
}  // namespace

// False means the target has no game object or an inactive one, so nothing was tried. True does
// not promise that a handler was found.
bool FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component& target)
{
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return false;
    // A handler may add or remove components: walk by index and re-read the count.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        // The class ID test is what makes the static_cast below valid.
        if (gameObject->GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentPtrAtIndex(i));
        // A behaviour without a script instance has nothing to call and is passed over.
        if (behaviour != nullptr && behaviour->GetInstance() != nullptr)
            FireIntoBehaviour(event, state, *behaviour);
    }
    return true;
}
