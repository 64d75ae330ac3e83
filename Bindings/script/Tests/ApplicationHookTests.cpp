// Svc.Cloud's hooks over the client's process-wide state, and Svc.VersionInfo records.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Bindings/generated/script/Cloud.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/VersionInfo.h"
#include "Bindings/script/CloudLog.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/SdkGlobals.h"
#include "Client/core/Cloud.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Log.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/ManagedExceptions.h"

namespace {

using managed::Ref;
using managed::String;
using testsupport::ThrownMessage;

// Drives the script-level Svc.Cloud and Svc.VersionInfo wrappers and mostly reads the effect back
// from the native svc::Cloud, io and lang state beneath them, so a case acts on one layer and
// checks on the other. Time is moved by hand with advanceClocks, and queued calls run when
// Svc::Cloud::update pumps. Refused arguments are checked by the text of the exception that
// ThrownMessage returns. Much of the state belongs to the process and outlives a test, which is
// why the fixture puts the timeout back and the log test clears its callback.
Ref<String> HookText(const char* text) { return String::FromUtf8(text); }

class ApplicationHooks : public testsupport::CloudFakeTest {
protected:
    // The timeout is process-wide, so a value left here would be seen by the next test. A
    // destructor also runs when a failed ASSERT ends the body early.
    ~ApplicationHooks() override { svc::Cloud::setNetworkTimeout(timeoutBefore); }

    // Posts a call `delay` seconds ahead; `ran` tells whether the pump has gone that far.
    struct Due {
        // The listener holds this object's address, so a Due must stay where it was built and not
        // be copied or moved. On destruction the link goes before the event, because members die
        // in reverse order.
        explicit Due(float delay) {
            link = lang::event::listen(event, [this]() { ran = true; });
            lang::event::postDelay(delay, event);
        }
        lang::event::Event<void()> event;
        lang::Ptr<lang::event::Link> link;
        bool ran = false;
    };

    // Read while the fixture is being built, before a test body can change it.
    int32_t timeoutBefore = svc::Cloud::getNetworkTimeout();
};

TEST_F(ApplicationHooks, TheDefaultRequestTimeoutFallsBackTo30SecondsForZeroOrLess) {
    // Values are in milliseconds: 0 and -5 both store 30000, while 45000 passes through unchanged.
    for (auto [given, stored] : {std::pair{0, 30000}, {-5, 30000}, {45000, 45000}, {120000, 120000}}) {
        Svc::Cloud::setDefaultRequestTimeout(given);
        EXPECT_EQ(svc::Cloud::getNetworkTimeout(), stored) << given;
    }
}

TEST_F(ApplicationHooks, UpdateAdvancesTheQueueByTheTimeSinceTheLastPumpAtMostAFifthOfASecond) {
    // This first pump sets the moment the next one measures from, so time spent before the test
    // does not count.
    Svc::Cloud::update();
    // The delays lie on either side of the cap. After the 10 s pause the queue moves 0.2 s, which
    // reaches 0.15 but leaves 0.25 with 0.05 s to go.
    Due within(0.15f), beyond(0.25f);
    advanceClocks(10000);  // a long pause
    Svc::Cloud::update();
    EXPECT_TRUE(within.ran);
    EXPECT_FALSE(beyond.ran) << "a pump advances 0.2 s at most";

    // A 50 ms step is below the cap and counts in full: 0.04 s is reached, 0.06 s is not.
    Due short1(0.04f), short2(0.06f);
    advanceClocks(50);
    Svc::Cloud::update();
    EXPECT_TRUE(short1.ran);
    EXPECT_FALSE(short2.ran);

    // Right after a resume the pump measures from the resume.
    Due soon(0.01f);
    // Measured from the last pump, these 5 s would advance the queue by the full 0.2 s and run the
    // 0.01 s call. The resume moves the starting point, so nothing is due.
    advanceClocks(5000);
    Svc::Cloud::onResume();
    EXPECT_EQ(Svc::Cloud::update(), 0);
    EXPECT_FALSE(soon.ran);
}

TEST_F(ApplicationHooks, PauseResumeAndOpenedUrlsReachTheirEventsAndANullTextPostsNothing) {
    // One string gathers the events in arrival order, so the single comparison at the end checks
    // order, content and the absence of extra events.
    std::string seen;
    lang::Ptr<lang::event::Link> paused = lang::event::listen(svc::Cloud::pauseEvent, [&]() { seen += "pause "; });
    lang::Ptr<lang::event::Link> resumed = lang::event::listen(svc::Cloud::resumeEvent, [&]() { seen += "resume "; });
    lang::Ptr<lang::event::Link> opened =
        lang::event::listen(svc::Cloud::urlOpenedEvent, [&](std::string url) { seen += "url:" + url + " "; });
    Svc::Cloud::onPause();
    Svc::Cloud::onResume();
    Svc::Cloud::onOpenUrl(HookText("game://level/3"));
    Svc::Cloud::onOpenUrl(HookText("game://level/4"), HookText("browser"));
    EXPECT_EQ(ThrownMessage([] { Svc::Cloud::onOpenUrl(Ref<String>()); }), "null string");
    // The address is valid here and only the second text is null, so both arguments must be
    // checked before the event is posted.
    EXPECT_EQ(ThrownMessage([] { Svc::Cloud::onOpenUrl(HookText("game://x"), Ref<String>()); }), "null string");
    EXPECT_EQ(seen, "pause resume url:game://level/3 url:game://level/4 ");
}

TEST_F(ApplicationHooks, TheLifecycleEventAndTheApplicationStringReachTheirEventsAndANullTextPostsNothing) {
    std::string seen;
    lang::Ptr<lang::event::Link> spare = lang::event::listen(svc::Cloud::spareEvent, [&]() { seen += "event "; });
    lang::Ptr<lang::event::Link> text =
        lang::event::listen(svc::Cloud::applicationStringEvent, [&](std::string value) { seen += "text:" + value + " "; });
    Svc::Cloud::onLifecycleEvent();
    SvcNative::Cloud_notifyApplicationString(HookText("ready"));
    // No proxy member offers the text: the stub's report is raised as a proxy would.
    EXPECT_EQ(ThrownMessage([] {
                  SvcNative::Cloud_notifyApplicationString(Ref<String>());
                  Svc::RaisePendingException();
              }),
              "null string");
    EXPECT_EQ(seen, "event text:ready ");
}

TEST_F(ApplicationHooks, ASecondInitializeKeepsTheFoldersAndLogsItsNames) {
    Svc::SdkGlobals::StartApp(HookText("Publisher"), HookText("Product"));
    // Copied as text before the second initialize, so the comparisons below do not depend on what
    // the getters return later.
    const std::string data = io::getAppDataPath(), cache = io::getCachePath(), resources = io::getResourcePath();
    Svc::Cloud::initialize(HookText("Other"), HookText("Names"));
    Svc::Cloud::initializeWithPath(HookText("/elsewhere"));
    EXPECT_EQ(io::getAppDataPath(), data);
    EXPECT_EQ(io::getCachePath(), cache);
    EXPECT_EQ(io::getResourcePath(), resources);
    // The folders stay as they were, so the logged names show that the second call did arrive.
    EXPECT_TRUE(log.contains("initDefaultPaths - publisherName :Other, productName :Names"));
    EXPECT_EQ(ThrownMessage([] { Svc::Cloud::initialize(Ref<String>(), HookText("Product")); }), "null string");
}

TEST_F(ApplicationHooks, StandardOutputLoggingIsOneLoggerAndThePlatformMessageChecksItsArguments) {
    Svc::Cloud::enableStdoutLogging();
    // If each enable added a logger of its own, the single disable below would leave one running
    // and the flag would stay true.
    Svc::Cloud::enableStdoutLogging();
    EXPECT_TRUE(svc::Cloud::isStdoutLoggingEnabled());
    Svc::Cloud::disableStdoutLogging();
    EXPECT_FALSE(svc::Cloud::isStdoutLoggingEnabled()) << "one disable ends the one logger";
    Svc::Cloud::disableStdoutLogging();

    Ref<Svc::StringDict> values = managed::New<Svc::StringDict>();
    Svc::Cloud::onPlatformMessage(HookText("a"), HookText("b"), values);
    // The expected text spells out the native parameter type, so it changes whenever that C++
    // signature does.
    EXPECT_EQ(ThrownMessage([&] { Svc::Cloud::onPlatformMessage(HookText("a"), HookText("b"), Ref<Svc::StringDict>()); }),
              "std::map< std::string,std::string,std::less< std::string > > const & type is null");
    EXPECT_EQ(ThrownMessage([&] { Svc::Cloud::onPlatformMessage(Ref<String>(), HookText("b"), values); }), "null string");
    values->Dispose();
}

TEST_F(ApplicationHooks, TheServerRootsAreSecureAddresses) {
    for (const Ref<String>& root :
         {Svc::Cloud::get_ServerUrlProduction(), Svc::Cloud::get_ServerUrlTestA(), Svc::Cloud::get_ServerUrlTestB()}) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(root->ToUtf8().rfind("https://", 0), 0u) << root->ToUtf8();
        EXPECT_NE(root->ToUtf8().back(), '/');
    }
}

TEST(VersionRecords, ANewRecordStartsEmptyAndItsFieldsChangeAlone) {
    Ref<Svc::VersionInfo> record = managed::New<Svc::VersionInfo>();
    EXPECT_EQ(record->get_major() + record->get_minor() + record->get_patch() + record->get_build(), 0);
    EXPECT_EQ(record->get_text()->ToUtf8(), "");
    record->set_major(3);
    EXPECT_EQ(record->get_major(), 3);
    EXPECT_EQ(record->get_text()->ToUtf8(), "") << "the text is not kept in step";
    record->set_text(HookText("9.9"));
    EXPECT_EQ(record->get_major(), 3);
    EXPECT_EQ(ThrownMessage([&] { record->set_text(Ref<String>()); }), "null string");
    // The record prints its text and not its numbers: major is 3 here, yet the result is 9.9. It
    // also shows that the refused null left the earlier text in place.
    EXPECT_EQ(record->toString()->ToUtf8(), "9.9");
    record->Dispose();
}

TEST(VersionRecords, TheTwoConstantsRefuseEveryChange) {
    for (const Ref<Svc::VersionInfo>& constant : {Svc::SdkGlobals::get_SdkVersion(), Svc::SdkGlobals::get_FrameworkVersion()}) {
        // Taken before the refused changes, to show afterwards that set_text threw without
        // altering the record.
        const std::string text = constant->get_text()->ToUtf8();
        EXPECT_MANAGED_THROW(constant->set_major(7), managed::InvalidOperationException);
        EXPECT_MANAGED_THROW(constant->set_build(7), managed::InvalidOperationException);
        EXPECT_MANAGED_THROW(constant->set_text(HookText("7")), managed::InvalidOperationException);
        EXPECT_EQ(constant->get_text()->ToUtf8(), text);
    }
    // These numbers are written out by hand and must follow the constants when those change.
    EXPECT_EQ(Svc::SdkGlobals::get_SdkVersion()->get_major(), 2);
    EXPECT_EQ(Svc::SdkGlobals::get_FrameworkVersion()->get_patch(), 38);
}

}  // namespace

namespace {

// Kept outside the test because the callback is a plain function and cannot capture a local. The
// test empties it first, so lines from an earlier run do not count.
std::vector<std::string> g_LogLines;
void RecordLogLine(managed::Ref<managed::String> line) { g_LogLines.push_back(line->ToUtf8()); }

TEST_F(ApplicationHooks, TheClientsLogLinesReachAStaticLogFunctionUntilItIsCleared) {
    g_LogLines.clear();
    Svc::CloudLog::setLogCallback(Svc::CloudLog::LogCallback::FromFunction(&RecordLogLine));
    lang::log::write("Test", lang::log::Info, "frame %d", 12);
    // Joining here makes sure the worker's line is written while the callback is still set, and
    // that the vector is never touched by two threads at once.
    std::thread([] { lang::log::write("Test", lang::log::Info, "from a worker"); }).join();
    // An empty delegate ends the delivery, so the third line must not raise the count above 2.
    Svc::CloudLog::setLogCallback({});
    lang::log::write("Test", lang::log::Info, "after the end");
    // Fatal on purpose: the lines below index both entries.
    ASSERT_EQ(g_LogLines.size(), 2u);
    EXPECT_NE(g_LogLines[0].find("frame 12"), std::string::npos) << g_LogLines[0];
    EXPECT_NE(g_LogLines[1].find("from a worker"), std::string::npos);
    // Only a static function can stand behind the native-callable entry.
    EXPECT_MANAGED_THROW(Svc::CloudLog::setLogCallback(Svc::CloudLog::LogCallback::FromCallable(this, [](Ref<String>) {})),
                         managed::ArgumentException);
}

}  // namespace
