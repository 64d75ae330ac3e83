/*
 * Checks how native code calls script methods: argument matching, exception logging, stack trace
 * texts and the rule about which thread may run script code. Thrower supplies the methods to call,
 * and a replacement StackTraceUtility can be switched to throw from its own code. The fixture
 * installs an observer and an unhandled-exception handler, which fill g_InvocationLogged and
 * g_Unhandled for the tests to read. Tests with a worker thread join it before looking at what it
 * wrote, because those records have no lock.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MainThreadScriptCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/Tests/BridgeTestScripts.h"
#include "Runtime/Mono/Tests/BridgeTestSupport.h"
#include "ScriptApi/Core/StackTraceUtility.h"

using namespace bridgetest;

namespace scriptinginvocationtests_detail
{
// A stand-in for the engine's stack-trace utility, in a test image under its name.
class StackTraceUtility : public managed::Object
{
    MANAGED_CLASS(StackTraceUtility, managed::Object)
public:
    static managed::Ref<managed::String> ExtractStackTrace() { return managed::String::FromUtf8(s_Trace); }
    static managed::Ref<managed::String> PostprocessStacktrace(managed::Ref<managed::String> trace, bool strip)
    {
        // Lets a test make the post-processing itself throw, to see that the caller keeps its old
        // output.
        if (s_FailPostprocess)
            managed::Throw<managed::InvalidOperationException>("cannot");
        // The prefix tells the test which value of strip the caller passed.
        return managed::String::FromUtf8((strip ? "post:" : "raw:") + trace->ToUtf8());
    }
    static void ExtractStringFromExceptionInternal(managed::Ref<managed::Object> exception,
                                                   managed::Ref<managed::String>& message,
                                                   managed::Ref<managed::String>& stackTrace)
    {
        if (s_FailExtract)
            managed::Throw<managed::ArgumentException>("again");
        // Both texts are recognisably different from the runtime's own, so a test can tell who
        // described the exception.
        message = managed::String::FromUtf8("extracted: " + managed::Cast<managed::Exception>(exception)->get_Message()->ToUtf8());
        stackTrace = managed::String::FromUtf8("Script:Frame()");
    }
    static void SetProjectFolder(managed::Ref<managed::String>) {}

    static std::string s_Trace;
    static bool s_FailPostprocess;
    static bool s_FailExtract;
};
std::string StackTraceUtility::s_Trace;
bool StackTraceUtility::s_FailPostprocess = false;
bool StackTraceUtility::s_FailExtract = false;

class Thrower : public managed::Object
{
    MANAGED_CLASS(Thrower, managed::Object)
public:
    static bool Truth(bool value) { return value; }
    static void Fail() { managed::Throw<managed::ArgumentException>("broken"); }
    static int32_t Add(int32_t a, int32_t b) { return a + b; }
    static void Count() { ++s_Calls; }

    static int s_Calls;
};
int Thrower::s_Calls = 0;

// One record per logged exception, as the observer received it.
struct Logged
{
    int instanceID;
    std::string message;
    std::string trace;
};
std::vector<Logged> g_InvocationLogged;
// Counts handler calls separately from the log, because an exception can be reported without being
// logged.
int g_Unhandled = 0;

void Observe(managed::Exception*, int instanceID, const std::string& message, const std::string& trace)
{
    g_InvocationLogged.push_back({instanceID, message, trace});
}

void CountUnhandled(managed::Exception*)
{
    ++g_Unhandled;
}

ScriptingMethodRef MethodOf(managed::Class* klass, const char* name)
{
    // With -1 as the parameter count, the same call finds Count with none, Truth with one and Add
    // with two.
    return ScriptingFindMethod(klass, name, -1, 0);
}

// Gives each test empty records and its own observer and handler on top of what BridgeTest sets
// up.
class ScriptingInvocationTest : public BridgeTest
{
protected:
    ScriptingInvocationTest()
    {
        // The records are globals that outlive a test, so they are emptied before the observer can
        // add to them.
        g_InvocationLogged.clear();
        g_Unhandled = 0;
        SetScriptingExceptionLogObserver(&Observe);
        AddScriptingUnhandledExceptionHandler(&CountUnhandled);
    }
    ~ScriptingInvocationTest() override
    {
        SetScriptingExceptionLogObserver(nullptr);
        RemoveScriptingUnhandledExceptionHandler(&CountUnhandled);
        // A flag left on by one test would make the utility throw in the next one.
        StackTraceUtility::s_FailPostprocess = StackTraceUtility::s_FailExtract = false;
    }

    // The stand-in's methods in the manager's table of common methods.
    void UseStackTraceUtility()
    {
        // Works on a reference to the manager's table, so the replacement takes effect at once.
        // Tests that skip this call get the methods of ZelvoEngine::StackTraceUtility.
        CommonScriptingClasses& common = m_Manager->GetCommonClasses();
        common.extractStackTrace = MethodOf(StackTraceUtility::StaticClass(), "ExtractStackTrace");
        common.postprocessStacktrace = MethodOf(StackTraceUtility::StaticClass(), "PostprocessStacktrace");
        common.extractStringFromExceptionInternal =
            MethodOf(StackTraceUtility::StaticClass(), "ExtractStringFromExceptionInternal");
        common.setProjectFolder = MethodOf(StackTraceUtility::StaticClass(), "SetProjectFolder");
    }
};
}  // namespace scriptinginvocationtests_detail

using namespace scriptinginvocationtests_detail;

MANAGED_REGISTER(scriptinginvocationtests_detail::StackTraceUtility, "InvocationTestEngine.dll", "ZelvoEngine",
                 "StackTraceUtility")
{
    MANAGED_METHOD(ExtractStackTrace);
    MANAGED_METHOD(PostprocessStacktrace);
    MANAGED_METHOD(ExtractStringFromExceptionInternal);
    MANAGED_METHOD(SetProjectFolder);
}

MANAGED_REGISTER(scriptinginvocationtests_detail::Thrower, "InvocationTestEngine.dll", "Tests", "Thrower")
{
    MANAGED_METHOD(Truth);
    MANAGED_METHOD(Fail);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Count);
}

TEST_F(ScriptingInvocationTest, ArgumentsAreTrimmedToTheMethodAndCountsMustMatch)
{
    ScriptingInvocation add(MethodOf(Thrower::StaticClass(), "Add"));
    add.AddInt(2);
    // The refused call leaves its argument in place: the 2 added above is still the first operand
    // below.
    EXPECT_TRUE(add.InvokeIfArgumentsMatch().IsNull()) << "one argument for two parameters calls nothing";
    add.AddInt(40);
    add.AddInt(99);
    // Holds 2, 40 and 99 at this point. Add takes two parameters, so 99 is cut and the call
    // returns 2 + 40 = 42.
    add.TrimArgumentsToMethod();
    EXPECT_EQ(add.GetArgumentCount(), 2);
    EXPECT_EQ(managed::Unbox<int32_t>(add.InvokeIfArgumentsMatch().Get()), 42);

    ScriptingInvocation truth(Thrower::StaticClass(), "Truth");
    truth.AddBoolean(false);
    EXPECT_FALSE(truth.InvokeBoolean());
    ScriptingInvocation truthy(Thrower::StaticClass(), "Truth");
    truthy.AddBoolean(true);
    EXPECT_TRUE(truthy.InvokeBoolean());
    // A call refused for its argument count is no exception, so the observer has seen nothing.
    EXPECT_TRUE(g_InvocationLogged.empty());
}

TEST_F(ScriptingInvocationTest, AnExceptionIsLoggedOnceStoredAndReportedUnlessLoggingIsOff)
{
    // Described by the engine's own stack-trace utility, which got the project folder first.
    ScriptingInvocationNoArgs fail(MethodOf(Thrower::StaticClass(), "Fail"));
    fail.SetContextInstanceID(77);
    // The exception does not reach the caller as a C++ exception; Invoke returns null and keeps it
    // for GetLastException.
    EXPECT_TRUE(fail.Invoke().IsNull());
    ASSERT_EQ(g_InvocationLogged.size(), 1u);
    EXPECT_EQ(g_InvocationLogged[0].instanceID, 77);
    EXPECT_EQ(g_InvocationLogged[0].message, "ArgumentException: broken");
    EXPECT_NE(g_InvocationLogged[0].trace.find("Tests.Thrower:Fail()"), std::string::npos) << g_InvocationLogged[0].trace;
    EXPECT_EQ(ZelvoEngine::StackTraceUtility::s_ProjectFolder->ToUtf8(), kScriptingProjectFolderPlaceholder);
    EXPECT_FALSE(fail.GetLastException().IsNull());
    EXPECT_EQ(g_Unhandled, 1);

    // Without the utility the runtime's own texts describe it.
    m_Manager->GetCommonClasses().extractStringFromExceptionInternal = ScriptingMethodRef();
    fail.Invoke();
    ASSERT_EQ(g_InvocationLogged.size(), 2u);
    // This text carries the full class name, while the utility's text above has just the short
    // one. That difference shows which path was taken.
    EXPECT_EQ(g_InvocationLogged[1].message, "System.ArgumentException: broken");
    EXPECT_NE(g_InvocationLogged[1].trace.find("Tests.Thrower:Fail()"), std::string::npos) << g_InvocationLogged[1].trace;
    EXPECT_EQ(g_Unhandled, 2);

    ScriptingInvocationNoArgs quiet(MethodOf(Thrower::StaticClass(), "Fail"));
    // Turns off the log entry alone. The handler is still told, so g_Unhandled rises to 3 while
    // the log stays at 2 entries.
    quiet.SetLogException(false);
    managed::Ref<managed::Exception> thrown;
    // Hands the exception to the caller through the out parameter, even with logging off.
    quiet.InvokeChecked(&thrown);
    EXPECT_FALSE(thrown.IsNull());
    EXPECT_EQ(g_InvocationLogged.size(), 2u);
    EXPECT_EQ(g_Unhandled, 3);
}

TEST_F(ScriptingInvocationTest, AnExceptionIsDescribedByTheStackTraceUtility)
{
    UseStackTraceUtility();
    ScriptingInvocationNoArgs fail(MethodOf(Thrower::StaticClass(), "Fail"));
    fail.Invoke();
    ASSERT_EQ(g_InvocationLogged.size(), 1u);
    EXPECT_EQ(g_InvocationLogged[0].message, "extracted: broken");
    EXPECT_EQ(g_InvocationLogged[0].trace, "Script:Frame()");

    // An extraction that throws is reported and leaves the record as it was.
    StackTraceUtility::s_FailExtract = true;
    fail.Invoke();
    EXPECT_TRUE(m_Log.Contains("Couldn't extract exception string from exception (another exception of class "
                               "'ArgumentException' was thrown while processing the stack trace)"));
    // The second failure is still logged, with an empty message, since the extraction threw before
    // it had set any text.
    EXPECT_EQ(g_InvocationLogged.back().message, "");
}

TEST_F(ScriptingInvocationTest, TheLogHookAddsTheScriptTraceOnTheMainThreadOnly)
{
    UseStackTraceUtility();
    // The hook runs only on the main thread, attached to the runtime.
    managed::Thread* attached = ScriptingThreadAttach(GetScriptingDomain());
    StackTraceUtility::s_Trace = "Game.Thing:Update()";
    struct Case
    {
        // A combination of log mode flags, passed to the hook unchanged.
        int mode;
        std::string raw;
    };
    // By default the engine's file and line follow the script trace on a line of their own. One
    // flag drops that suffix, the other leaves both outputs empty.
    const Case cases[] = {{kLogModeLog, "Game.Thing:Update()\n[Engine.cpp line 12]"},
                          {kLogModeLog | kLogModeNoFileLineInTrace, "Game.Thing:Update()"},
                          {kLogModeLog | kLogModeNoStackTrace, ""}};
    for (const Case& c : cases)
    {
        std::string processed, raw, file = "Engine.cpp";
        int line = 12;
        ScriptingStackTraceLogHook("message", processed, raw, 0, file, line, c.mode, 0);
        EXPECT_EQ(raw, c.raw) << c.mode;
        // The "post:" prefix shows that the hook asks for stripping, and that post-processing gets
        // the raw text with the file and line already added.
        EXPECT_EQ(processed, c.raw.empty() ? "" : "post:" + c.raw) << c.mode;
    }

    std::string processed, raw, file = "Engine.cpp";
    int line = 12;
    // Same input as the first case, but from another thread: the hook has to return without
    // touching its outputs.
    std::thread worker([&] { ScriptingStackTraceLogHook("message", processed, raw, 0, file, line, kLogModeLog, 0); });
    worker.join();
    EXPECT_TRUE(raw.empty());

    // A post-processing that throws leaves its output alone.
    StackTraceUtility::s_FailPostprocess = true;
    std::string output = "unchanged";
    PostprocessScriptingStackTrace("trace", output);
    EXPECT_EQ(output, "unchanged");
    // Ends the attachment made at the top, which the hook needed to call script code.
    ScriptingThreadDetach(attached);
}

TEST_F(ScriptingInvocationTest, ScriptCodeRunsOnTheMainThreadAndOtherThreadsQueueTheirCalls)
{
    // Shared by reference with the worker and the queued call, so it has to live until
    // RunQueuedScriptCalls has returned.
    ScriptingInvocation add(MethodOf(Thrower::StaticClass(), "Add"));
    add.AddInt(1);
    add.AddInt(2);
    managed::Ref<managed::Object> offThread;
    std::thread worker([&] {
        offThread = add.Invoke();
        // Queuing from the worker is allowed and does not run the call. The refused Invoke before
        // it left the arguments 1 and 2 in place, so the queued one yields 3.
        QueueScriptCallForMainThread([&add] { Events().push_back(std::to_string(managed::Unbox<int32_t>(add.Invoke().Get()))); });
    });
    worker.join();
    EXPECT_TRUE(offThread.IsNull());
    EXPECT_TRUE(m_Log.Contains("Script method Add may only be called on the main thread"));
    // Nothing has run yet, although the worker has ended; the call waits for the main thread to
    // empty the queue.
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(GetQueuedScriptCallCount(), 1);
    RunQueuedScriptCalls();
    EXPECT_EQ(Events(), std::vector<std::string>{"3"});
}

// The update passes' call: on the main thread (asked for the first time or not), or on a thread
// reading objects, it runs and logs what the method throws; on any other thread it is refused.
TEST_F(ScriptingInvocationTest, ALoggedCallRunsOnTheMainThreadOrInAReadScopeAndIsRefusedElsewhere)
{
    const ScriptingMethodRef count = MethodOf(Thrower::StaticClass(), "Count");
    const ScriptingMethodRef fail = MethodOf(Thrower::StaticClass(), "Fail");
    Thrower::s_Calls = 0;
    // Makes the thread running this test the main thread, which the two direct calls below depend
    // on.
    SetMainThreadID();
    EXPECT_TRUE(InvokeScriptMethodLogged(count, nullptr, 0)) << "no kept answer yet";
    EXPECT_TRUE(InvokeScriptMethodLogged(count, nullptr, 0)) << "the kept answer";
    // Each flag starts as the opposite of its expected value, so an assignment that never happened
    // would fail the test.
    bool offThread = true, inReadScope = false, failedInReadScope = true;
    std::thread worker([&] {
        offThread = InvokeScriptMethodLogged(count, nullptr, 0);
        // Stays open until the lambda ends, so both calls after it run inside the read scope while
        // the one before it does not.
        const managed::ObjectReadScope reading;
        inReadScope = InvokeScriptMethodLogged(count, nullptr, 0);
        failedInReadScope = InvokeScriptMethodLogged(fail, nullptr, 7);
    });
    worker.join();
    EXPECT_FALSE(offThread);
    EXPECT_TRUE(m_Log.Contains("Script method Count may only be called on the main thread"));
    EXPECT_TRUE(inReadScope);
    EXPECT_FALSE(failedInReadScope);
    // Two calls on the main thread and one in the read scope; the refused call never reached
    // Count.
    EXPECT_EQ(Thrower::s_Calls, 3);
    ASSERT_EQ(g_InvocationLogged.size(), 1u);
    // The 7 given as the last argument comes back as the instance ID of the log entry.
    EXPECT_EQ(g_InvocationLogged[0].instanceID, 7);
    EXPECT_EQ(g_Unhandled, 1);
}

TEST_F(ScriptingInvocationTest, FindMethodByNameFiltersAndSearchesBases)
{
    // The parameterless Update of the base is found past nothing in the derived class.
    ScriptingMethodRef update = FindMethodByName(DerivedRecorder::StaticClass(), "TakeInt", 4);
    EXPECT_TRUE(update.IsNull()) << "filter 4 refuses methods with parameters";
    // The derived class does not declare OnEnable itself, so the search goes on to Recorder and
    // reports that class as the owner.
    EXPECT_EQ(ScriptingMethodGetClass(FindMethodByName(DerivedRecorder::StaticClass(), "OnEnable", 4).method),
              Recorder::StaticClass());
    EXPECT_TRUE(FindMethodByName(DerivedRecorder::StaticClass(), "OnEnable", 8).IsNull()) << "declared only";
    EXPECT_TRUE(FindMethodByClassNames("any.dll", "", "NoSuchClass", "Update", 0).IsNull());
    EXPECT_EQ(FindMethodByClassNames("any.dll", "", "Recorder", "Update", 0), FindMethodByName(Recorder::StaticClass(), "Update", 0));
}
