// Script methods invoked by name, yield instructions and the finalizers that release engine records.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Reflection/MemberInfo.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Core/SetupCoroutine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/InternalCalls.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"

using ZelvoEngine::AsyncOperation;
using ZelvoEngine::Coroutine;
using ZelvoEngine::SetupCoroutine;
using ZelvoEngine::WaitForSeconds;
using managed::Ref;
using managed::String;

namespace coroutinetest {
class Scripted : public managed::Object {
    MANAGED_CLASS(Scripted, managed::Object)
public:
    // Count and Add change the same counter, so a result also proves that the call reached this
    // instance: Count gives 1, then Add(5) gives 6.
    int32_t Count() { return ++m_Calls; }
    int32_t Add(int32_t amount) { return m_Calls += amount; }
    // Greet and Zero are the static pair for InvokeStatic, one with a parameter and one without.
    static Ref<String> Greet(Ref<String> name) { return String::FromUtf8("hello " + name->ToUtf8()); }
    static int32_t Zero() { return 0; }
    int32_t m_Calls = 0;
};
}  // namespace coroutinetest

MANAGED_REGISTER(coroutinetest::Scripted, "CoroutineTests", "Game", "Scripted")
{
    MANAGED_METHOD(Count);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Greet);
    MANAGED_METHOD(Zero);
    MANAGED_FIELD(m_Calls);
}

namespace {
// Counts releases of coroutines and operations together. The finalizer test resets it once, so its
// expected values add up through the test: 0, 1, 1, 2.
int s_Releases = 0;
void ReleaseCoroutine(managed::Object*) { ++s_Releases; }
// The engine refuses to release an operation it does not have.
void InternalDestroy(managed::Object* operation) {
    auto* self = static_cast<AsyncOperation*>(operation);
    // Raises before the counter is reached, so a refused operation is not counted as released.
    if (self == nullptr || self->nativeOperation == reinterpret_cast<void*>(0xBAD)) RaiseNullReferenceExceptionFormat("GetRef");
    ++s_Releases;
}
// Both release functions must be registered before a finalizer with a record runs, so this happens
// during static initialization.
const bool s_FinalizerCallsRegistered = [] {
    RegisterInternalCall("ZelvoEngine.Coroutine::ReleaseCoroutine", &ReleaseCoroutine);
    RegisterInternalCall("ZelvoEngine.AsyncOperation::InternalDestroy", &InternalDestroy);
    return true;
}();

int32_t Int(const Ref<managed::Object>& boxed) { return managed::Unbox<int32_t>(boxed.Get()); }
}  // namespace

TEST(SetupCoroutineTest, InvokesByNameWithNoArgumentForNullAndOneOtherwise) {
    Ref<coroutinetest::Scripted> scripted = managed::New<coroutinetest::Scripted>();
    // A null argument means a call without arguments, which matches Count's empty parameter list.
    EXPECT_EQ(Int(SetupCoroutine::InvokeMember(scripted.Get(), String::FromUtf8("Count"), nullptr)), 1);
    EXPECT_EQ(Int(SetupCoroutine::InvokeMember(scripted.Get(), String::FromUtf8("Add"), managed::Box<int32_t>(5).Get())), 6);
    // Null is not passed on as Add's parameter. The lookup is for an Add without parameters, and
    // there is none.
    EXPECT_MANAGED_THROW(SetupCoroutine::InvokeMember(scripted.Get(), String::FromUtf8("Add"), nullptr), managed::MissingMethodException);
    // A null receiver raises NullReferenceException, not the MissingMethodException of a failed
    // lookup.
    EXPECT_MANAGED_THROW(SetupCoroutine::InvokeMember(nullptr, String::FromUtf8("Count"), nullptr), managed::NullReferenceException);

    managed::Object* type = coroutinetest::Scripted::StaticClass()->GetSystemType();
    // The temporary string lives until the end of the full expression, so its raw pointer stays
    // valid throughout the call.
    Ref<managed::Object> greeting = SetupCoroutine::InvokeStatic(type, String::FromUtf8("Greet"), String::FromUtf8("you").Get());
    EXPECT_EQ(static_cast<String*>(greeting.Get())->ToUtf8(), "hello you");
    EXPECT_EQ(Int(SetupCoroutine::InvokeStatic(type, String::FromUtf8("Zero"), nullptr)), 0);
    EXPECT_MANAGED_THROW(SetupCoroutine::InvokeStatic(nullptr, String::FromUtf8("Zero"), nullptr), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(SetupCoroutine::InvokeStatic(type, String::FromUtf8("Count"), nullptr), managed::MissingMethodException)
        << "an instance method is not found as a static one";
}

TEST(YieldInstructionTest, TheEngineFindsTheClassesByName) {
    managed::Image* engine = managed::Image::Find(kEngineAssemblyName);
    ASSERT_NE(engine, nullptr);
    // Renaming one of these classes on the script side would break the lookup by name, and the
    // failing name is printed.
    for (const char* name : {"WaitForSeconds", "WaitForFixedUpdate", "WaitForEndOfFrame", "Coroutine", "AsyncOperation"})
        EXPECT_NE(engine->FindClass("ZelvoEngine", name), nullptr) << name;
    EXPECT_EQ(managed::New<WaitForSeconds>(1.5f)->seconds, 1.5f);
    // The field must be found under this exact name too, not just be reachable from C++.
    EXPECT_NE(WaitForSeconds::StaticClass()->FindField("seconds"), nullptr);
}

TEST(FinalizerTest, FinalizersReleaseOnlyARecordTheyHoldAndLogWhatFails) {
    ASSERT_TRUE(s_FinalizerCallsRegistered);
    LogMessageCapture log;
    s_Releases = 0;
    // An operation made by script holds no engine record, so its finalizer must neither call the
    // engine nor log.
    Ref<AsyncOperation> madeByScript = managed::New<AsyncOperation>();
    madeByScript->Finalize();
    EXPECT_EQ(s_Releases, 0);
    EXPECT_EQ(log.Count(), 0u);

    Ref<AsyncOperation> held = managed::New<AsyncOperation>();
    // The address is never dereferenced here; InternalDestroy just compares it, so a non-null
    // value is enough to count as a held record.
    held->nativeOperation = reinterpret_cast<void*>(0x1234);
    held->Finalize();
    EXPECT_EQ(s_Releases, 1);

    Ref<AsyncOperation> refused = managed::New<AsyncOperation>();
    refused->nativeOperation = reinterpret_cast<void*>(0xBAD);
    // The engine's exception must not leave the finalizer. It ends up in the log, where the text
    // given to the raise is looked for.
    EXPECT_NO_THROW(refused->Finalize());
    EXPECT_TRUE(log.Contains("GetRef")) << "the error is logged, not raised";

    Ref<Coroutine> coroutine = managed::New<Coroutine>();
    coroutine->Finalize();
    // Still 1 from the held operation: neither the refused one nor a Coroutine without a record
    // added to it.
    EXPECT_EQ(s_Releases, 1);
    coroutine->nativeCoroutine = reinterpret_cast<void*>(0x10);
    coroutine->Finalize();
    EXPECT_EQ(s_Releases, 2);
}
