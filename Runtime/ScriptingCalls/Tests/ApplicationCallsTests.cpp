// Application paths and facts, level loads through the player's service, script-level log entries and
// the log forwarder (entries of other threads reach script code on the main thread, in order).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Assets/AsyncOperation.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Mono/MainThreadScriptCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/LogForwarder.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "Runtime/ScriptingCalls/ScriptDisplayHooks.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"
#include "TestSupport/TempDirectory.h"

namespace applicationcallstests_detail
{
using namespace callstest;
using StringRef = managed::Ref<managed::String>;

// One message as the callback received it, with the thread check made at the moment of delivery.
struct ForwardedEntry
{
    std::string message;
    int type;
    bool onMainThread;
};

// A function-local static, because the static callback has no fixture to write to. The fixture
// empties it before each test.
std::vector<ForwardedEntry>& Forwarded()
{
    static std::vector<ForwardedEntry> s_Entries;
    return s_Entries;
}

// The engine's log callback as script code defines it.
class ApplicationStandIn : public managed::Object
{
    MANAGED_CLASS(ApplicationStandIn, managed::Object)
public:
    static void CallLogCallback(managed::Ref<managed::String> message, managed::Ref<managed::String> stackTrace,
                                int32_t type)
    {
        (void)stackTrace;
        std::string text = message->ToUtf8();
        // Recorded before the nested log below, so a nested entry that came back would land after
        // "echo" and fail the checks on the types and the last message.
        Forwarded().push_back({text, type, CurrentThreadIsMainThread()});
        // An entry logged by the callback itself is printed only.
        if (text == "echo")
            LogString("logged inside the callback");
    }
};

class ApplicationCallsTest : public CallsTest
{
protected:
    ApplicationCallsTest()
    {
        // The base constructor has already started the scripting engine, so the class can be set
        // up before a test turns forwarding on.
        ApplicationStandIn::StaticClass();
        Forwarded().clear();
    }
    ~ApplicationCallsTest() override
    {
        // Forwarding goes off first so that no new entry is queued once the queue is emptied. The
        // services are shared by the whole process and would otherwise reach the next test.
        SetLogForwarding(false, false);
        ClearQueuedScriptCalls();
        SetScriptCallServices({});
    }

    // Member initialisers run after the base class constructor, which registers the calls; the
    // lookups here depend on that order.
    void (*setLogCallbackDefined)(bool, bool) = ResolveCall<void(bool, bool)>(
        "ZelvoEngine.Application::SetLogCallbackDefined(System.Boolean,System.Boolean)");
    void (*log)(int32_t, managed::String*, managed::Object*) = ResolveCall<void(int32_t, managed::String*, managed::Object*)>(
        "ZelvoEngine.Debug::Internal_Log(System.Int32,System.String,ZelvoEngine.Object)");
};

TEST_F(ApplicationCallsTest, ScriptLogLevelsBecomeLogTypesAndCallbackEntriesDoNotComeBack)
{
    setLogCallbackDefined(true, false);
    for (int32_t level : {0, 1, 2, 3, -5})
        log(level, Text(("level " + std::to_string(level)).c_str()).Get(), nullptr);
    log(0, Text("echo").Get(), nullptr);
    std::vector<int> types;
    for (const ForwardedEntry& entry : Forwarded())
        types.push_back(entry.type);
    // Levels 0 and 1 become types 3 and 2, while 2, 3 and the out-of-range -5 all become 0. The
    // sixth entry is "echo", logged at level 0 and so again type 3.
    EXPECT_EQ(types, (std::vector<int>{3, 2, 0, 0, 0, 3}));
    EXPECT_EQ(Forwarded().back().message, "echo");

    // With both flags off the next entry is not forwarded, so the count stays at six.
    setLogCallbackDefined(false, false);
    log(0, Text("after").Get(), nullptr);
    EXPECT_EQ(Forwarded().size(), 6u);
}

TEST_F(ApplicationCallsTest, EntriesOfOtherThreadsArriveOnTheMainThreadInOrderAtTheNextFrame)
{
    // The second flag lets entries of other threads through as well; they wait in a queue until
    // RunQueuedScriptCalls.
    setLogCallbackDefined(true, true);
    std::thread worker([] {
        for (int i = 0; i < 20; ++i)
            LogString("worker " + std::to_string(i));
    });
    // After the join all 20 entries have been logged, so an empty list means that they are waiting
    // and not that the worker is late.
    worker.join();
    EXPECT_TRUE(Forwarded().empty());
    // An entry of the main thread is delivered at once and overtakes the waiting ones: 1 + 20 = 21
    // in all, with "main" at index 0 and worker i at index i + 1.
    LogString("main");
    RunQueuedScriptCalls();
    ASSERT_EQ(Forwarded().size(), 21u);
    EXPECT_EQ(Forwarded()[0].message, "main");
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(Forwarded()[i + 1].message, "worker " + std::to_string(i));
        EXPECT_TRUE(Forwarded()[i + 1].onMainThread);
    }

    // Without the threaded flag other threads' entries are only printed.
    Forwarded().clear();
    setLogCallbackDefined(true, false);
    std::thread quiet([] { LogString("unseen"); });
    quiet.join();
    // The queue is run even though nothing is expected in it, so an entry queued by mistake would
    // show up in the check.
    RunQueuedScriptCalls();
    EXPECT_TRUE(Forwarded().empty());
}

TEST_F(ApplicationCallsTest, PathsAndPlatformFacts)
{
    testsupport::TempDirectory folder;
    // Both roots lie in a temporary folder, so the answers can be compared with known paths.
    SetApplicationBundlePath(folder.File("Game.app"));
    SetUserFoldersRoot(folder.File("user"));
    auto string = [](const char* signature) { return ResolveCall<StringRef()>(signature); };
    // Taking the counted reference by value keeps the managed string alive until its text has been
    // copied.
    auto text = [](StringRef value) { return ScriptingStringToCpp(value.Get()); };
    EXPECT_EQ(text(string("ZelvoEngine.Application::get_dataPath()")()), folder.File("Game.app") + "/Data");
    EXPECT_EQ(text(string("ZelvoEngine.Application::get_streamingAssetsPath()")()),
              folder.File("Game.app") + "/Data/Raw");
    std::string persistent = text(string("ZelvoEngine.Application::get_persistentDataPath()")());
    EXPECT_FALSE(persistent.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the subfolder open.
    EXPECT_EQ(persistent.rfind(folder.Path(), 0), 0u) << persistent;
    EXPECT_EQ(ResolveCall<int32_t()>("ZelvoEngine.Application::get_platform()")(), 8);
    EXPECT_FALSE(ResolveCall<bool()>("ZelvoEngine.Application::get_isEditor()")());
    EXPECT_FALSE(ResolveCall<bool()>("ZelvoEngine.Application::get_isWebPlayer()")());
    SetApplicationBundlePath("");
    SetUserFoldersRoot("");
}

// Reports itself complete from the start, so the test can hand over an operation without loading
// anything.
class FinishedOperation : public AsyncOperation
{
public:
    bool IsComplete() const override { return true; }
    float GetProgressFraction() const override { return 1.0f; }
};

TEST_F(ApplicationCallsTest, LevelLoadsHandTheirOperationToTheScriptObject)
{
    auto* loadAsync = ResolveCall<managed::Ref<managed::Object>(managed::String*, int32_t, bool, bool)>(
        "ZelvoEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)");
    // No load service is installed yet, and the call answers null instead of raising.
    EXPECT_TRUE(loadAsync(Text("Missing").Get(), -1, false, false).IsNull());

    // Static, so that the lambda below can set it without a capture.
    static FinishedOperation* s_Operation = nullptr;
    ScriptCallServices services;
    services.queueLevelLoad = [](const std::string& name, int, bool, bool) -> AsyncOperation* {
        if (name != "Known")
            return nullptr;
        s_Operation = new FinishedOperation();
        return s_Operation;
    };
    SetScriptCallServices(services);
    // Now a service is installed but refuses the name, which gives script code the same null
    // answer.
    EXPECT_TRUE(loadAsync(Text("Missing").Get(), -1, false, false).IsNull());
    managed::Ref<managed::Object> operation = loadAsync(Text("Known").Get(), -1, true, false);
    ASSERT_FALSE(operation.IsNull());
    void* native = nullptr;
    // Reads the native pointer straight from the script object's memory, so the check depends on
    // that object's field layout.
    std::memcpy(&native, reinterpret_cast<char*>(operation.Get()) + 16, sizeof(native));
    EXPECT_EQ(native, s_Operation);
    // A count of one makes the script object the sole owner. The destroy call below drops the last
    // reference, so s_Operation must not be read after it.
    EXPECT_EQ(s_Operation->GetRetainCount(), 1);
    // The finaliser's call releases the one reference.
    ResolveCall<void(managed::Object*)>("ZelvoEngine.AsyncOperation::InternalDestroy()")(operation.Get());
}
TEST_F(ApplicationCallsTest, DisplaysAnswerTheShellsSurfacesOrNothing)
{
    auto* size = ResolveCall<void(void*, int32_t*, int32_t*)>(
        "ZelvoEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
    auto* buffers = ResolveCall<void(void*, ScriptRenderBuffer*, ScriptRenderBuffer*)>(
        "ZelvoEngine.Display::GetRenderingBuffersImpl(System.IntPtr,ZelvoEngine.RenderBuffer&,ZelvoEngine.RenderBuffer&)");
    // Starting at -1 shows that the call writes the zeros itself when no hook is installed.
    int32_t width = -1, height = -1;
    size(nullptr, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    // The hooks are plain function pointers, so their lambdas cannot capture; statics give them
    // fixed addresses to compare and return.
    static int s_Screen = 0, s_Color = 0, s_Depth = 0;
    ScriptDisplayHooks hooks;
    hooks.getRenderingSize = [](void* screen, int* w, int* h) {
        *w = screen == &s_Screen ? 640 : 1;
        *h = 480;
    };
    hooks.getRenderBuffers = [](void*, void** color, void** depth) {
        *color = &s_Color;
        *depth = &s_Depth;
    };
    SetScriptDisplayHooks(hooks);
    size(&s_Screen, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The IDs are set beforehand to show that the call fills in the buffer pointer and leaves the
    // ID alone: 7 is still 7 afterwards.
    ScriptRenderBuffer color{7, nullptr}, depth{8, nullptr};
    buffers(&s_Screen, &color, &depth);
    EXPECT_EQ(color.buffer, &s_Color);
    EXPECT_EQ(depth.buffer, &s_Depth);
    EXPECT_EQ(color.renderTextureInstanceID, 7);
    // The fixture's destructor does not remove display hooks, so the test does it here.
    SetScriptDisplayHooks({});
}
}  // namespace applicationcallstests_detail

// Gives the recorder the engine class's script name, ZelvoEngine.Application, within the test
// assembly.
MANAGED_REGISTER(applicationcallstests_detail::ApplicationStandIn, callstest::kTestScriptAssembly, "ZelvoEngine",
                 "Application")
{
    MANAGED_METHOD(CallLogCallback);
}
