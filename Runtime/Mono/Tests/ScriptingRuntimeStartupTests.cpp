/*
 * Exercises the start-up of the script runtime: the list of method names the engine calls on
 * scripts, and the logging of registration problems, finalizer exceptions and null dereferences.
 * Two managed classes provoke the reports: one leaves a declared message unregistered, the other
 * throws from its finalizer and reads a field that starts out null. Each logging test creates its
 * log capture before the action whose report it looks for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/ScriptMessageMethods.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingRuntimeStartup.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace startuptest
{
// A behaviour that declares a collision message without registering it: built on first use, so
// that its registration problem is watched instead of ending the program.
class Bumper : public sftest::MonoBehaviourBase
{
    MANAGED_CLASS(Bumper, sftest::MonoBehaviourBase)
public:
    void Update() {}
    void OnCollisionEnter(managed::Ref<managed::Object>) {}
};

// Fails in two ways: its finalizer throws whenever it runs, and Length dereferences m_Name, which
// stays null until a test assigns it.
class Leaky : public managed::Object
{
    MANAGED_CLASS(Leaky, managed::Object)
public:
    managed::Ref<managed::String> m_Name;
    void Finalize() override { managed::Throw<managed::InvalidOperationException>("leaky finalizer"); }
    int32_t Length() { return m_Name->get_Length(); }
};
}  // namespace startuptest

// The slot is a function-local static, so the class is not built before the first call. That lets
// the test turn fatal reports off beforehand.
managed::Class* startuptest::Bumper::StaticClass()
{
    static managed::ClassSlot s_Slot;
    return s_Slot.Get<Bumper>("StartupTests", "", "Bumper");
}
void startuptest::Bumper::RegisterMembers(managed::ClassBuilder<Bumper>& builder)
{
    // OnCollisionEnter must stay unregistered here, since its absence produces the report the test
    // expects.
    MANAGED_METHOD(Update);
}

MANAGED_REGISTER(startuptest::Leaky, "StartupTests", "", "Leaky")
{
    MANAGED_FIELD(m_Name);
    MANAGED_METHOD(Length);
}

TEST(ScriptMessageMethodsTest, TheListHoldsTheCacheSlotsAndEveryMessageSentToScripts)
{
    InitComponentMessages();
    std::set<std::string> expected = {"Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject",
                                      "OnEnable", "OnDisable", "OnDisableINTERNAL", "OnRenderImage", "OnDrawGizmos",
                                      "OnGUI", "OnValidate", "OnSerializeNetworkView", "OnNetworkInstantiate",
                                      "OnDestroy", "OnAudioFilterRead", "OnDidApplyAnimationProperties"};
    for (const ComponentMessage* message : GetRegisteredComponentMessages())
        if (message->options & kMessageToScripts)
            expected.insert(message->name);
    const std::vector<const char*>& names = GetScriptMessageMethodNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    // Comparing sets hides repeats: a second "Update" would leave the sets equal but make this
    // size one larger.
    EXPECT_EQ(names.size(), expected.size()) << "each name once";
}

TEST(ScriptingRuntimeStartupTest, RuntimeReportsGoToTheLog)
{
    LogMessageCapture log;
    StartScriptingRuntime();
    // The setting is shared by the whole program, so it is saved here and put back once Bumper is
    // built.
    const bool wasFatal = managed::AreRegistrationProblemsFatal();
    managed::SetRegistrationProblemsFatal(false);
    startuptest::Bumper::StaticClass();
    managed::SetRegistrationProblemsFatal(wasFatal);
    EXPECT_TRUE(log.Contains("Script class registration: class 'Bumper' declares 'OnCollisionEnter', which the engine "
                             "calls by name, without registering it"));
    // Update is registered, so the report must not name it.
    EXPECT_FALSE(log.Contains("'Update'"));

    // The temporary holds the only reference, so Reset leaves the object to its throwing
    // finalizer.
    managed::New<startuptest::Leaky>().Reset();
    managed::Collector::Collect();
    EXPECT_TRUE(log.Contains("leaky finalizer")) << "an exception leaving a finalizer is logged";

    // Both hooks are global and would otherwise stay installed for later tests.
    managed::SetRegistrationProblemReporter(nullptr);
    managed::Finalizers::SetExceptionHandler(nullptr);
}

TEST(ScriptingRuntimeStartupTest, ANullDereferenceInScriptCodeIsLoggedAndTheNextCallRuns)
{
    LogMessageCapture log;
    managed::Ref<startuptest::Leaky> leaky = managed::New<startuptest::Leaky>();
    // Without this the finalizer would throw when the test lets go of the object.
    managed::Finalizers::Suppress(leaky.Get());
    ScriptingInvocationNoArgs length(startuptest::Leaky::StaticClass()->FindMethod("Length"));
    length.SetObject(leaky.Get());
    length.SetContextInstanceID(5);
    // m_Name is still null, so Length raises; Invoke keeps the exception inside and answers with a
    // null result.
    EXPECT_TRUE(length.Invoke().IsNull());
    EXPECT_TRUE(log.Contains("NullReferenceException"));

    leaky->m_Name = managed::String::FromUtf8("four");
    // The same invocation object is used again, which shows that the earlier exception left it
    // usable; "four" has 4 characters.
    EXPECT_EQ(managed::Unbox<int32_t>(length.Invoke().Get()), 4);
}
