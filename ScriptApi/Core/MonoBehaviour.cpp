/*
 * Connects the coroutine calls of script behaviours to the engine. Overloads taking an enumerator
 * or a Coroutine pass through the methods ending in _Auto, while those taking a method name call
 * the engine directly. No list of running coroutines is kept here, so matching a stop to its start
 * is left to the engine.
 */
#include "ScriptApi/Core/MonoBehaviour.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"

namespace
{
using ObjectResult = managed::Ref<managed::Object>;

// Each constant pairs a managed signature with a C++ one, and the compiler cannot check one
// against the other, so change them together. For instance methods the C++ side lists the object
// first, which the string leaves out: StartCoroutine(System.String,System.Object) takes three
// pointers.
const InternalCall<void(managed::Object*)> s_Constructor("ZelvoEngine.MonoBehaviour::.ctor()");
const InternalCall<ObjectResult(managed::Object*, managed::Object*)> s_StartCoroutineAuto(
    "ZelvoEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)");
const InternalCall<ObjectResult(managed::Object*, managed::String*, managed::Object*)> s_StartCoroutine(
    "ZelvoEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)");
const InternalCall<void(managed::Object*, managed::String*)> s_StopCoroutine(
    "ZelvoEngine.MonoBehaviour::StopCoroutine(System.String)");
const InternalCall<void(managed::Object*, managed::Object*)> s_StopCoroutineViaEnumerator(
    "ZelvoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)");
const InternalCall<void(managed::Object*, managed::Object*)> s_StopCoroutineAuto(
    "ZelvoEngine.MonoBehaviour::StopCoroutine_Auto(ZelvoEngine.Coroutine)");
const InternalCall<void(managed::Object*)> s_StopAllCoroutines("ZelvoEngine.MonoBehaviour::StopAllCoroutines()");

using ZelvoEngine::Coroutine;
using ZelvoEngine::MonoBehaviour;
using StartByEnumerator = managed::Ref<Coroutine> (MonoBehaviour::*)(managed::IEnumerator);
using StartByName = managed::Ref<Coroutine> (MonoBehaviour::*)(managed::Ref<managed::String>, managed::Ref<managed::Object>);
using StopByName = void (MonoBehaviour::*)(managed::Ref<managed::String>);
using StopByEnumerator = void (MonoBehaviour::*)(managed::IEnumerator);
using StopByCoroutine = void (MonoBehaviour::*)(managed::Ref<Coroutine>);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::MonoBehaviour, ZelvoEngine::kEngineImage, "ZelvoEngine", "MonoBehaviour")
{
    MANAGED_METHOD(Print);
    MANAGED_METHOD(StartCoroutine_Auto);
    MANAGED_METHOD(StopCoroutineViaEnumerator_Auto);
    MANAGED_METHOD(StopCoroutine_Auto);
    // StartCoroutine has two overloads and StopCoroutine three, so the bare name is ambiguous. The
    // member pointer aliases above choose one each; a further overload needs its own alias and
    // line.
    MANAGED_METHOD_OVERLOAD(StartCoroutine, StartByEnumerator);
    MANAGED_METHOD_OVERLOAD(StartCoroutine, StartByName);
    MANAGED_METHOD_OVERLOAD(StopCoroutine, StopByName);
    MANAGED_METHOD_OVERLOAD(StopCoroutine, StopByEnumerator);
    MANAGED_METHOD_OVERLOAD(StopCoroutine, StopByCoroutine);
    MANAGED_METHOD(StopAllCoroutines);
}

namespace ZelvoEngine
{
void MonoBehaviour::Construct()
{
    s_Constructor(this);
}

void MonoBehaviour::Print(managed::Ref<managed::Object> message)
{
    Debug::Log(std::move(message));
}

// The engine's result is untyped and is cast to Coroutine, the handle that StopCoroutine_Auto
// takes.
managed::Ref<Coroutine> MonoBehaviour::StartCoroutine_Auto(managed::IEnumerator routine)
{
    return managed::Cast<Coroutine>(s_StartCoroutineAuto(this, routine.GetObject()));
}

// GetObject unwraps the enumerator as in StartCoroutine_Auto, so the same enumerator reaches the
// engine as the same object in both calls.
void MonoBehaviour::StopCoroutineViaEnumerator_Auto(managed::IEnumerator routine)
{
    s_StopCoroutineViaEnumerator(this, routine.GetObject());
}

void MonoBehaviour::StopCoroutine_Auto(managed::Ref<Coroutine> routine)
{
    s_StopCoroutineAuto(this, routine.Get());
}

managed::Ref<Coroutine> MonoBehaviour::StartCoroutine(managed::IEnumerator routine)
{
    return StartCoroutine_Auto(std::move(routine));
}

// When value is left out, the Ref is empty and the engine receives a null pointer, which means a
// call without an argument.
managed::Ref<Coroutine> MonoBehaviour::StartCoroutine(managed::Ref<managed::String> methodName,
                                                      managed::Ref<managed::Object> value)
{
    return managed::Cast<Coroutine>(s_StartCoroutine(this, methodName.Get(), value.Get()));
}

// Only the name identifies what to stop; a value passed at the start plays no part.
void MonoBehaviour::StopCoroutine(managed::Ref<managed::String> methodName)
{
    s_StopCoroutine(this, methodName.Get());
}

void MonoBehaviour::StopCoroutine(managed::IEnumerator routine)
{
    StopCoroutineViaEnumerator_Auto(std::move(routine));
}

void MonoBehaviour::StopCoroutine(managed::Ref<Coroutine> routine)
{
    StopCoroutine_Auto(std::move(routine));
}

void MonoBehaviour::StopAllCoroutines()
{
    s_StopAllCoroutines(this);
}
}  // namespace ZelvoEngine
