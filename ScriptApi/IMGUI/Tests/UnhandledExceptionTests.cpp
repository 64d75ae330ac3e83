// Exceptions no script code caught reach the engine's catcher, subscribed once when the script
// assemblies load (the test engine makes two script managers): one error entry per exception of
// the chain, on the thread that reported it; the engine goes on. Gizmo calls draw nothing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace unhandledexceptiontest {
// Script code that throws an exception with an inner one.
class Thrower : public managed::Object {
    MANAGED_CLASS(Thrower, managed::Object)
public:
    static void Throw() {
        managed::Ref<managed::Exception> inner = managed::New<managed::InvalidOperationException>(managed::String::FromUtf8("the cause"));
        managed::Throw(managed::Ref<managed::Exception>(
            managed::New<managed::ArgumentException>(managed::String::FromUtf8("the failure"), inner)));
    }
};
}  // namespace unhandledexceptiontest

MANAGED_REGISTER(unhandledexceptiontest::Thrower, kIMGUITestScripts, "", "Thrower") { MANAGED_METHOD(Throw); }

namespace unhandledexceptiontest {

// The lines script code asks for; the engine's own line call draws nothing and tells nothing.
std::vector<std::pair<Vector3f, Vector3f>>& Lines() {
    static std::vector<std::pair<Vector3f, Vector3f>> s_Lines;
    return s_Lines;
}
void RecordLine(Vector3f* from, Vector3f* to) { Lines().emplace_back(*from, *to); }

class UnhandledExceptionTest : public ::testing::Test {
protected:
    UnhandledExceptionTest() {
        static bool s_Ready = [] {
            StartIMGUITestEngineOnce();
            RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawLine", &RecordLine);
            return true;
        }();
        (void)s_Ready;
    }

    // The entries the catcher wrote: what follows its titles.
    std::vector<std::string> CatcherEntries() const {
        std::vector<std::string> entries;
        for (const std::string& message : m_Log.Messages())
            for (const char* title : {"Unhandled Exception: ", "Inner Exception: "})
                if (message.rfind(title, 0) == 0) entries.push_back(message.substr(0, message.find('\n')));
        return entries;
    }

    LogMessageCapture m_Log;
};

TEST_F(UnhandledExceptionTest, AnUncaughtExceptionIsLoggedWithItsInnerOneAndTheEngineGoesOn) {
    ScriptingMethodRef method = FindMethodByName(Thrower::StaticClass(), "Throw", 0);
    ASSERT_FALSE(method.IsNull());
    EXPECT_FALSE(InvokeScriptMethodLogged(method, nullptr, 0));
    std::vector<std::string> expected = {"Unhandled Exception: System.ArgumentException: the failure",
                                         "Inner Exception: System.InvalidOperationException: the cause"};
    std::vector<std::string> main = CatcherEntries();
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].substr(0, expected[0].size()), expected[0]);
    EXPECT_EQ(main[1].substr(0, expected[1].size()), expected[1]);

    // Reported on another attached thread: the same entries, written there.
    m_Log.Clear();
    managed::Ref<managed::Exception> thrown;
    managed::Invoke(method.method, nullptr, nullptr, &thrown);
    ASSERT_FALSE(thrown.IsNull());
    std::thread worker([&] {
        managed::Thread* attached = managed::Thread::Attach(managed::Domain::GetRoot());
        ReportUnhandledScriptingException(thrown.Get());
        managed::Thread::Detach(attached);
    });
    worker.join();
    EXPECT_EQ(CatcherEntries().size(), 2u);

    // Something thrown that is not an exception is not logged, and nothing else happens.
    m_Log.Clear();
    managed::AppDomain::get_CurrentDomain()->RaiseUnhandledException(managed::Ref<managed::Object>(managed::String::FromUtf8("x")), false);
    EXPECT_TRUE(CatcherEntries().empty());
}

TEST_F(UnhandledExceptionTest, GizmoCallsDrawNothing) {
    using ZelvoEngine::Gizmos;
    using ZelvoEngine::Vector3;
    m_Log.Clear();
    Lines().clear();
    Gizmos::DrawLine(Vector3(1, 2, 3), Vector3(4, 5, 6));
    Gizmos::DrawRay(Vector3(1, 2, 3), Vector3(0, 0, 5));
    Gizmos::DrawWireSphere(Vector3(), -1);
    Gizmos::DrawSphere(Vector3(), 1e30f);
    Gizmos::DrawWireCube(Vector3(), Vector3(1, 1, 1));
    Gizmos::DrawCube(Vector3(), Vector3(-1, 0, 1));
    Gizmos::DrawIcon(Vector3(), managed::Ref<managed::String>());
    Gizmos::set_color(ZelvoEngine::Color(1, 0, 0, 1));
    Gizmos::set_matrix(ZelvoEngine::Matrix4x4());
    EXPECT_EQ(m_Log.Count(), 0u);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1].first, Vector3f(1, 2, 3));
    EXPECT_EQ(Lines()[1].second, Vector3f(1, 2, 8)) << "a ray ends at its start plus its direction";
}
}  // namespace unhandledexceptiontest
