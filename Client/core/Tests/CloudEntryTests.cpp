/*
 * Drives the static Cloud entry points and the advertising identifier functions from outside, with
 * a monotonic clock that moves only when a test moves it. The fixture installs that clock, empties
 * the event queue and calls onResume, so a test starts from a known time; its destructor takes the
 * handler and the clock away again. Log records travel from lang::log::print through the installed
 * handler into g_lines, which takeLines empties. The death test and the advertising test do
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Client/core/AdvertisingIdentifier.h"
#include "Client/core/Cloud.h"
#include "Client/core/QuillonLogger.h"
#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Bundle.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/TempDirectory.h"

using svc::Cloud;

namespace {

// Counts milliseconds: adding 50 makes a call posted with a delay of 0.05 seconds due. Atomic, so
// a read from another thread is well defined while a test moves it.
std::atomic<int64_t> g_entryClock(0);
int64_t entryClock()
{
    return g_entryClock.load();
}

// Guards g_lines, because the handler runs on whichever threads are logging at the moment.
std::mutex g_linesMutex;
std::vector<std::string> g_lines;
void collectLine(const char* line)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.emplace_back(line);
}

// Swapping leaves the shared list empty, so a second call returns only what was logged since the
// first.
std::vector<std::string> takeLines()
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    std::vector<std::string> lines;
    lines.swap(g_lines);
    return lines;
}

// The huge step makes delayed calls due at once; the repeated rounds also give a call posted by an
// earlier call its chance to run.
void drainEntryQueue()
{
    for (int i = 0; i < 3; ++i)
        lang::event::process(1000000.0f);
}

}

class CloudEntryPoints : public ::testing::Test
{
protected:
    // The clock has to be in place before onResume, because resuming takes the current time as the
    // point from which the next update measures. Draining first keeps calls left over from earlier
    // tests out of the results.
    CloudEntryPoints()
    {
        g_entryClock = 5000000;
        lang::setMonotonicClockSource(&entryClock);
        drainEntryQueue();
        Cloud::onResume();
    }
    // The handler goes first, so that whatever is logged while draining no longer reaches
    // collectLine. The final takeLines discards leftovers that would otherwise show up in the next
    // test.
    ~CloudEntryPoints() override
    {
        Cloud::setLogHandler(nullptr);
        drainEntryQueue();
        lang::setMonotonicClockSource(nullptr);
        takeLines();
    }

    // Posts calls due after each delay and answers which of them one update ran.
    static std::vector<float> dueAfterOneUpdate(int64_t millis, const std::vector<float>& delays)
    {
        // Calls that are not yet due stay in the queue after this function returns and run in a
        // later drain. They share ownership of the list, since a reference to a local would dangle
        // by then.
        auto ran = std::make_shared<std::vector<float>>();
        for (float delay : delays)
            lang::event::postDelay(delay, lang::event::processEvent, std::function<void()>([ran, delay]() {
                                       ran->push_back(delay);
                                   }));
        g_entryClock += millis;
        Cloud::update();
        return *ran;
    }
};

TEST_F(CloudEntryPoints, UpdateAdvancesTheQueueByTheTimeSinceTheLastUpdateAtMostAFifthOfASecond)
{
    EXPECT_EQ(dueAfterOneUpdate(0, {0.0f, 0.001f}), (std::vector<float>{0.0f}));
    drainEntryQueue();
    Cloud::update();
    EXPECT_EQ(dueAfterOneUpdate(50, {0.04f, 0.05f, 0.06f}), (std::vector<float>{0.04f, 0.05f}));
    drainEntryQueue();
    Cloud::update();
    EXPECT_EQ(dueAfterOneUpdate(5000, {0.2f, 0.21f}), (std::vector<float>{0.2f}));
}

TEST_F(CloudEntryPoints, ResumeRestartsTheTimeAndRaisesItsEvent)
{
    int resumed = 0;
    int paused = 0;
    lang::Ptr<lang::event::Link> onResume = lang::event::listen(Cloud::resumeEvent, [&resumed]() { ++resumed; });
    lang::Ptr<lang::event::Link> onPause = lang::event::listen(Cloud::pauseEvent, [&paused]() { ++paused; });
    Cloud::onPause();
    // A minute passes during the pause. If onResume did not restart the time, the update at the
    // end would advance by the capped 0.2 seconds and also run the call at 0.001.
    g_entryClock += 60000;
    Cloud::onResume();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(dueAfterOneUpdate(0, {0.0f, 0.001f}), (std::vector<float>{0.0f}));
}

TEST_F(CloudEntryPoints, OpenedUrlsRaiseTheirEventWithTheUrl)
{
    std::vector<std::string> urls;
    lang::Ptr<lang::event::Link> link =
        lang::event::listen(Cloud::urlOpenedEvent, [&urls](std::string url) { urls.push_back(url); });
    // The listener takes the URL alone; the second argument does not reach it.
    Cloud::handleOpenUrl("game://open?x=1", "launcher");
    EXPECT_EQ(urls, (std::vector<std::string>{"game://open?x=1"}));
}

// A tag appears in parentheses and is left out with them when empty. A level outside the known
// ones prints as UNKNOWN. A record with a null file name comes out as its bare text, without level
// or tag even when a tag was given. Each form ends with a newline.
TEST_F(CloudEntryPoints, TheLogHandlerGetsOneLinePerRecord)
{
    Cloud::setLogHandler(&collectLine);
    EXPECT_EQ(Cloud::getLogHandler(), &collectLine);
    lang::log::print("net", "file.cpp", "f", 1, lang::log::Error, "down");
    lang::log::print("", "file.cpp", "f", 1, lang::log::Error, "down");
    lang::log::print("", "file.cpp", "f", 1, static_cast<lang::log::Level>(9), "odd");
    lang::log::print("tag", nullptr, "f", 1, lang::log::Info, "bare %d%%", 5);
    Cloud::setLogHandler(nullptr);
    lang::log::print("net", "file.cpp", "f", 1, lang::log::Error, "dropped");
    EXPECT_EQ(takeLines(),
              (std::vector<std::string>{"[ERROR] (net): down\n", "[ERROR]: down\n", "[UNKNOWN]: odd\n", "bare 5%\n"}));
}

TEST_F(CloudEntryPoints, WithoutAHandlerTheSinkAllocatesNothing)
{
    svc::QuillonLogger sink;
    sink.registerOnce();
    // A long message makes any formatting visible: had the sink built the line without a handler,
    // its capacity would no longer be 0.
    lang::log::print("net", "file.cpp", "f", 1, lang::log::Error, "%s", std::string(1000, 'x').c_str());
    EXPECT_EQ(sink.getCapacity(), 0);
    sink.setHandler(&collectLine);
    // This line sets the capacity checked below: 3 for the tag, 5 for the level name, 11 for the
    // text and 14 more make 33. The shorter line that follows must leave it at that.
    lang::log::print("net", "file.cpp", "f", 1, lang::log::Error, "longer line");
    lang::log::print("net", "file.cpp", "f", 1, lang::log::Error, "short");
    // Sized for the longest line so far; never shrunk.
    EXPECT_EQ(sink.getCapacity(), static_cast<int32_t>(std::string("net").size() + 5 + 11 + 14));
    EXPECT_EQ(takeLines(), (std::vector<std::string>{"[ERROR] (net): longer line\n", "[ERROR] (net): short\n"}));
}

// Eight threads write 300 lines each through one handler. Every thread has its own digit in the
// tag and its own letter in the payload, so a line mixed from two threads gives itself away.
TEST_F(CloudEntryPoints, LinesOfThreadsLoggingAtOnceStayWhole)
{
    Cloud::setLogHandler(&collectLine);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t]() {
            const std::string tag = "t" + std::to_string(t);
            for (int i = 0; i < 300; ++i)
            {
                // Lengths change all the time, so the buffer keeps growing under the others.
                const std::string payload(static_cast<size_t>((i * 37 + t * 11) % 400 + 1), static_cast<char>('a' + t));
                lang::log::print(tag, "file.cpp", "f", 1, lang::log::Info, "%s", payload.c_str());
            }
        });
    // All threads must have ended before the handler is removed, or late lines would be dropped
    // and the count of 2400 would not be reached.
    for (std::thread& thread : threads)
        thread.join();
    Cloud::setLogHandler(nullptr);

    const std::vector<std::string> lines = takeLines();
    ASSERT_EQ(lines.size(), 8u * 300u);
    for (const std::string& line : lines)
    {
        // The shortest possible line is "[INFO] (t0): a" with its newline, 15 characters. The
        // check also keeps the index below within the string.
        ASSERT_GE(line.size(), 15u);
        // "[INFO] (t" takes positions 0 to 8, so the thread's digit stands at 9. A wrong character
        // there yields a head that does not match, and the next assertion stops the test.
        const int t = line[9] - '0';
        const std::string head = "[INFO] (t" + std::to_string(t) + "): ";
        ASSERT_EQ(line.compare(0, head.size(), head), 0) << line;
        // Cuts off the head and the closing newline, leaving only the repeated letter.
        const std::string payload = line.substr(head.size(), line.size() - head.size() - 1);
        EXPECT_EQ(payload, std::string(payload.size(), static_cast<char>('a' + t))) << line;
        EXPECT_EQ(line.back(), '\n');
    }
}

// Were a second logger added by the second call, the captured output would hold each line twice.
// The record with a null file name is printed bare and, unlike with the log handler, without a
// newline.
TEST_F(CloudEntryPoints, StdoutLoggingIsOneLoggerHoweverOftenItIsSwitchedOn)
{
    testing::internal::CaptureStdout();
    Cloud::enableStdoutLogging();
    Cloud::enableStdoutLogging();
    lang::log::print("net", "file.cpp", "f", 1, lang::log::Warning, "100%% %s", "up");
    lang::log::print("", nullptr, "f", 1, static_cast<lang::log::Level>(7), "bare");
    EXPECT_TRUE(Cloud::isStdoutLoggingEnabled());
    Cloud::disableStdoutLogging();
    lang::log::print("net", "file.cpp", "f", 1, lang::log::Warning, "gone");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[WARNING] (net): 100% up\nbare");
    EXPECT_FALSE(Cloud::isStdoutLoggingEnabled());
}

TEST(CloudEntryPointsDeathTest, TheFirstInitializationSetsTheFoldersAndLaterOnesOnlyLog)
{
    // In this style the child process runs the test from its beginning instead of going on from a
    // fork, so threads and state of earlier tests are not carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own: the folders are set once per process.
    EXPECT_EXIT(
        {
            testsupport::LogCollector log;
            testsupport::TempDirectory first;
            testsupport::TempDirectory second;
            uikit::SetApplicationHome(first.Path());
            Cloud::initialize("Publisher", "Product");
            const bool set = io::getAppDataPath() == first.Path() + "/Documents" &&
                             io::getCachePath() == first.Path() + "/Caches/" &&
                             io::getResourcePath() == uikit::Bundle::Main().GetPath();
            uikit::SetApplicationHome(second.Path());
            Cloud::initialize("/some/where");
            const bool kept = io::getAppDataPath() == first.Path() + "/Documents";
            const bool logged =
                log.contains("initDefaultPaths - publisherName :Publisher, productName :Product, absolutePath :") &&
                log.contains("initDefaultPaths - publisherName :, productName :, absolutePath :/some/where");
            std::exit(set && kept && logged ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The identifier is given out only while the first field of the state is true: with it false, the
// same "AD-ID" yields an empty string and tracking counts as disabled.
TEST(ClientAdvertising, NoIdentifierUnlessTheServiceAnswersOne)
{
    EXPECT_EQ(svc::ads::getAdvertisingIdentifier(), "");
    EXPECT_FALSE(svc::ads::isAdvertisingTrackingEnabled());
    advertising::SetAdvertisingState({true, "AD-ID", true});
    EXPECT_EQ(svc::ads::getAdvertisingIdentifier(), "AD-ID");
    EXPECT_TRUE(svc::ads::isAdvertisingTrackingEnabled());
    advertising::SetAdvertisingState({false, "AD-ID", true});
    EXPECT_EQ(svc::ads::getAdvertisingIdentifier(), "");
    EXPECT_FALSE(svc::ads::isAdvertisingTrackingEnabled());
    // The state outlives the test, so the default is put back for whatever runs next.
    advertising::SetAdvertisingState({});
}
