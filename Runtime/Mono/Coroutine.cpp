#include "Runtime/Mono/Coroutine.h"

#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DelayedCallManager.h"

namespace coroutine_detail
{
// The first field of a script-level object sits right after its 16-byte header.
constexpr size_t kFirstFieldOffset = 16;

template <class T>
T ReadFirstField(managed::Object* object)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const char*>(object) + kFirstFieldOffset, sizeof(T));
    return value;
}

template <class T>
void WriteFirstField(managed::Object* object, T value)
{
    std::memcpy(reinterpret_cast<char*>(object) + kFirstFieldOffset, &value, sizeof(T));
}

bool IsOfClass(managed::Object* value, managed::Class* klass)
{
    return klass != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(value), klass);
}

// The enumerator's override of an IEnumerator method; the core library's when the table lacks it.
ScriptingMethodRef EnumeratorMethod(managed::Object* enumerator, ScriptingMethodRef common, const char* name)
{
    if (!common)
        common = ScriptingFindMethod(managed::Enumerator::StaticClass(), name, 0, 0);
    if (!common)
        return {};
    return ScriptingObjectGetVirtualMethod(enumerator, common);
}

bool ResultIsTrue(const managed::Ref<managed::Object>& result)
{
    if (result.IsNull() || result->GetClass() != managed::ClassOf<bool>())
        return false;
    return *static_cast<const bool*>(managed::Class::Unbox(result.Get()));
}

int BehaviourInstanceID(const Coroutine* coroutine)
{
    return coroutine->GetBehaviour() != nullptr ? coroutine->GetBehaviour()->GetInstanceID() : 0;
}
}  // namespace coroutine_detail

using namespace coroutine_detail;

// ---- CoroutineList ----

void CoroutineList::Append(Coroutine& coroutine)
{
    coroutine.m_Previous = m_Last;
    coroutine.m_Next = nullptr;
    if (m_Last != nullptr)
        m_Last->m_Next = &coroutine;
    else
        m_First = &coroutine;
    m_Last = &coroutine;
    coroutine.m_InList = true;
}

void CoroutineList::Remove(Coroutine& coroutine)
{
    if (!coroutine.m_InList)
        return;
    if (coroutine.m_Previous != nullptr)
        coroutine.m_Previous->m_Next = coroutine.m_Next;
    else
        m_First = coroutine.m_Next;
    if (coroutine.m_Next != nullptr)
        coroutine.m_Next->m_Previous = coroutine.m_Previous;
    else
        m_Last = coroutine.m_Previous;
    coroutine.m_Previous = coroutine.m_Next = nullptr;
    coroutine.m_InList = false;
}

// ---- Coroutine ----

Coroutine* Coroutine::Create(MonoBehaviour& behaviour, managed::Object* enumerator, ScriptingMethodRef startMethod)
{
    ScriptingMethodRef moveNext = EnumeratorMethod(enumerator, GetCommonScriptingClasses().iEnumeratorMoveNext, "MoveNext");
    ScriptingMethodRef current = EnumeratorMethod(enumerator, GetCommonScriptingClasses().iEnumeratorGetCurrent, "get_Current");
    if (enumerator == nullptr || !moveNext || !current)
    {
        std::string text = startMethod ? std::string("Coroutine '") + ScriptingMethodGetName(startMethod.method) +
                                             "' couldn't be started!"
                                       : std::string("Coroutine couldn't be started!");
        LogStringObject(text, behaviour.GetInstanceID());
        return nullptr;
    }
    auto* coroutine = new Coroutine();
    coroutine->m_Handle = ScriptingGCHandleNew(enumerator);
    coroutine->m_Enumerator = enumerator;
    coroutine->m_StartMethod = startMethod;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = &behaviour;
    coroutine->m_RefCount = 1;
    behaviour.GetCoroutineList().Append(*coroutine);

    Run(coroutine);
    int count = coroutine->m_RefCount;
    Release(coroutine);
    return count < 2 ? nullptr : coroutine;
}

void Coroutine::Run(Coroutine* coroutine)
{
    ++coroutine->m_RefCount;
    ScriptingInvocationNoArgs moveNext(coroutine->m_MoveNext);
    moveNext.SetObject(coroutine->m_Enumerator);
    moveNext.SetContextInstanceID(BehaviourInstanceID(coroutine));
    managed::Ref<managed::Exception> exception;
    managed::Ref<managed::Object> result = moveNext.InvokeChecked(&exception);

    int count = coroutine->m_RefCount;
    Release(coroutine);
    // The step held the last count (the coroutine was released meanwhile), or the step threw.
    if (count == 1 || exception)
        return;
    if (!ResultIsTrue(result))
    {
        if (Coroutine* waiter = coroutine->m_Waiter)
        {
            coroutine->m_Waiter = nullptr;
            waiter->m_WaitingFor = nullptr;
            if (waiter->m_Behaviour != nullptr)
                Run(waiter);
            Release(waiter);
        }
        return;
    }
    if (coroutine->m_Behaviour != nullptr)
        ProcessCurrent(coroutine);
}

void Coroutine::ProcessCurrent(Coroutine* coroutine)
{
    ScriptingInvocationNoArgs current(coroutine->m_Current);
    current.SetObject(coroutine->m_Enumerator);
    current.SetContextInstanceID(BehaviourInstanceID(coroutine));
    managed::Ref<managed::Exception> exception;
    managed::Ref<managed::Object> value = current.InvokeChecked(&exception);
    if (exception)
        return;
    if (value.IsNull())
    {
        WaitDelayed(coroutine, kRunAfterUpdate | kWaitNextFrame, 0.0f);
        return;
    }
    ProcessYieldValue(coroutine, value.Get());
}

void Coroutine::ProcessYieldValue(Coroutine* coroutine, managed::Object* value)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (IsOfClass(value, common.waitForSeconds))
    {
        WaitDelayed(coroutine, kRunAfterUpdate | kWaitNextFrame, ReadFirstField<float>(value));
        return;
    }
    if (IsOfClass(value, common.waitForFixedUpdate))
    {
        WaitDelayed(coroutine, kRunFixedStep, 0.0f);
        return;
    }
    if (IsOfClass(value, common.waitForEndOfFrame))
    {
        WaitDelayed(coroutine, kRunEndOfFrame, -1.0f);
        return;
    }
    if (IsOfClass(value, common.coroutine))
    {
        if (Coroutine* other = ReadFirstField<Coroutine*>(value))
        {
            coroutine->WaitForCoroutine(other);
            return;
        }
    }
    else if (IsOfClass(value, common.www))
    {
        coroutine->WaitForDownload(value);
        return;
    }
    else if (IsOfClass(value, common.asyncOperation))
    {
        if (void* operation = ReadFirstField<void*>(value))
        {
            coroutine->WaitForAsyncOperation(operation);
            return;
        }
    }
    WaitDelayed(coroutine, kRunAfterUpdate | kWaitNextFrame, 0.0f);
}

void Coroutine::WaitDelayed(Coroutine* coroutine, int mode, float delay)
{
    DelayedCallManager* calls = GetDelayedCallManager();
    if (calls == nullptr || coroutine->m_Behaviour == nullptr)
        return;
    ++coroutine->m_RefCount;
    calls->CallDelayed(&Continue, PPtr<Object>(coroutine->m_Behaviour), coroutine, &CleanupWait, mode, delay, 0.0f);
}

void Coroutine::WaitForCoroutine(Coroutine* other)
{
    if (other->m_Done)
    {
        Continue(m_Behaviour, this);
        return;
    }
    if (other->m_Waiter != nullptr)
    {
        LogStringObject("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                        "wait for another coroutine!",
                        BehaviourInstanceID(this));
        return;
    }
    other->m_Waiter = this;
    m_WaitingFor = other;
    ++m_RefCount;
}

void Coroutine::WaitForDownload(managed::Object* www)
{
    const CoroutineDownloadHooks& hooks = GetCoroutineDownloadHooks();
    void* download = ReadFirstField<void*>(www);
    if (download == nullptr || hooks.callWhenDone == nullptr)
        return;
    ++m_RefCount;
    hooks.callWhenDone(download, &Continue, m_Behaviour, this, &CleanupWait);
}

void Coroutine::WaitForAsyncOperation(void* operation)
{
    const CoroutineAsyncOperationHooks& hooks = GetCoroutineAsyncOperationHooks();
    if (hooks.setCompletionCallback == nullptr)
    {
        WaitDelayed(this, kRunAfterUpdate | kWaitNextFrame, 0.0f);
        return;
    }
    if (hooks.isDone(operation))
    {
        WaitDelayed(this, kRunAfterUpdate | kWaitNextFrame, 0.0f);
        return;
    }
    if (hooks.hasCompletionCallback(operation))
    {
        ErrorStringObject("This asynchronous operation is already being yielded from another coroutine. An "
                          "asynchronous operation can only be yielded once.",
                          BehaviourInstanceID(this));
        WaitDelayed(this, kRunAfterUpdate | kWaitNextFrame, 0.0f);
        return;
    }
    ++m_RefCount;
    hooks.setCompletionCallback(operation, &Continue, m_Behaviour, this, &CleanupWait);
    m_AsyncOperation = operation;
    hooks.retain(operation);
}

void Coroutine::ForgetAsyncOperation()
{
    if (m_AsyncOperation == nullptr)
        return;
    const CoroutineAsyncOperationHooks& hooks = GetCoroutineAsyncOperationHooks();
    void* operation = m_AsyncOperation;
    m_AsyncOperation = nullptr;
    hooks.clearCompletionCallback(operation);
    hooks.release(operation);
}

void Coroutine::Continue(Object* object, void* userData)
{
    auto* coroutine = static_cast<Coroutine*>(userData);
    if (coroutine->m_Behaviour == nullptr || static_cast<Object*>(coroutine->m_Behaviour) != object)
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    Run(coroutine);
}

void Coroutine::CleanupWait(void* userData)
{
    Release(static_cast<Coroutine*>(userData));
}

void Coroutine::Release(Coroutine* coroutine)
{
    if (--coroutine->m_RefCount > 0)
        return;
    coroutine->m_Done = true;
    if (Coroutine* waiter = coroutine->m_Waiter)
    {
        coroutine->m_Waiter = nullptr;
        waiter->m_WaitingFor = nullptr;
        Release(waiter);
    }
    if (Coroutine* waitedFor = coroutine->m_WaitingFor)
    {
        waitedFor->m_Waiter = nullptr;
        coroutine->m_WaitingFor = nullptr;
    }
    if (coroutine->m_Behaviour != nullptr)
        coroutine->m_Behaviour->GetCoroutineList().Remove(*coroutine);
    coroutine->ForgetAsyncOperation();
    ScriptingGCHandleFree(coroutine->m_Handle);
    coroutine->m_Handle = 0;
    coroutine->m_Enumerator = nullptr;
    if (!coroutine->m_ReferencedByManaged)
        delete coroutine;
}

void Coroutine::Stop(Coroutine* coroutine)
{
    if (coroutine->m_Behaviour != nullptr)
        coroutine->m_Behaviour->GetCoroutineList().Remove(*coroutine);
    coroutine->m_Behaviour = nullptr;
    if (Coroutine* waitedFor = coroutine->m_WaitingFor)
    {
        waitedFor->m_Waiter = nullptr;
        coroutine->m_WaitingFor = nullptr;
        Release(coroutine);
    }
    else if (coroutine->m_AsyncOperation != nullptr)
    {
        // The operation's completion clean-up would release this wait later; it is dropped now.
        coroutine->ForgetAsyncOperation();
        Release(coroutine);
    }
}

void Coroutine::ReleaseFromManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr || !coroutine->m_ReferencedByManaged)
        return;
    if (coroutine->m_RefCount > 0)
    {
        coroutine->m_ReferencedByManaged = false;
        return;
    }
    if (coroutine->m_InList)
    {
        ErrorString("coroutine->IsInList()");
        if (coroutine->m_Behaviour != nullptr)
            coroutine->m_Behaviour->GetCoroutineList().Remove(*coroutine);
    }
    delete coroutine;
}

managed::Ref<managed::Object> CreateManagedCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return {};
    managed::Class* klass = GetCommonScriptingClasses().coroutine;
    managed::Ref<managed::Object> wrapper = klass != nullptr ? ScriptingObjectNew(klass) : managed::Ref<managed::Object>();
    if (wrapper.IsNull())
        return {};
    WriteFirstField<Coroutine*>(wrapper.Get(), coroutine);
    coroutine->SetReferencedByManaged();
    return wrapper;
}

Coroutine* GetCoroutineOfManagedObject(managed::Object* managedCoroutine)
{
    return managedCoroutine != nullptr ? ReadFirstField<Coroutine*>(managedCoroutine) : nullptr;
}

Coroutine* StartCoroutineFromReturnValue(MonoBehaviour& behaviour, ScriptingMethodRef method, managed::Object* returned)
{
    if (returned == nullptr || !method)
        return nullptr;
    managed::Class* enumeratorClass = GetCommonScriptingClasses().iEnumerator != nullptr ? GetCommonScriptingClasses().iEnumerator
                                                                       : managed::Enumerator::StaticClass();
    managed::Class* declared = ScriptingTypeToClass(ScriptingMethodGetReturnType(method.method));
    if (declared != enumeratorClass)
        return nullptr;
    return Coroutine::Create(behaviour, returned, method);
}
