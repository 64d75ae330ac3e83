// MonoBehaviour: starting and stopping coroutines.
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"

namespace monobehaviourcoroutines_detail
{
// Serves as the filter for delayed calls and as the test for listed coroutines: the user data is
// the Coroutine, the second pointer the C string asked for. The null test must come first, because
// a coroutine started from an enumerator carries an empty method reference; such a coroutine
// therefore matches no name.
bool StartedByName(void* userData, void* name)
{
    ScriptingMethodRef start = static_cast<Coroutine*>(userData)->GetStartMethod();
    return !start.IsNull() && std::strcmp(ScriptingMethodGetName(start.method), static_cast<const char*>(name)) == 0;
}

bool RunsEnumerator(void* userData, void* enumerator)
{
    return static_cast<Coroutine*>(userData)->GetEnumerator() == enumerator;
}

// Compares the two addresses and reads through neither, so StopCoroutineByPointer can use it for a
// pointer whose coroutine may no longer exist.
bool IsCoroutine(void* userData, void* coroutine)
{
    return userData == coroutine;
}
}  // namespace monobehaviourcoroutines_detail

using namespace monobehaviourcoroutines_detail;

Coroutine* MonoBehaviour::CreateCoroutine(managed::Object* enumerator, ScriptingMethodRef startMethod)
{
    return Coroutine::Create(*this, enumerator, startMethod);
}

managed::Ref<managed::Object> MonoBehaviour::StartCoroutineManaged(managed::Object* enumerator)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        ErrorStringObject(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!",
                                       GetName()),
                          GetInstanceID());
        return {};
    }
    return CreateManagedCoroutine(CreateCoroutine(enumerator, ScriptingMethodRef()));
}

managed::Ref<managed::Object> MonoBehaviour::StartCoroutineByName(const char* methodName, managed::Object* argument)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is "
                                       "inactive!",
                                       methodName, GetName()),
                          GetInstanceID());
        return {};
    }
    // A missing script cache and an unknown method name both give a null reference and so end in
    // the same error.
    ScriptingMethodRef method = m_ScriptCache != nullptr ? m_ScriptCache->FindMethod(methodName) : ScriptingMethodRef();
    if (method.IsNull())
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started!", methodName), GetInstanceID());
        return {};
    }
    return CreateManagedCoroutine(InvokeMethodOrCoroutineChecked(method, argument));
}

void MonoBehaviour::StopCoroutineByName(const char* methodName)
{
    // The strcmp in StartedByName needs a real string, so null is searched for as an empty name.
    if (methodName == nullptr)
        methodName = "";
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &StartedByName, const_cast<char*>(methodName));
    for (Coroutine* coroutine = m_Coroutines.First(); coroutine != nullptr; coroutine = coroutine->GetNext())
    {
        if (StartedByName(coroutine, const_cast<char*>(methodName)))
        {
            // Stop takes the coroutine out of the list, so the walk ends here instead of reading
            // its next link. With two coroutines started as "Blink", this loop stops the first in
            // list order.
            Coroutine::Stop(coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopCoroutineByEnumerator(managed::Object* enumerator)
{
    // Without this test, null would match a listed coroutine that holds no enumerator.
    if (enumerator == nullptr)
        return;
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &RunsEnumerator, enumerator);
    for (Coroutine* coroutine = m_Coroutines.First(); coroutine != nullptr; coroutine = coroutine->GetNext())
    {
        if (coroutine->GetEnumerator() == enumerator)
        {
            Coroutine::Stop(coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopCoroutineByPointer(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    // The caller's pointer may belong to another behaviour or to a finished coroutine, so it is
    // looked up by address before anything uses it. The result is kept across the cancellation: a
    // pointer that was not listed at the start is not stopped later, whatever the list holds by
    // then.
    bool inList = false;
    for (Coroutine* each = m_Coroutines.First(); each != nullptr && !inList; each = each->GetNext())
        inList = each == coroutine;
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &IsCoroutine, coroutine);
    // The cancellation may have finished the coroutine: only one still listed is stopped.
    bool stillListed = false;
    // Testing inList in the condition skips this second walk when the first one found nothing.
    for (Coroutine* each = m_Coroutines.First(); each != nullptr && inList && !stillListed; each = each->GetNext())
        stillListed = each == coroutine;
    if (stillListed)
        Coroutine::Stop(coroutine);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.IsEmpty())
        return;
    if (DelayedCallManager* calls = GetDelayedCallManager())
    {
        // Coroutines waiting on a download are continued through a different callback, so both
        // kinds of pending call are cancelled together. Without a polling hook, Continue is passed
        // twice and the second argument is still a valid callback.
        BehaviourCallback polling = GetCoroutineDownloadHooks().pollingCallback;
        calls->CancelCallDelayedEither(GetInstanceID(), &Coroutine::Continue,
                                       polling != nullptr ? polling : &Coroutine::Continue);
    }
    // Takes the head afresh each time, because Stop unlinks it; the loop ends only because each
    // Stop shortens the list.
    while (!m_Coroutines.IsEmpty())
        Coroutine::Stop(m_Coroutines.First());
}
