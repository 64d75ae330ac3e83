// Messages from native code to named game objects: delivered in order once a
// frame, with the console lines for missing objects and receivers, and safe
// against sends from receivers and from other threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Classes/NativeMessageQueue.h"
#include "Classes/Tests/ShellTestScripts.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"

namespace nativemessagetests
{
using shelltestscripts::NativeReceiver;
using shelltestscripts::Received;

// Sends messages to game objects by name, drains the queue by hand and compares what the receivers
// recorded with what the console printed. A send only queues; the object and its method are looked
// up during the drain, so whatever happens to the object in between decides the outcome.
// Received() holds a line for each call, the object's name, a colon and the text, and g_Console
// holds the lines caught by the print hook. Both outlive a single test, as the queue does, so the
// fixture empties them first.
std::vector<std::string> g_Console;

// The arguments are valid only during the call, so the line is formatted at once and kept as a
// string; beyond 511 characters it would be cut.
int CaptureConsole(int, const char* format, va_list args)
{
    char line[512];
    vsnprintf(line, sizeof(line), format, args);
    g_Console.push_back(line);
    return 0;
}

class NativeMessageQueueTest : public shelltestscripts::ShellScriptsTest
{
protected:
    NativeMessageQueueTest()
    {
        // Drained before the clearing and before the hook is set: a message left in the queue may
        // still reach a receiver or print a line, and neither may count for this test.
        Drain();
        g_Console.clear();
        Received().clear();
        SetConsolePrintHook(&CaptureConsole);
    }
    ~NativeMessageQueueTest() override
    {
        Drain();
        SetConsolePrintHook(nullptr);
    }

    static void Drain() { ProcessSendMessageQueue(GetNativeMessageQueue()); }
};

TEST_F(NativeMessageQueueTest, MessagesArriveInOrderAtEveryReceiverOfTheObject)
{
    GameObject& target = Make("Target");
    AddReceiver(target);
    AddReceiver(target, false);
    SendMessage("Target", "OnNative", "first");
    SendMessage("Target", "OnNative", nullptr);
    SendMessage("Target", "Bare", "ignored");
    EXPECT_TRUE(Received().empty()) << "sending never calls script code";
    // Delivery goes message by message, and within a message receiver by receiver: three messages
    // to two components make the six entries below.
    Drain();
    // Both components, the disabled one too; a null text is an empty one; no parameter, no text.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Target:first", "Target:first", "Target:", "Target:",
                                                    "Target:(bare)", "Target:(bare)"}));
    EXPECT_TRUE(g_Console.empty());
    Received().clear();
    Drain();
    EXPECT_TRUE(Received().empty()) << "a message is delivered once";
}

TEST_F(NativeMessageQueueTest, MissingObjectsAndReceiversPrintTheirLinesAndCallNothing)
{
    GameObject& sleeper = Make("Sleeper");
    AddReceiver(sleeper);
    // An inactive object counts as not found, though it has a receiver for the method.
    sleeper.SetActive(false);
    AddReceiver(Make("Awake"));
    SendMessage("Sleeper", "OnNative", "x");
    SendMessage("", "OnNative", "x");
    SendMessage(nullptr, "OnNative", "x");
    SendMessage("Awake", "NoSuchMethod", "x");
    Drain();
    EXPECT_TRUE(Received().empty());
    // The empty and the null name both print as an empty one, hence the two spaces. Awake is
    // found, so its line names the missing function instead.
    EXPECT_EQ(g_Console, (std::vector<std::string>{"SendMessage: object Sleeper not found!\n",
                                                   "SendMessage: object  not found!\n",
                                                   "SendMessage: object  not found!\n",
                                                   "SendMessage: object Awake does not have receiver for function "
                                                   "NoSuchMethod!\n"}));
}

TEST_F(NativeMessageQueueTest, PathsReachActiveChildrenAndALeadingSlashOnlyRoots)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    AddReceiver(child);
    AddReceiver(Make("Root"));
    SendMessage("Parent/Child", "OnNative", "path");
    SendMessage("/Child", "OnNative", "rooted child");
    SendMessage("/Root", "OnNative", "rooted root");
    Drain();
    // Receivers record the object's own name, not the path it was reached by. "/Child" finds
    // nothing because Child has a parent.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Child:path", "Root:rooted root"}));
    EXPECT_EQ(g_Console, (std::vector<std::string>{"SendMessage: object /Child not found!\n"}));
}

TEST_F(NativeMessageQueueTest, AReceiverThatDestroysItsObjectEndsThatMessageQuietly)
{
    GameObject& doomed = Make("Doomed");
    // Two receivers, so that the first one's destroying the object has a second call to prevent:
    // "bye" is recorded once and prints no line. The next message looks the object up anew and
    // fails.
    AddReceiver(doomed);
    AddReceiver(doomed);
    SendMessage("Doomed", "DestroySelf", "bye");
    SendMessage("Doomed", "OnNative", "after");
    Drain();
    EXPECT_EQ(Received(), (std::vector<std::string>{"Doomed:bye"}));
    EXPECT_EQ(g_Console, (std::vector<std::string>{"SendMessage: object Doomed not found!\n"}));
}

TEST_F(NativeMessageQueueTest, ASendFromAReceiverArrivesInTheSameDrain)
{
    AddReceiver(Make("Echo"));
    SendMessage("Echo", "Resend", "ping");
    SendMessage("Echo", "OnNative", "second");
    Drain();
    // "ping+" is queued while "ping" is being delivered, so it lines up behind "second", and the
    // drain goes on until it has delivered that too.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Echo:ping", "Echo:second", "Echo:ping+"}));
}

TEST_F(NativeMessageQueueTest, TextsThatAreNotUtf8OrVeryLongArriveSafely)
{
    AddReceiver(Make("Sink"));
    const std::string longText(1 << 20, 'a');
    // The bytes ff and fe never occur in UTF-8, and c3 begins a two-byte character that does not
    // follow. What text the script gets for them is left open below; only the call itself is
    // required.
    SendMessage("Sink", "OnNative", "\xff\xfe\xc3");
    SendMessage("Sink", "OnNative", longText.c_str());
    Drain();
    ASSERT_EQ(Received().size(), 2u);
    // All 1,048,576 characters must arrive, so no fixed-size buffer may cut them.
    EXPECT_EQ(Received()[1], "Sink:" + longText);
    EXPECT_FALSE(Received()[0].empty());
}

TEST_F(NativeMessageQueueTest, SendsFromOtherThreadsDuringADrainArriveInTheNextOneExactlyOnce)
{
    AddReceiver(Make("Hub"));
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    std::vector<std::thread> senders;
    // The first delivery starts the senders; the drain holds the queue until it ends.
    NativeReceiver::s_DuringReceive = [&] {
        NativeReceiver::s_DuringReceive = nullptr;
        for (int t = 0; t < kThreads; ++t)
            senders.emplace_back([t] {
                for (int i = 0; i < kPerThread; ++i)
                    SendMessage("Hub", "OnNative", (std::to_string(t) + "/" + std::to_string(i)).c_str());
            });
    };
    SendMessage("Hub", "OnNative", "start");
    Drain();
    // Unlike a send from a receiver, which joins the running drain, the sends of other threads
    // wait until it is over.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Hub:start"}));
    // Joined only after the drain, since the senders may be waiting for the queue it holds, and
    // before the next one, so that all messages are queued by then.
    for (std::thread& sender : senders)
        sender.join();
    Received().clear();
    Drain();
    ASSERT_EQ(Received().size(), static_cast<size_t>(kThreads * kPerThread));
    std::map<int, int> next;
    for (const std::string& seen : Received())
    {
        const size_t slash = seen.find('/');
        // In "Hub:2/17" the text starts at position 4 and the slash is at 5, which gives thread 2
        // and index 17.
        const int thread = std::stoi(seen.substr(4, slash - 4));
        const int index = std::stoi(seen.substr(slash + 1));
        // A thread's count starts at 0 in the map, so a lost, doubled or swapped message breaks
        // the sequence; messages of different threads may mix freely.
        EXPECT_EQ(index, next[thread]++) << "each thread's messages keep their order";
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kPerThread);
}
}  // namespace
