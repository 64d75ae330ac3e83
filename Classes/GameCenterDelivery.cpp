/*
 * Looks script methods up by name, adds their arguments and invokes them, and moves work onto the
 * main thread. The invoke functions build on two helpers, one for static methods of the platform
 * class and one for methods of an owner object; both log a missing method and return an invocation
 * whose method is null. Nothing is cached here, so a name is looked up again on each call.
 */
#include "Classes/GameCenterDelivery.h"

#include <string>

#include "Platform/Managed/Managed.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MainThreadScriptCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvoke.h"

namespace gamecenterdelivery_detail
{
// The platform's static method of that name, logged when missing.
ScriptingInvocation StaticInvocation(const char* methodName)
{
    managed::Class* klass = GetGameCenterScriptClass();
    // Without the class the invocation is empty, so callers have one test for both failures: a
    // null method.
    ScriptingInvocation invocation = klass != nullptr ? ScriptingInvocation(klass, methodName) : ScriptingInvocation();
    if (invocation.GetMethod().IsNull())
        ErrorString(std::string("Game Center: the script method GameCenterPlatform.") + methodName + " was not found");
    return invocation;
}

ScriptingInvocation OwnerInvocation(managed::Object* owner, const char* methodName)
{
    ScriptingInvocation invocation =
        owner != nullptr ? ScriptingInvocation(owner->GetClass(), methodName) : ScriptingInvocation();
    // A null owner is passed over without a log line; a missing method on a real owner is logged.
    if (owner != nullptr && invocation.GetMethod().IsNull())
        ErrorString(std::string("Game Center: the script method ") + methodName + " of the leaderboard was not found");
    invocation.SetObject(owner);
    return invocation;
}

void* RecordData(managed::Object* boxedRecord)
{
    // A boxed value's fields follow the object header, so the record starts
    // sizeof(managed::Object) bytes into the box.
    return boxedRecord != nullptr ? reinterpret_cast<char*>(boxedRecord) + sizeof(managed::Object) : nullptr;
}
}  // namespace gamecenterdelivery_detail

using namespace gamecenterdelivery_detail;

managed::Class* GetGameCenterScriptClass()
{
    // The manager is tested first, so the common classes are not asked for before it is loaded.
    return HasLoadedMonoManager() ? GetCommonScriptingClasses().gameCenterPlatform : nullptr;
}

void InvokeGameCenterCallback(const char* methodName)
{
    ScriptingInvocation invocation = StaticInvocation(methodName);
    if (!invocation.GetMethod().IsNull())
        invocation.Invoke();
}

void InvokeGameCenterCallback(const char* methodName, int32_t value)
{
    ScriptingInvocation invocation = StaticInvocation(methodName);
    if (invocation.GetMethod().IsNull())
        return;
    invocation.AddInt(value);
    invocation.Invoke();
}

void InvokeGameCenterCallback(const char* methodName, managed::ArrayBase* array)
{
    ScriptingInvocation invocation = StaticInvocation(methodName);
    if (invocation.GetMethod().IsNull())
        return;
    invocation.AddArray(array);
    invocation.Invoke();
}

void InvokeGameCenterRecordCallback(const char* methodName, managed::Object* boxedRecord, int32_t index)
{
    ScriptingInvocation invocation = StaticInvocation(methodName);
    // A null box has no record data to pass, so the call is dropped.
    if (invocation.GetMethod().IsNull() || boxedRecord == nullptr)
        return;
    // Points into the box itself, so the caller must hold boxedRecord until the invocation
    // returns.
    invocation.AddStruct(RecordData(boxedRecord));
    invocation.AddInt(index);
    invocation.Invoke();
}

void InvokeGameCenterObjectCallback(const char* methodName, managed::Object* object, int32_t index)
{
    ScriptingInvocation invocation = StaticInvocation(methodName);
    if (invocation.GetMethod().IsNull())
        return;
    invocation.AddObject(object);
    invocation.AddInt(index);
    invocation.Invoke();
}

void InvokeGameCenterOwnerArray(managed::Object* owner, const char* methodName, managed::ArrayBase* array)
{
    ScriptingInvocation invocation = OwnerInvocation(owner, methodName);
    invocation.AddArray(array);
    invocation.InvokeIfArgumentsMatch();
}

void InvokeGameCenterOwnerRecord(managed::Object* owner, const char* methodName, managed::Object* boxedRecord)
{
    ScriptingInvocation invocation = OwnerInvocation(owner, methodName);
    if (invocation.GetMethod().IsNull() || boxedRecord == nullptr)
        return;
    invocation.AddStruct(RecordData(boxedRecord));
    invocation.Invoke();
}

void InvokeGameCenterOwnerUInt32(managed::Object* owner, const char* methodName, uint32_t value)
{
    ScriptingInvocation invocation = OwnerInvocation(owner, methodName);
    if (invocation.GetMethod().IsNull())
        return;
    // The address of the parameter is enough, as it lives until Invoke has returned.
    invocation.AddStruct(&value);
    invocation.Invoke();
}

void InvokeGameCenterOwnerObject(managed::Object* owner, const char* methodName, managed::Object* object)
{
    ScriptingInvocation invocation = OwnerInvocation(owner, methodName);
    if (invocation.GetMethod().IsNull())
        return;
    invocation.AddObject(object);
    invocation.Invoke();
}

void RunGameCenterWorkOnMainThread(std::function<void()> work)
{
    // Calling an empty std::function would throw later, far from the caller that passed it.
    if (!work)
        return;
    // The work is not run in place, even for a caller already on the main thread. Callers rely on
    // that delay, for example to let a screen finish its own event before it is destroyed.
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->Post(std::move(work));
    else
        QueueScriptCallForMainThread(std::move(work));
}
