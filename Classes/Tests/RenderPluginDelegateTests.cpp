// Render-plug-in delegates: the surface record and life-cycle registration of
// the base, and the array delegate's fan-out in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/RenderPluginArrayDelegate.h"
#include "Classes/ShellAssert.h"
#include "Classes/Zelvo/DisplaySurface.h"
#include "Platform/UIKit/NotificationCenter.h"

namespace renderplugintests
{
// One list for all plug-ins, so the order of calls between different plug-ins can be checked, not
// just the order within one.
std::vector<std::string> g_Calls;
std::vector<std::string> g_Assertions;
void RecordAssertion(const char*, const char*, int, const char* message) { g_Assertions.push_back(message); }

// Answers every call, recording its name and tag.
class FullPlugin : public RenderPluginDelegate
{
public:
    explicit FullPlugin(std::string tag) : m_Tag(std::move(tag)) {}
    void MainDisplayInited(ZelvoDisplaySurfaceBase* surface) override
    {
        // The base stores the surface and registers the life-cycle handlers. An override that left
        // this call out would lose both.
        RenderPluginDelegate::MainDisplayInited(surface);
        Record("inited");
    }
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) override { Record("before"); }
    void OnAfterMainDisplaySurfaceRecreate() override { Record("after"); }
    void OnOrientationChange(int orientation) override { Record("orientation " + std::to_string(orientation)); }
    void OnFrameResolved() override { Record("resolved"); }
    void OnDidBecomeActive() override { Record("active"); }
    void OnWillResignActive() override { Record("resign"); }
    void OnDidReceiveMemoryWarning() override { Record("memory"); }
    void OnWillTerminate() override { Record("terminate"); }
    LifeCycleListener GetLifeCycleHandlers() override
    {
        LifeCycleListener handlers;
        // Only this handler is filled in; the others stay empty and their notifications do
        // nothing. It captures the plug-in itself, so the registration must not outlast the
        // object.
        handlers.didBecomeActive = [this](const uikit::Notification&) { Record("didBecomeActive:"); };
        return handlers;
    }

private:
    void Record(const std::string& call) { g_Calls.push_back(m_Tag + " " + call); }
    std::string m_Tag;
};

// Answers only the resolved frame.
class FramePlugin : public RenderPluginDelegate
{
public:
    void OnFrameResolved() override { g_Calls.push_back("frame-only resolved"); }
};

class RenderPluginTest : public ::testing::Test
{
protected:
    RenderPluginTest()
    {
        g_Calls.clear();
        g_Assertions.clear();
        // Failed shell assertions are collected as messages, so a test can check them. The
        // destructor removes the handler again.
        SetShellAssertionHandler(&RecordAssertion);
    }
    ~RenderPluginTest() override { SetShellAssertionHandler(nullptr); }
};

TEST_F(RenderPluginTest, TheArrayCallsItsElementsInOrderAndSkipsWhatTheyDoNotAnswer)
{
    ZelvoDisplaySurfaceGLES surface;
    FullPlugin first("first");
    FramePlugin frameOnly;
    FullPlugin last("last");
    RenderPluginArrayDelegate array;
    // The elements are local objects declared before the array, so they outlive it. The middle one
    // overrides the resolved frame alone, so it appears once in the expected calls, between first
    // and last.
    array.SetDelegateArray({&first, &frameOnly, &last});
    array.MainDisplayInited(&surface);
    array.OnOrientationChange(3);
    array.OnFrameResolved();
    array.OnWillTerminate();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first inited", "last inited", "first orientation 3",
                                                 "last orientation 3", "first resolved", "frame-only resolved",
                                                 "last resolved", "first terminate", "last terminate"}));
    // The surface reaches the array and every element.
    EXPECT_EQ(array.GetMainDisplaySurface(), &surface);
    EXPECT_EQ(first.GetMainDisplaySurface(), &surface);
    EXPECT_EQ(frameOnly.GetMainDisplaySurface(), &surface);
    EXPECT_TRUE(g_Assertions.empty());
}

TEST_F(RenderPluginTest, ThePlugInsOwnLifeCycleHandlersAreRegisteredOnceUntilItGoes)
{
    ZelvoDisplaySurfaceGLES surface;
    // Counted before the plug-in exists, as other code may have observers of its own; the test
    // compares with this number, not with zero.
    const size_t observers = uikit::NotificationCenter::Default().GetObserverCount();
    {
        FullPlugin plugin("p");
        EXPECT_EQ(plugin.GetMainDisplaySurface(), nullptr);
        plugin.MainDisplayInited(&surface);
        // The second call is recorded again, but the handlers are not registered a second time:
        // one posted notification below gives one "didBecomeActive:" entry.
        plugin.MainDisplayInited(&surface);
        uikit::NotificationCenter::Default().Post(uikit::kApplicationDidBecomeActiveNotification, nullptr);
        // The plug-in fills in no handler for this notification, so nothing is recorded. Its
        // OnWillTerminate is a separate path, called by whoever holds the delegate.
        uikit::NotificationCenter::Default().Post(uikit::kApplicationWillTerminateNotification, nullptr);
        EXPECT_EQ(g_Calls, (std::vector<std::string>{"p inited", "p inited", "p didBecomeActive:"}));
    }
    EXPECT_EQ(uikit::NotificationCenter::Default().GetObserverCount(), observers);
}

TEST_F(RenderPluginTest, ANullElementIsReportedAndNothingIsSentToIt)
{
    FullPlugin plugin("p");
    RenderPluginArrayDelegate array;
    array.SetDelegateArray({nullptr, &plugin});
    array.OnFrameResolved();
    // Exactly one report for setting the array and sending one call through it. The element after
    // the null one still gets its call.
    EXPECT_EQ(g_Assertions, (std::vector<std::string>{"only render delegates can be added to RenderPluginArrayDelegate"}));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p resolved"}));
}
}  // namespace
