#pragma once
// ZelvoEngine.MonoBehaviour: the base of every script component. The engine calls its derived
// classes' message methods by name ("Awake", "Start", "Update", ...: ScriptMessageMethods.h); each
// one a class declares must be registered, which the registration check verifies through
// ListDeclaredEngineMethods. Coroutines are started and stopped through the engine.
#include <vector>

#include "Runtime/Mono/ScriptMessageMethods.h"
#include "ScriptApi/Core/Component.h"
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
