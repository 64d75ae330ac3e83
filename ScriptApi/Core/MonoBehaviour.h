#pragma once
// ZelvoEngine.MonoBehaviour: the base of every script component. The engine calls its derived
// classes' message methods by name ("Awake", "Start", "Update", ...: ScriptMessageMethods.h); each
// one a class declares must be registered, which the registration check verifies through
// ListDeclaredEngineMethods. Coroutines are started and stopped through the engine. A derived
// class with its own Construct() calls MonoBehaviour::Construct() first.
#include <vector>

#include "Runtime/Mono/ScriptMessageMethods.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace ZelvoEngine
{
class MonoBehaviour : public Behaviour
{
    MANAGED_CLASS(MonoBehaviour, Behaviour)
public:
    template <class Derived>
    static void ListDeclaredEngineMethods(std::vector<const char*>& declared)
    {
        ListDeclaredScriptMessages<Derived>(declared);
    }

    // The engine creates script behaviours itself; its side of the constructor does nothing.
    void Construct();

    // Debug.Log of the message.
    static void Print(managed::Ref<managed::Object> message);

    managed::Ref<Coroutine> StartCoroutine_Auto(managed::IEnumerator routine);
    void StopCoroutineViaEnumerator_Auto(managed::IEnumerator routine);
    void StopCoroutine_Auto(managed::Ref<Coroutine> routine);

    managed::Ref<Coroutine> StartCoroutine(managed::IEnumerator routine);
    // The coroutine method of that name, with value as its one argument when not null.
    managed::Ref<Coroutine> StartCoroutine(managed::Ref<managed::String> methodName,
                                           managed::Ref<managed::Object> value = {});
    void StopCoroutine(managed::Ref<managed::String> methodName);
    void StopCoroutine(managed::IEnumerator routine);
    void StopCoroutine(managed::Ref<Coroutine> routine);
    void StopAllCoroutines();
};
}  // namespace ZelvoEngine
