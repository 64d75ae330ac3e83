// The order of the coroutine calls' checks: the argument first, then the kind of `this`.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"

namespace coroutinecallstests_detail
{
using namespace callstest;
using ObjectRef = managed::Ref<managed::Object>;

// Adds nothing to CallsTest; the subclass gives these tests a suite name of their own.
class CoroutineCallsTest : public CallsTest
{
};

// Most calls here are wrong in two ways at once, so the message tells which check ran first: a
// wrong `this` with a null argument gives the null exception, the same `this` with an argument
// gives the ArgumentException.
TEST_F(CoroutineCallsTest, NullArgumentsRaiseBeforeThisIsCheckedAndOnlyBehavioursRunCoroutines)
{
    // The first C++ parameter is `this`, which the managed signature leaves out, so each function
    // type has one parameter more than its text.
    auto* startAuto = ResolveCall<ObjectRef(managed::Object*, managed::Object*)>(
        "ZelvoEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)");
    auto* startByName = ResolveCall<ObjectRef(managed::Object*, managed::String*, managed::Object*)>(
        "ZelvoEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)");
    auto* stopByName = ResolveCall<void(managed::Object*, managed::String*)>(
        "ZelvoEngine.MonoBehaviour::StopCoroutine(System.String)");
    auto* stopByEnumerator = ResolveCall<void(managed::Object*, managed::Object*)>(
        "ZelvoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)");
    auto* stopByCoroutine = ResolveCall<void(managed::Object*, managed::Object*)>(
        "ZelvoEngine.MonoBehaviour::StopCoroutine_Auto(ZelvoEngine.Coroutine)");

    GameObject& gameObject = Make("Runner");
    managed::Object* behaviour = AddScript(gameObject, Receiver::StaticClass());
    // A live wrapper that is not null but belongs to a game object, so it fails the kind check and
    // nothing earlier.
    managed::Object* notBehaviour = Wrap(&gameObject);
    // A string is enough in place of an enumerator: it is passed only with notBehaviour, and that
    // call ends at the kind check before the routine would be run.
    managed::Ref<managed::String> routine = Text("not an enumerator");
    // Made directly and not by starting a routine. It is not null, yet stopping by it raises the
    // null exception even on a proper behaviour.
    ObjectRef emptyCoroutine = ScriptingObjectNew(GetCommonScriptingClasses().coroutine);
    ASSERT_FALSE(emptyCoroutine.IsNull());

    const char* const kNull = "NullReferenceException: (null)";
    EXPECT_EQ(Raised([&] { startAuto(nullptr, nullptr); }), kNull);
    EXPECT_EQ(Raised([&] { startAuto(notBehaviour, nullptr); }), kNull);
    EXPECT_EQ(Raised([&] { startByName(notBehaviour, nullptr, nullptr); }), kNull);
    EXPECT_EQ(Raised([&] { stopByEnumerator(notBehaviour, nullptr); }), kNull);
    EXPECT_EQ(Raised([&] { stopByCoroutine(behaviour, emptyCoroutine.Get()); }), kNull);
    EXPECT_EQ(Raised([&] { startAuto(notBehaviour, routine.Get()); }),
              "ArgumentException: Coroutines can only be started from a MonoBehaviour");
    // The value is null here as well, but the kind of `this` is what gets reported, so a null
    // value is not refused the way a null name is.
    EXPECT_EQ(Raised([&] { startByName(notBehaviour, Text("Ping").Get(), nullptr); }),
              "ArgumentException: Coroutines can only be started from a MonoBehaviour");
    EXPECT_EQ(Raised([&] { stopByEnumerator(notBehaviour, routine.Get()); }),
              "ArgumentException: Coroutines can only be stopped on a MonoBehaviour");
    // Stopping by a null name stops nothing and raises nothing.
    EXPECT_EQ(Raised([&] { stopByName(behaviour, nullptr); }), "");
}
}  // namespace coroutinecallstests_detail
