// MonoBehaviour: calling script methods, component messages, the GUI pass and the hooks of the
// camera and audio modules.
#include <cmath>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"

namespace monobehaviourcalls_detail
{
// Runs script methods on a behaviour's managed instance for script messages, engine component
// messages, the GUI pass, camera rendering and audio filters. A method comes from the cache's slot
// table or from a lookup by name; the call then goes through an invocation tagged with the
// behaviour's instance ID, and some paths turn a returned object into a coroutine. Script code can
// destroy the behaviour during a call, so functions that still need it afterwards hold the managed
// instance in a local reference and test its wrapper before touching members. Component messages
// use the slots from kFixedScriptMethodCount upwards, offset by the message index.
constexpr int kUsedEventType = 12;

int KindOfClass(managed::Class* klass)
{
    return klass != nullptr ? ScriptingTypeGetKind(ScriptingClassGetType(klass)) : 0;
}

// Depends on the order of the kind constants: whatever lies between Boolean and R8 is passed
// unboxed by AddMatchingArgument, so a kind moved into or out of that range changes how its
// arguments travel.
bool IsPrimitiveKind(int kind)
{
    return kind >= kScriptingTypeBoolean && kind <= kScriptingTypeR8;
}

// A number of the argument's kind as a double; false for kinds the conversion rules do not take.
bool NumberOf(managed::Object* argument, int kind, double& value)
{
    // Points at the raw bytes inside the box, so each case must read them as exactly its own kind;
    // an int32 box read as a double would run past its four bytes.
    const void* raw = managed::Class::Unbox(argument);
    switch (kind)
    {
    case kScriptingTypeI4:
        value = *static_cast<const int32_t*>(raw);
        return true;
    case kScriptingTypeR4:
        value = *static_cast<const float*>(raw);
        return true;
    case kScriptingTypeR8:
        value = *static_cast<const double*>(raw);
        return true;
    default:
        return false;
    }
}

// A box of the parameter's kind converted from another numeric kind, or null when the rules give none.
managed::Ref<managed::Object> ConvertNumber(managed::Object* argument, int argumentKind, int parameterKind)
{
    // A double holds each int32 and float value exactly, so nothing is lost before the final cast
    // to the parameter's kind.
    double value = 0;
    if (!NumberOf(argument, argumentKind, value))
        return {};
    if (parameterKind == kScriptingTypeR8 && (argumentKind == kScriptingTypeR4 || argumentKind == kScriptingTypeI4))
        return managed::Box<double>(value);
    // The cast can round: the int 16777217 arrives in a float parameter as 16777216.
    if (parameterKind == kScriptingTypeR4 && (argumentKind == kScriptingTypeR8 || argumentKind == kScriptingTypeI4))
        return managed::Box<float>(static_cast<float>(value));
    // Fractions are cut toward zero, not rounded: 2.9 becomes 2 and -2.9 becomes -2.
    if (parameterKind == kScriptingTypeI4 && (argumentKind == kScriptingTypeR4 || argumentKind == kScriptingTypeR8))
        return managed::Box<int32_t>(static_cast<int32_t>(std::trunc(value)));
    // Pairs without a rule end here, such as an int given to a Boolean parameter; equal kinds were
    // already passed on by AddMatchingArgument.
    return {};
}

// Adds the argument as the method's one parameter takes it; false when it does not fit.
bool AddMatchingArgument(ScriptingInvocation& invocation, const managed::Type* parameterType,
                         managed::Object* argument, managed::Ref<managed::Object>& converted)
{
    // The parameter's kind picks the rule, then the argument's class must satisfy it. The argument
    // must not be null, because its class is read here; CallMethodWithArgument rules null out
    // first.
    const int parameterKind = ScriptingTypeGetKind(parameterType);
    managed::Class* parameterClass = ScriptingTypeToClass(parameterType);
    managed::Class* argumentClass = ScriptingObjectGetClass(argument);
    const int argumentKind = KindOfClass(argumentClass);
    if (IsPrimitiveKind(parameterKind))
    {
        if (argumentKind == parameterKind)
        {
            invocation.AddStruct(managed::Class::Unbox(argument));
            return true;
        }
        // The new box goes into the caller's reference, which keeps it referenced after this
        // function returns and through the invoke.
        converted = ConvertNumber(argument, argumentKind, parameterKind);
        if (converted.IsNull())
            return false;
        invocation.AddStruct(managed::Class::Unbox(converted.Get()));
        return true;
    }
    switch (parameterKind)
    {
    case kScriptingTypeString:
        if (argumentKind != kScriptingTypeString)
            return false;
        invocation.AddObject(argument);
        return true;
    // Takes whatever object arrives; a boxed number stays boxed.
    case kScriptingTypeObject:
        invocation.AddObject(argument);
        return true;
    case kScriptingTypeValueType:
        // Structs need the identical class, as there is no conversion between value types.
        if (argumentClass != parameterClass)
            return false;
        invocation.AddStruct(managed::Class::Unbox(argument));
        return true;
    case kScriptingTypeClass:
        if (!ScriptingClassIsSubclassOf(argumentClass, parameterClass))
            return false;
        invocation.AddObject(argument);
        return true;
    // A false result leaves the invocation without an argument, so the caller must not invoke it
    // and turns to reflection instead.
    default:
        return false;
    }
}
}  // namespace monobehaviourcalls_detail

using namespace monobehaviourcalls_detail;

// Having nothing to call counts as success, so true does not prove that a script method ran.
// Callers that continue must test the wrapper themselves, since the method may have destroyed the
// behaviour.
bool MonoBehaviour::CallMethodInactive(ScriptingMethodRef method)
{
    managed::Object* instance = GetInstance();
    if (method.IsNull() || instance == nullptr)
        return true;
    return InvokeScriptMethodLogged(method, instance, GetInstanceID());
}

// Tries a plain call for a parameterless method, then a direct call with the matched or converted
// argument, then a call by name through reflection. A script exception is handed over unlogged, or
// dropped when the caller passes no place for it. An empty result can mean a refused call, an
// exception or a method that returned nothing, so the exception has to be looked at separately.
managed::Ref<managed::Object> MonoBehaviour::CallMethodWithArgument(ScriptingMethodRef method,
                                                                    managed::Object* argument,
                                                                    managed::Ref<managed::Exception>* exception)
{
    managed::Ref<managed::Exception> local;
    managed::Ref<managed::Exception>& thrown = exception != nullptr ? *exception : local;
    // Clears what an earlier call left in the caller's reference, so that the early returns below
    // do not report a stale exception.
    thrown = nullptr;
    managed::Object* instance = GetInstance();
    if (method.IsNull() || instance == nullptr)
        return {};

    ScriptingInvocation invocation(method);
    invocation.SetObject(instance);
    invocation.SetContextInstanceID(GetInstanceID());
    invocation.SetLogException(false);
    const int parameterCount = ScriptingMethodGetParameterCount(method.method);
    // A supplied argument is ignored here, so a message sent with a value still reaches a method
    // that takes none.
    if (parameterCount == 0)
        return invocation.InvokeChecked(&thrown);

    const char* name = ScriptingMethodGetName(method.method);
    // Null counts as no argument even for a reference parameter. Past this block there is exactly
    // one parameter and a non-null argument.
    if (argument == nullptr || parameterCount > 1)
    {
        std::string text = FormatString("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
        // Both formats take the name and the count in the same order. For a method with two
        // parameters, a null argument reports "no parameters ... requires 2" and a given one
        // reports "1 parameter ... requires 2".
        text += FormatString(argument == nullptr ? "Calling function %s with no parameters but the function requires %d."
                                                 : "Calling function %s with 1 parameter but the function requires %d.",
                             name, parameterCount);
        ErrorStringObject(text, GetInstanceID());
        return {};
    }

    managed::Ref<managed::Object> converted;
    if (AddMatchingArgument(invocation, ScriptingMethodGetParameterType(method.method, 0), argument, converted))
        return invocation.InvokeChecked(&thrown);

    // No conversion fits: the runtime's reflection finds and calls the method.
    ScriptingInvocation byName(GetCommonScriptingClasses().invokeMember);
    if (byName.GetMethod().IsNull())
        return {};
    byName.SetContextInstanceID(GetInstanceID());
    byName.SetLogException(false);
    // The instance is an ordinary argument here, not the call's target, so it must come first,
    // followed by the method name and the value.
    byName.AddObject(instance);
    byName.AddString(name);
    byName.AddObject(argument);
    return byName.InvokeChecked(&thrown);
}

Coroutine* MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodRef method, managed::Object* argument)
{
    // Held locally because the call may destroy the behaviour, after which no member may be read.
    managed::Ref<managed::Object> instance(GetInstance());
    managed::Ref<managed::Exception> exception;
    managed::Ref<managed::Object> result = CallMethodWithArgument(method, argument, &exception);
    if (!exception.IsNull())
    {
        // The ID is taken from the wrapper, not from this object, which may no longer exist.
        LogScriptingException(exception.Get(), ScriptingWrapperToInstanceID(instance.Get()));
        return nullptr;
    }
    // The liveness test has to precede the use of *this below.
    if (result.IsNull() || !IsWrapperAlive(instance))
        return nullptr;
    return StartCoroutineFromReturnValue(*this, method, result.Get());
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    if (m_ScriptCache == nullptr || GetInstance() == nullptr)
        return false;
    ScriptingMethodRef method = m_ScriptCache->FindMethod(name);
    // A method with parameters is treated as not found. The true returned further down means the
    // method was called, not that it finished without an exception.
    if (method.IsNull() || ScriptingMethodGetParameterCount(method.method) != 0)
        return false;
    CallMethodInactive(method);
    return true;
}

// The parameter count is not checked here; CallMethodWithArgument deals with it when the method is
// called.
ScriptingMethodRef MonoBehaviour::FindMethodForMessage(const char* name) const
{
    if (m_ScriptCache == nullptr || GetInstance() == nullptr)
        return ScriptingMethodRef();
    return m_ScriptCache->FindMethod(name);
}

managed::Ref<managed::Object> MonoBehaviour::GetRequiredComponentTypes(managed::Class* scriptClass)
{
    ScriptingInvocation invocation(GetCommonScriptingClasses().getRequiredComponents);
    if (invocation.GetMethod().IsNull() || scriptClass == nullptr)
        return {};
    invocation.AddObject(ScriptingClassGetSystemType(scriptClass));
    return invocation.Invoke();
}

// ---- Hooks of other subsystems ----

void MonoBehaviour::RenderObjectCallback()
{
    managed::Ref<managed::Object> instance(GetInstance());
    if (instance.IsNull())
        return;
    // Rendering can reach a behaviour before its first update, so Start is requested first. It may
    // destroy the behaviour or deactivate its game object, hence both tests come after it.
    Start();
    GameObject* gameObject = IsWrapperAlive(instance) ? GetGameObjectPtr() : nullptr;
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        CallMethodInactive(GetMethod(kScriptOnRenderObject));
}

void MonoBehaviour::RenderImageFilter(Object* source, Object* destination)
{
    managed::Ref<managed::Object> instance(GetInstance());
    if (instance.IsNull())
        return;
    Start();
    // The wrapper test stands first because HasMethod reads the behaviour's method table.
    if (!IsWrapperAlive(instance) || !HasMethod(kScriptOnRenderImage))
        return;
    ScriptingInvocation invocation(GetMethod(kScriptOnRenderImage));
    invocation.SetObject(instance.Get());
    invocation.SetContextInstanceID(GetInstanceID());
    invocation.AddObject(ObjectToScriptingWrapper(source));
    invocation.AddObject(ObjectToScriptingWrapper(destination));
    invocation.Invoke();
}

bool MonoBehaviour::PrepareUnloadScriptObject()
{
    managed::Ref<managed::Object> instance(GetInstance());
    // Other behaviours, and script objects whose script no longer resolves, get no disable calls;
    // for them just the state of the wrapper is reported.
    if (IsScriptObject() && ResolveScript() != nullptr)
    {
        if (HasMethod(kScriptOnDisable))
            CallMethodInactive(GetMethod(kScriptOnDisable));
        // The first call may have destroyed the object, so the wrapper is tested again before the
        // method table is read.
        if (IsWrapperAlive(instance) && HasMethod(kScriptOnDisableInternal))
            CallMethodInactive(GetMethod(kScriptOnDisableInternal));
    }
    return IsWrapperAlive(instance);
}

void* MonoBehaviour::GetAudioFilterDSP()
{
    const BehaviourAudioHooks& audio = GetBehaviourAudioHooks();
    if (audio.getFilterDSP == nullptr)
        return nullptr;
    GameObject* gameObject = GetGameObjectPtr();
    // The filter is made on the first request that finds the method and an active game object.
    // Once made it is kept, and later requests return its DSP even while the game object is
    // inactive.
    if (m_AudioFilter == nullptr && HasMethod(kScriptOnAudioFilterRead) && audio.createFilter != nullptr &&
        gameObject != nullptr && gameObject->IsActiveInHierarchy())
        m_AudioFilter = audio.createFilter(*this);
    return m_AudioFilter != nullptr ? audio.getFilterDSP(m_AudioFilter) : nullptr;
}

// ---- GUI ----

bool MonoBehaviour::DoGUI(int layoutMode, int skinMode)
{
    managed::Ref<managed::Object> instance(GetInstance());
    if (instance.IsNull() || !HasMethod(kScriptOnGUI))
        return false;
    Start();
    if (!IsWrapperAlive(instance))
        return false;
    const BehaviourGUIHooks& hooks = GetBehaviourGUIHooks();
    // Created after Start, so a behaviour that Start destroys gets no state, and then kept for
    // later GUI calls.
    if (m_GUIState == nullptr && hooks.createGUIState != nullptr)
        m_GUIState = hooks.createGUIState();
    // Each return below this point calls leaveGUIState first; a new early return must do the same.
    if (hooks.enterGUIState != nullptr)
        hooks.enterGUIState(m_GUIState);

    // Copied now because it is still needed after OnGUI, when the behaviour may be gone.
    const int instanceID = GetInstanceID();
    if (!GetCommonScriptingClasses().beginGUI.IsNull())
    {
        ScriptingInvocation begin(GetCommonScriptingClasses().beginGUI);
        begin.SetContextInstanceID(instanceID);
        begin.AddInt(skinMode);
        begin.AddInt(instanceID);
        begin.AddInt(layoutMode);
        begin.Invoke();
    }
    ScriptingInvocationNoArgs onGUI(GetMethod(kScriptOnGUI));
    onGUI.SetObject(instance.Get());
    onGUI.SetContextInstanceID(instanceID);
    // Logging waits until EndGUIFromException has had the chance to claim the exception.
    onGUI.SetLogException(false);
    managed::Ref<managed::Exception> exception;
    onGUI.InvokeChecked(&exception);
    // The behaviour's own state is gone with the behaviour when OnGUI destroyed it.
    void* state = IsWrapperAlive(instance) ? m_GUIState : nullptr;
    // Captures just the hooks, not the behaviour, so it can run after OnGUI destroyed the
    // behaviour. The event type is read at the time of the call.
    auto eventUsed = [&hooks] { return hooks.currentEventType != nullptr && hooks.currentEventType() == kUsedEventType; };

    if (exception.IsNull())
    {
        if (!GetCommonScriptingClasses().endGUI.IsNull())
        {
            ScriptingInvocation end(GetCommonScriptingClasses().endGUI);
            end.SetContextInstanceID(instanceID);
            end.AddInt(layoutMode);
            end.Invoke();
        }
        if (hooks.leaveGUIState != nullptr)
            hooks.leaveGUIState(state, false);
        return eventUsed();
    }
    ScriptingInvocation endFromException(kEngineAssemblyName, "ZelvoEngine", "GUIUtility", "EndGUIFromException");
    bool handled = false;
    if (!endFromException.GetMethod().IsNull())
    {
        endFromException.AddObject(exception.Get());
        // True means the exception was claimed: it is not logged, and the event result is returned
        // as after a normal pass.
        handled = endFromException.InvokeBoolean();
    }
    if (hooks.leaveGUIState != nullptr)
        hooks.leaveGUIState(state, true);
    if (handled)
        return eventUsed();
    LogScriptingException(exception.Get(), instanceID);
    return false;
}

// ---- Component messages ----

bool MonoBehaviour::HasMessageMethod(const char* messageName) const
{
    if (!HasMessageHandlerTable())
        return false;
    // An unknown name gives a negative index, which must be refused before the offset is added, or
    // it would land among the fixed slots.
    int index = GetMessageHandlerTable().MessageNameToIndex(messageName);
    return index >= 0 && HasMethod(kFixedScriptMethodCount + index);
}

uint32_t MonoBehaviour::ComputeMessageMask() const
{
    if (GetInstance() == nullptr)
        return 0;
    // Enter and Exit share a bit, Stay has its own, and the three 2D messages share one. A class
    // with "OnCollisionEnter" and "OnAnimatorIK" gives 2 | 128 = 130.
    uint32_t mask = 0;
    if (HasMessageMethod("OnCollisionStay"))
        mask |= 1;
    if (HasMessageMethod("OnCollisionEnter") || HasMessageMethod("OnCollisionExit"))
        mask |= 2;
    if (HasMessageMethod("OnWillRenderObject"))
        mask |= 16;
    if (HasMessageMethod("OnAnimatorMove"))
        mask |= 64;
    if (HasMessageMethod("OnAnimatorIK"))
        mask |= 128;
    if (HasMessageMethod("OnCollisionEnter2D") || HasMessageMethod("OnCollisionExit2D") ||
        HasMessageMethod("OnCollisionStay2D"))
        mask |= 256;
    return mask;
}

bool MonoBehaviour::CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data)
{
    (void)data;
    // The cast is unchecked, so the handler must be registered for MonoBehaviour receivers alone.
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    return behaviour->GetInstance() != nullptr && behaviour->HasMethod(kFixedScriptMethodCount + messageIndex);
}

void MonoBehaviour::HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data)
{
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    managed::Ref<managed::Object> instance(behaviour->GetInstance());
    ScriptingMethodRef method = behaviour->GetMethod(kFixedScriptMethodCount + messageIndex);
    if (instance.IsNull() || method.IsNull())
        return;
    const ComponentMessage& message = GetMessageHandlerTable().MessageIDToComponentMessage(messageIndex);
    // A disabled behaviour still receives messages that lack this option.
    if (!behaviour->GetEnabled() && (message.options & kMessageNotToDisabled) != 0)
        return;

    ScriptingInvocation invocation(method);
    invocation.SetObject(instance.Get());
    invocation.SetContextInstanceID(behaviour->GetInstanceID());
    // Declared outside the switch so that a converted collision object stays referenced until the
    // invoke.
    managed::Ref<managed::Object> argument;
    switch (data.type)
    {
    case kNoMessageParameter:
        break;
    case kIntMessageParameter:
        invocation.AddInt(data.GetInt());
        break;
    case kBoolMessageParameter:
        invocation.AddBoolean(data.GetBool());
        break;
    case kFloatMessageParameter:
        invocation.AddFloat(data.GetFloat());
        break;
    case kControllerColliderHitMessageParameter:
    {
        // This message carries the managed object's address as an integer in the extra field.
        auto* object = reinterpret_cast<managed::Object*>(static_cast<uintptr_t>(data.extra));
        const managed::Type* parameter = ScriptingMethodGetParameterType(method.method, 0);
        managed::Class* parameterClass = parameter != nullptr ? ScriptingTypeToClass(parameter) : nullptr;
        // A null object skips the class check and is passed as null; a mismatch is logged and the
        // method is not called.
        if (object != nullptr && parameterClass != nullptr &&
            !ScriptingClassIsSubclassOf(object->GetClass(), parameterClass))
        {
            ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                           ScriptingMethodGetName(method.method), ScriptingClassGetName(parameterClass),
                                           ScriptingClassGetName(object->GetClass())),
                              behaviour->GetInstanceID());
            return;
        }
        invocation.AddObject(object);
        break;
    }
    case kCollisionMessageParameter:
        // Without the physics module's hook the script method still runs, with null as its
        // argument.
        if (GetCollisionMessageHooks().convertCollision != nullptr)
            argument = GetCollisionMessageHooks().convertCollision(data.GetPointer());
        invocation.AddObject(argument.Get());
        break;
    case kCollision2DMessageParameter:
        if (GetCollisionMessageHooks().convertCollision2D != nullptr)
            argument = GetCollisionMessageHooks().convertCollision2D(data.GetPointer());
        invocation.AddObject(argument.Get());
        break;
    default:
        invocation.AddObject(ObjectToScriptingWrapper(data.GetObject()));
        break;
    }
    // Has to come after the switch and before the invoke: a script may declare the method without
    // the parameter the message carries, and the surplus argument is dropped.
    invocation.TrimArgumentsToMethod();
    managed::Ref<managed::Exception> exception;
    managed::Ref<managed::Object> result = invocation.InvokeChecked(&exception);
    // The wrapper test guards the use of the behaviour, which the method may have destroyed even
    // though it returned an enumerator.
    if (exception.IsNull() && !result.IsNull() && IsWrapperAlive(instance))
        StartCoroutineFromReturnValue(*behaviour, method, result.Get());
}
