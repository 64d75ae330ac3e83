/*
 * Tests the path of a log message: a hook may first rewrite its trace, file and line, then it is
 * printed to the console at a level taken from its mode and handed to a registered callback. The
 * fixture captures the console output, while callbacks record what they get in a global, since
 * they are plain functions without a user pointer. Both callback and hook are process-wide and
 * must be removed after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Tests/LogCapture.h"
#include "Runtime/Core/ThreadID.h"

namespace logtests
{
struct CallbackRecord
{
    std::vector<std::string> messages;
    std::vector<std::string> secondTraces;
    std::vector<int> kinds;
};
CallbackRecord g_Callback;

void RecordingCallback(const std::string& message, const std::string& secondTrace, int kind)
{
    g_Callback.messages.push_back(message);
    g_Callback.secondTraces.push_back(secondTrace);
    g_Callback.kinds.push_back(kind);
}

// Logs again from inside the callback. Were that message not dropped, it would call this function
// again without end.
void RelogCallback(const std::string& message, const std::string& secondTrace, int kind)
{
    RecordingCallback(message, secondTrace, kind);
    LogMessage("inner", 0, "", 7, kLogModeError, 0, 0);
}

// Changes the message's details through the reference parameters; the message text itself is const
// and stays as logged.
void TraceHook(const std::string& message, std::string& secondTrace, std::string& trace, int errorNumber,
               std::string& file, int& line, int mode, int instanceID)
{
    trace = "trace of " + message;
    secondTrace = "second";
    file = "Wheel.script";
    line = 99;
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Callback = CallbackRecord(); }
    // Runs before the capture member is destroyed, so no test callback or hook stays registered
    // for the next test.
    void TearDown() override
    {
        SetLogCallback(nullptr, false);
        SetLogMessageHook(nullptr);
    }
    LogCapture capture;
};


TEST_F(LogTest, ErrorPrintsMessageFileAndLineOnLevelZero)
{
    LogMessage("M", 0, "", 42, kLogModeError, 0, 0);
    // A non-zero error number adds "Error: 5 " in front of the file name; with zero, as above,
    // that part is left out.
    LogMessage("M", 5, "", 42, kLogModeError, 0, 0);

    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, kConsoleLevelError);
    EXPECT_EQ(lines[0].text, "M\n \n(Filename:  Line: 42)\n\n");
    EXPECT_EQ(lines[1].text, "M\n \n(Error: 5 Filename:  Line: 42)\n\n");
}

TEST_F(LogTest, ModeSelectsKindAndConsoleLevel)
{
    struct Case
    {
        int mode;
        LogKind kind;
        int level;
    };
    // Kind and level are chosen separately: 0x200 and 0x1000 are both warnings but print at levels
    // 2 and 0, and 0x804 is an error printed at level 3. Combined bits also show which kind wins.
    const Case cases[] = {
        {0x1, kLogKindError, 0},    {0x2, kLogKindAssert, 1},     {0x4, kLogKindLog, 3},
        {0x200, kLogKindWarning, 2}, {0x80, kLogKindWarning, 2},  {0x1000, kLogKindWarning, 0},
        {0x804, kLogKindError, 3},  {0x20104, kLogKindException, 3}, {0x11, kLogKindError, 0},
        {0x8011, kLogKindError, 0}, {0x400, kLogKindLog, 3},      {0, kLogKindLog, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LogKindFromMode(c.mode), c.kind) << std::hex << c.mode;
        EXPECT_EQ(ConsoleLevelFromMode(c.mode), c.level) << std::hex << c.mode;
    }
}

TEST_F(LogTest, CallbackGetsMessageAndKind)
{
    SetLogCallback(&RecordingCallback, false);
    WarningString("careful");
    ASSERT_EQ(g_Callback.messages.size(), 1u);
    EXPECT_EQ(g_Callback.messages[0], "careful");
    EXPECT_EQ(g_Callback.kinds[0], kLogKindWarning);
    EXPECT_TRUE(capture.Contains("careful\n \n(Filename:  Line: "));
}

TEST_F(LogTest, MessageLoggedFromCallbackIsDropped)
{
    SetLogCallback(&RelogCallback, true);
    LogMessage("outer", 0, "", 1, kLogModeError, 0, 0);

    ASSERT_EQ(g_Callback.messages.size(), 1u);
    EXPECT_EQ(g_Callback.messages[0], "outer");
    EXPECT_TRUE(capture.Contains("outer"));
    EXPECT_FALSE(capture.Contains("inner"));

    // The guard is released afterwards.
    LogMessage("next", 0, "", 1, kLogModeError, 0, 0);
    EXPECT_TRUE(capture.Contains("next"));
}

TEST_F(LogTest, MainThreadOnlyCallbackSkipsWorkerMessages)
{
    // With false, only messages logged on the main thread reach the callback; the worker's message
    // is still printed.
    SetLogCallback(&RecordingCallback, false);
    std::thread worker([] { LogMessage("from worker", 0, "", 3, kLogModeLog, 0, 0); });
    worker.join();
    EXPECT_TRUE(g_Callback.messages.empty());
    EXPECT_TRUE(capture.Contains("from worker"));

    SetLogCallback(&RecordingCallback, true);
    std::thread worker2([] { LogMessage("again", 0, "", 3, kLogModeLog, 0, 0); });
    worker2.join();
    // The join above orders the worker's write before this read, so the unguarded global record
    // can be examined here.
    ASSERT_EQ(g_Callback.messages.size(), 1u);
    EXPECT_EQ(g_Callback.messages[0], "again");
}

TEST_F(LogTest, PreHookAddsTraceAndRewritesFileAndLine)
{
    SetLogMessageHook(&TraceHook);
    SetLogCallback(&RecordingCallback, false);
    LogMessage("boom", 0, "", 5, kLogModeError, 0, 0);

    EXPECT_EQ(capture.All(), "boom\ntrace of boom \n(Filename: Wheel.script Line: 99)\n\n");
    ASSERT_EQ(g_Callback.secondTraces.size(), 1u);
    EXPECT_EQ(g_Callback.secondTraces[0], "second");
}

TEST_F(LogTest, PrintConsoleLinesSkipsEmptyLinesAndCutsAtWidth)
{
    // A width of -1 sets no limit. Empty lines vanish, and the carriage return is dropped along
    // with the line break.
    PrintConsoleLines("\n\nab\r\n\ncd", -1);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "ab\n");
    EXPECT_EQ(lines[1].text, "cd\n");
    EXPECT_EQ(lines[0].level, kConsoleLevelPlain);

    // Takes over the console from the fixture's capture, so it holds only the second call's
    // output. At width 1, "ab" becomes the two lines "a" and "b".
    LogCapture narrow;
    PrintConsoleLines("\n\nab\r\n\ncd", 1);
    EXPECT_EQ(narrow.All(), "a\nb\nc\nd\n");
}

// Atomic because two workers and the main thread can be in the callbacks at the same time.
std::atomic<int> g_MainOnlyCallsOffTheMainThread{0};
std::atomic<int> g_AllThreadsCalls{0};
void MainOnlyCallback(const std::string&, const std::string&, int)
{
    if (!CurrentThreadIsMainThread())
        ++g_MainOnlyCallsOffTheMainThread;
}
void AllThreadsCallback(const std::string&, const std::string&, int) { ++g_AllThreadsCalls; }

// Script code switches the callback and the console while workers log: a worker never pairs one
// callback with another's thread rule.
TEST_F(LogTest, SwitchingTheCallbackWhileWorkersLogKeepsEachCallbackWithItsThreadRule)
{
    g_MainOnlyCallsOffTheMainThread = 0;
    g_AllThreadsCalls = 0;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < 2; ++i)
        workers.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed))
                LogMessage("from worker", 0, "", 1, kLogModeLog, 0, 0);
        });
    for (int round = 0; round < 5000; ++round)
    {
        // Returns zero, so the flood of worker messages stays off standard output.
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        SetLogCallback(&AllThreadsCallback, true);
        // Wait for a worker's message under this setting, so the switches overlap the workers' logging.
        for (const int before = g_AllThreadsCalls.load(); g_AllThreadsCalls.load() == before;)
        {
        }
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        // The callback and its thread rule must change as one. A worker that combined this
        // callback with the previous true would call it off the main thread and be counted.
        SetLogCallback(&MainOnlyCallback, false);
    }
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    // Reset only after the workers have ended, so none of their messages reaches standard output.
    SetConsolePrintHook(nullptr);
    EXPECT_EQ(g_MainOnlyCallsOffTheMainThread.load(), 0);
}

TEST(LogConsoleTest, HookDecidesWhetherStandardOutputIsWritten)
{
    // Static because a lambda used as a plain function pointer can't capture a local. It is set to
    // zero separately, since a static keeps its value when the test is repeated in one process.
    static int hookCalls;
    hookCalls = 0;
    SetConsolePrintHook([](int, const char*, va_list) { ++hookCalls; return 0; });
    testing::internal::CaptureStdout();
    ConsolePrintf("hidden %d\n", 1);
    std::string suppressed = testing::internal::GetCapturedStdout();

    // A non-zero return lets the text through to standard output. The hook is called in both
    // cases, which gives the count of 2.
    SetConsolePrintHook([](int, const char*, va_list) { ++hookCalls; return 1; });
    testing::internal::CaptureStdout();
    ConsolePrintfWarning("shown %d\n", 2);
    std::string shown = testing::internal::GetCapturedStdout();
    SetConsolePrintHook(nullptr);

    EXPECT_EQ(suppressed, "");
    EXPECT_EQ(shown, "shown 2\n");
    EXPECT_EQ(hookCalls, 2);
}

} // namespace logtests
