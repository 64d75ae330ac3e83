#pragma once
// A coroutine: a script-level enumerator that a behaviour runs step by step across frames. Each
// step calls "MoveNext"; the yielded value ("get_Current") says when the next step runs: next frame
// (null or anything unknown), after some seconds (WaitForSeconds, scaled time), after the next fixed
// step, at the end of the frame, when another coroutine finishes, when a download or an
// asynchronous operation completes. Waiting goes through the delayed-call manager and completion
// callbacks; nothing blocks.
//
// The record is counted: the starting call, each pending wait and each running step hold one count.
// At 0 the coroutine is finished; its memory is freed unless a script-level Coroutine object still
// points at it (then its finalizer frees it). Main thread only.
#include <cstdint>

#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/ScriptingTypes.h"

class MonoBehaviour;
class Object;

class Coroutine
{
public:
    Coroutine() = default;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // Makes the record, links it into the behaviour's list and runs the first step; null when the
    // enumerator cannot be stepped or finished (or stopped) in that first step.
    static Coroutine* Create(MonoBehaviour& behaviour, managed::Object* enumerator, ScriptingMethodRef startMethod);

    // One step: MoveNext, then the wait its yielded value asks for.
    static void Run(Coroutine* coroutine);
    // The callback of every wait: the next step, unless the coroutine was stopped meanwhile.
    static void Continue(Object* object, void* userData);
    // The clean-up of every wait: drops the wait's count.
    static void CleanupWait(void* userData);
    static void Release(Coroutine* coroutine);
    // Unlinks the coroutine from its behaviour and drops the count of a coroutine or operation it
    // waits for. Pending delayed calls are cancelled by the caller first.
    static void Stop(Coroutine* coroutine);
    // The script-level Coroutine object was finalised.
    static void ReleaseFromManaged(Coroutine* coroutine);

    managed::Object* GetEnumerator() const { return m_Enumerator; }
    ScriptingMethodRef GetStartMethod() const { return m_StartMethod; }
    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }
    int GetRefCount() const { return m_RefCount; }
    bool IsDone() const { return m_Done; }
    bool IsInList() const { return m_InList; }
    bool IsReferencedByManaged() const { return m_ReferencedByManaged; }
    void SetReferencedByManaged() { m_ReferencedByManaged = true; }
    Coroutine* GetWaiter() const { return m_Waiter; }
    Coroutine* GetWaitingFor() const { return m_WaitingFor; }

    // The behaviour's list, oldest first.
    Coroutine* GetNext() const { return m_Next; }

private:
    friend class CoroutineList;

    static void ProcessCurrent(Coroutine* coroutine);
    static void ProcessYieldValue(Coroutine* coroutine, managed::Object* value);
    static void WaitDelayed(Coroutine* coroutine, int mode, float delay);
    void WaitForCoroutine(Coroutine* other);
    void WaitForDownload(managed::Object* www);
    void WaitForAsyncOperation(void* operation);
    void ForgetAsyncOperation();

    Coroutine* m_Previous = nullptr;
    Coroutine* m_Next = nullptr;
    bool m_InList = false;
    managed::Object* m_Enumerator = nullptr;
    uint32_t m_Handle = 0;
    ScriptingMethodRef m_StartMethod;
    ScriptingMethodRef m_MoveNext;
    ScriptingMethodRef m_Current;
    MonoBehaviour* m_Behaviour = nullptr;
    int32_t m_RefCount = 0;
    bool m_ReferencedByManaged = false;
    bool m_Done = false;
    Coroutine* m_Waiter = nullptr;
    Coroutine* m_WaitingFor = nullptr;
    void* m_AsyncOperation = nullptr;
};

// A behaviour's coroutines, oldest first.
class CoroutineList
{
public:
    bool IsEmpty() const { return m_First == nullptr; }
    Coroutine* First() const { return m_First; }
    void Append(Coroutine& coroutine);
    void Remove(Coroutine& coroutine);

private:
    Coroutine* m_First = nullptr;
    Coroutine* m_Last = nullptr;
};

// A script-level Coroutine object pointing at the record (flag set), or null for null.
managed::Ref<managed::Object> CreateManagedCoroutine(Coroutine* coroutine);
// The record a script-level Coroutine object points at (its first field), or null.
Coroutine* GetCoroutineOfManagedObject(managed::Object* managedCoroutine);

// Starts a coroutine from a method's return value when the method is declared to return exactly
// System.Collections.IEnumerator; null otherwise.
Coroutine* StartCoroutineFromReturnValue(MonoBehaviour& behaviour, ScriptingMethodRef method,
                                         managed::Object* returned);
