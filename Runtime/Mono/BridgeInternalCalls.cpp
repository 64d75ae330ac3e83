/*
 * Receives calls from managed code, turns wrappers and strings into native objects, and forwards
 * to MonoBehaviour, Coroutine or the script-object creators. RegisterBridgeInternalCalls binds
 * each function to the managed name it serves. Where an argument is checked, a failure raises a
 * managed exception and control does not come back, so the lines after it count on a valid object.
 * Wrappers of coroutines and asynchronous operations hold their native pointer in their first
 * field, and the release calls empty that field before they give up the native side.
 */
#include "Runtime/Mono/BridgeInternalCalls.h"

#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptObjectCreation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace bridgeinternalcalls_detail
{
// A managed object's first field begins 16 bytes in; both first-field helpers below depend on this
// layout.
constexpr size_t kFirstFieldOffset = 16;

// `this` of a MonoBehaviour call: NullReferenceException with an empty message when it is gone.
MonoBehaviour& ResolveBehaviour(managed::Object* self)
{
    Object* object = ScriptingWrapperToObject(self, kMonoBehaviourClassID);
    if (object == nullptr)
        RaiseNullReferenceException();
    return *static_cast<MonoBehaviour*>(object);
}

// `this` of a coroutine start or stop: resolved without a class, then checked to be a behaviour.
MonoBehaviour& ResolveCoroutineOwner(managed::Object* self, const char* message)
{
    // A failed lookup ends in an ArgumentException with the caller's message, where
    // ResolveBehaviour raises a null-reference exception.
    MonoBehaviour* behaviour = ToMonoBehaviour(ScriptingWrapperToObject(self, kMonoBehaviourClassID));
    if (behaviour == nullptr)
        RaiseArgumentException("%s", message);
    return *behaviour;
}

// Gives null both for a null object and for an empty field, so a caller needs one test for the two
// cases.
void* FirstFieldPointer(managed::Object* object)
{
    void* pointer = nullptr;
    if (object != nullptr)
        std::memcpy(&pointer, reinterpret_cast<const char*>(object) + kFirstFieldOffset, sizeof(pointer));
    return pointer;
}

// Needs a non-null object, unlike FirstFieldPointer; both callers get here after finding a native
// pointer through it.
void ClearFirstFieldPointer(managed::Object* object)
{
    void* none = nullptr;
    std::memcpy(reinterpret_cast<char*>(object) + kFirstFieldOffset, &none, sizeof(none));
}

bool Object_CompareBaseObjectsInternal(managed::Object* lhs, managed::Object* rhs)
{
    return CompareBaseObjects(ToScriptingObject(lhs), ToScriptingObject(rhs));
}

// Constructing the managed side needs no native work, but the constructor is bound by name below,
// so a function has to stand behind it.
void MonoBehaviour_Constructor(managed::Object* self)
{
    (void)self;
}

managed::Ref<managed::Object> MonoBehaviour_StartCoroutine_Auto(managed::Object* self, managed::Object* routine)
{
    // Checked before the owner: when both are bad, the script sees the null reference and not the
    // ArgumentException.
    RaiseNullReferenceIfNull(routine);
    return ResolveCoroutineOwner(self, "Coroutines can only be started from a MonoBehaviour").StartCoroutineManaged(routine);
}

managed::Ref<managed::Object> MonoBehaviour_StartCoroutine(managed::Object* self, managed::String* methodName,
                                                           managed::Object* value)
{
    // Just the name is required; value is handed on to StartCoroutineByName even when it is null.
    RaiseNullReferenceIfNull(methodName);
    MonoBehaviour& behaviour = ResolveCoroutineOwner(self, "Coroutines can only be started from a MonoBehaviour");
    // A named local keeps the characters alive for as long as the call uses the pointer from
    // c_str().
    std::string name = ScriptingStringToCpp(methodName);
    return behaviour.StartCoroutineByName(name.c_str(), value);
}

void MonoBehaviour_StopCoroutine(managed::Object* self, managed::String* methodName)
{
    // A missing behaviour gives a null-reference exception here, while the two stops that take an
    // object raise an ArgumentException.
    MonoBehaviour& behaviour = ResolveBehaviour(self);
    // The temporary string lives until the end of the full expression, so its pointer stays valid
    // for the whole call.
    behaviour.StopCoroutineByName(ScriptingStringToCpp(methodName).c_str());
}

// Identifies the coroutine by its enumerator object, whereas MonoBehaviour_StopCoroutine_Auto goes
// by the native pointer behind a coroutine wrapper.
void MonoBehaviour_StopCoroutineViaEnumerator_Auto(managed::Object* self, managed::Object* routine)
{
    RaiseNullReferenceIfNull(routine);
    ResolveCoroutineOwner(self, "Coroutines can only be stopped on a MonoBehaviour").StopCoroutineByEnumerator(routine);
}

void MonoBehaviour_StopCoroutine_Auto(managed::Object* self, managed::Object* coroutine)
{
    // Raises when the wrapper yields no native coroutine, before the owner is looked at.
    Coroutine* native = RaiseNullReferenceIfNull(GetCoroutineOfManagedObject(coroutine));
    ResolveCoroutineOwner(self, "Coroutines can only be stopped on a MonoBehaviour").StopCoroutineByPointer(native);
}

void MonoBehaviour_StopAllCoroutines(managed::Object* self)
{
    ResolveBehaviour(self).StopAllCoroutines();
}

void Coroutine_ReleaseCoroutine(managed::Object* self)
{
    // A wrapper without a native coroutine is let through quietly, so releasing it again does
    // nothing.
    Coroutine* native = GetCoroutineOfManagedObject(self);
    if (native == nullptr)
        return;
    // Emptied first, so that the wrapper does not point at a coroutine which the release may have
    // destroyed.
    ClearFirstFieldPointer(self);
    Coroutine::ReleaseFromManaged(native);
}

// Works on a managed object that already exists and so returns nothing, unlike the two
// CreateInstance calls, which return the object they make.
void ScriptableObject_Internal_CreateScriptableObject(managed::Object* self)
{
    CreateScriptableObjectForNew(self);
}

managed::Ref<managed::Object> ScriptableObject_CreateInstance(managed::String* className)
{
    std::string name = ScriptingStringToCpp(className);
    return managed::Ref<managed::Object>(CreateScriptableObjectFromName(name.c_str()));
}

managed::Ref<managed::Object> ScriptableObject_CreateInstanceFromType(managed::Object* type)
{
    return managed::Ref<managed::Object>(CreateScriptableObjectFromType(type));
}

void AsyncOperation_InternalDestroy(managed::Object* self)
{
    // The local keeps the pointer for the hook, since the field is emptied before the hook runs.
    void* operation = FirstFieldPointer(self);
    // Stricter than the coroutine release: a second call finds the field already emptied and
    // raises.
    if (operation == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    ClearFirstFieldPointer(self);
    if (GetCoroutineAsyncOperationHooks().release != nullptr)
        GetCoroutineAsyncOperationHooks().release(operation);
}
}  // namespace bridgeinternalcalls_detail

using namespace bridgeinternalcalls_detail;

void RegisterBridgeInternalCalls()
{
    // The managed side finds a function by this text, namespace.class::method. Renaming a C++
    // function changes nothing for scripts, while changing a string breaks its binding.
    RegisterInternalCall("ZelvoEngine.Object::CompareBaseObjectsInternal", &Object_CompareBaseObjectsInternal);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::.ctor", &MonoBehaviour_Constructor);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StartCoroutine_Auto", &MonoBehaviour_StartCoroutine_Auto);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StartCoroutine", &MonoBehaviour_StartCoroutine);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopCoroutine", &MonoBehaviour_StopCoroutine);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto",
                         &MonoBehaviour_StopCoroutineViaEnumerator_Auto);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopCoroutine_Auto", &MonoBehaviour_StopCoroutine_Auto);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopAllCoroutines", &MonoBehaviour_StopAllCoroutines);
    RegisterInternalCall("ZelvoEngine.Coroutine::ReleaseCoroutine", &Coroutine_ReleaseCoroutine);
    RegisterInternalCall("ZelvoEngine.ScriptableObject::Internal_CreateScriptableObject",
                         &ScriptableObject_Internal_CreateScriptableObject);
    RegisterInternalCall("ZelvoEngine.ScriptableObject::CreateInstance", &ScriptableObject_CreateInstance);
    RegisterInternalCall("ZelvoEngine.ScriptableObject::CreateInstanceFromType", &ScriptableObject_CreateInstanceFromType);
    RegisterInternalCall("ZelvoEngine.AsyncOperation::InternalDestroy", &AsyncOperation_InternalDestroy);
}
