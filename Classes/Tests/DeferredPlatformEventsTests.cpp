// The four deferred platform events: one call per posted flag, in their fixed
// order, once per step, through the common script methods.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/DeferredPlatformEvents.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace shellevents
{
// The classes below are registered in an image of their own, where Method looks them up by this
// name.
inline constexpr const char* kImage = "ShellEventsTestAssembly";
// Shared by the static methods, which have no instance to record into; the fixture empties it.
std::vector<std::string> g_Calls;

class Display : public managed::Object
{
    MANAGED_CLASS(Display, managed::Object)
public:
    static void FireDisplaysUpdated() { g_Calls.push_back("displays"); }
};

class ADBannerView : public managed::Object
{
    MANAGED_CLASS(ADBannerView, managed::Object)
public:
    // Posts a later event of the order and itself again, then fails.
    static void FireBannerWasClicked()
    {
        // Recorded before anything else, so the call shows up although the method fails. Both
        // events are posted before the throw, which would otherwise skip them.
        g_Calls.push_back("clicked");
        PostInterstitialLoadedEvent();
        PostBannerClickedEvent();
        managed::Throw<managed::InvalidOperationException>("banner failed");
    }
    static void FireBannerWasLoaded() { g_Calls.push_back("loaded"); }
};

class ADInterstitialAd : public managed::Object
{
    MANAGED_CLASS(ADInterstitialAd, managed::Object)
public:
    static void FireInterstitialWasLoaded() { g_Calls.push_back("interstitial"); }
};
}  // namespace shellevents

// Statics of one source file are initialised from top to bottom. Standing above the registrations,
// this line has the corlib image requested before anything they initialise; the value itself is
// not needed.
static const bool s_CorlibFirst = (managed::GetCorlibImage() != nullptr);

MANAGED_REGISTER(shellevents::Display, shellevents::kImage, "ZelvoEngine", "Display")
{
    MANAGED_METHOD(FireDisplaysUpdated);
}

MANAGED_REGISTER(shellevents::ADBannerView, shellevents::kImage, "ZelvoEngine", "ADBannerView")
{
    MANAGED_METHOD(FireBannerWasClicked);
    MANAGED_METHOD(FireBannerWasLoaded);
}

MANAGED_REGISTER(shellevents::ADInterstitialAd, shellevents::kImage, "ZelvoEngine", "ADInterstitialAd")
{
    MANAGED_METHOD(FireInterstitialWasLoaded);
}

namespace
{
// Finds a static method without parameters, by class and method name, in the test's own image.
ScriptingMethodRef Method(const char* className, const char* methodName)
{
    managed::Class* klass = ScriptingClassFromName(managed::Image::Find(shellevents::kImage), "ZelvoEngine", className);
    return ScriptingFindMethod(klass, methodName, 0, kScriptingMethodStaticOnly);
}

class DeferredEventsTest : public ::testing::Test
{
protected:
    DeferredEventsTest()
    {
        ResetDeferredPlatformEvents();
        shellevents::g_Calls.clear();
        // The method table is filled by hand, so the events reach the recording classes above.
        m_Common.fireDisplaysUpdated = Method("Display", "FireDisplaysUpdated");
        m_Common.fireBannerWasClicked = Method("ADBannerView", "FireBannerWasClicked");
        m_Common.fireBannerWasLoaded = Method("ADBannerView", "FireBannerWasLoaded");
        m_Common.fireInterstitialWasLoaded = Method("ADInterstitialAd", "FireInterstitialWasLoaded");
    }
    // The posted flags outlive the fixture and would otherwise be delivered in another test.
    ~DeferredEventsTest() override { ResetDeferredPlatformEvents(); }

    CommonScriptingClasses m_Common;
};

TEST_F(DeferredEventsTest, PostedEventsAreDeliveredOnceInTheirOrderInTheNextStep)
{
    LogMessageCapture log;
    // Posted in another order than they are delivered, and the click twice, so the expected list
    // shows both the fixed order and the single call per flag.
    PostBannerLoadedEvent();
    PostBannerClickedEvent();
    PostBannerClickedEvent();
    PostDisplaysUpdatedEvent();
    EXPECT_TRUE(shellevents::g_Calls.empty()) << "posting only sets flags";
    ProcessDeferredPlatformEvents(&m_Common);
    // The failing method is logged and the step goes on; the interstitial it posted comes in the same
    // step, and its own event posted again is lost.
    EXPECT_EQ(shellevents::g_Calls, (std::vector<std::string>{"displays", "clicked", "loaded", "interstitial"}));
    EXPECT_TRUE(log.Contains("banner failed"));
    shellevents::g_Calls.clear();
    // An empty second step shows that the click posted from inside its own handler was not kept
    // for later.
    ProcessDeferredPlatformEvents(&m_Common);
    EXPECT_TRUE(shellevents::g_Calls.empty());
}

TEST_F(DeferredEventsTest, MissingMethodsAreSkippedAndTheirFlagsStillCleared)
{
    // Only the banner-loaded method is set, so the displays event has nothing to call.
    CommonScriptingClasses partial;
    partial.fireBannerWasLoaded = m_Common.fireBannerWasLoaded;
    PostDisplaysUpdatedEvent();
    PostBannerLoadedEvent();
    ProcessDeferredPlatformEvents(&partial);
    EXPECT_EQ(shellevents::g_Calls, (std::vector<std::string>{"loaded"}));
    PostBannerLoadedEvent();
    // Without a method table nothing can be called, yet the flag is cleared: the next step has all
    // methods and still delivers nothing, leaving the one call from before.
    ProcessDeferredPlatformEvents(nullptr);
    ProcessDeferredPlatformEvents(&m_Common);
    EXPECT_EQ(shellevents::g_Calls.size(), 1u);
}
}  // namespace
