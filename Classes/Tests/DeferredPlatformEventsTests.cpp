// The four deferred platform events: one call per posted flag, in their fixed
// order, once per frame; and the call of a static script method by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/DeferredPlatformEvents.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace shellevents
{
inline constexpr const char* kImage = "ShellEventsTestAssembly";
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
    static void FireBannerWasClicked()
    {
        g_Calls.push_back("clicked");
        managed::Throw<managed::InvalidOperationException>("banner failed");
    }
    // Instance methods are not what the events call.
    void FireBannerWasLoaded() { g_Calls.push_back("instance"); }
};
}  // namespace shellevents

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

namespace
{
std::vector<std::string> g_Recorded;

void Record(const char* className, const char* methodName)
{
    g_Recorded.push_back(std::string(className) + "." + methodName);
    // A later event of the order posted from inside an earlier one is delivered in the same step;
    // the event itself posted again is lost.
    if (std::string(methodName) == "FireBannerWasClicked")
    {
        PostInterstitialLoadedEvent();
        PostBannerClickedEvent();
    }
}

class DeferredEventsTest : public ::testing::Test
{
protected:
    DeferredEventsTest()
    {
        ResetDeferredPlatformEvents();
        g_Recorded.clear();
        SetStaticScriptMethodCall(&Record);
    }
    ~DeferredEventsTest() override
    {
        SetStaticScriptMethodCall(nullptr);
        ResetDeferredPlatformEvents();
    }
};

TEST_F(DeferredEventsTest, PostedEventsAreDeliveredOnceInTheirOrderInTheNextStep)
{
    PostBannerLoadedEvent();
    PostBannerClickedEvent();
    PostBannerClickedEvent();
    PostDisplaysUpdatedEvent();
    EXPECT_TRUE(g_Recorded.empty()) << "posting only sets flags";
    ProcessDeferredPlatformEvents();
    EXPECT_EQ(g_Recorded, (std::vector<std::string>{"Display.FireDisplaysUpdated", "ADBannerView.FireBannerWasClicked",
                                                    "ADBannerView.FireBannerWasLoaded",
                                                    "ADInterstitialAd.FireInterstitialWasLoaded"}));
    g_Recorded.clear();
    ProcessDeferredPlatformEvents();
    EXPECT_TRUE(g_Recorded.empty());
}

TEST(StaticScriptMethodCall, FindsStaticMethodsByNameAndLogsWhatTheyThrow)
{
    managed::Image* image = managed::Image::Find(shellevents::kImage);
    ASSERT_NE(image, nullptr);
    shellevents::g_Calls.clear();
    LogMessageCapture log;
    CallStaticScriptMethod(image, "Display", "FireDisplaysUpdated");
    CallStaticScriptMethod(image, "ADBannerView", "FireBannerWasClicked");
    CallStaticScriptMethod(image, "ADBannerView", "FireBannerWasLoaded");
    CallStaticScriptMethod(image, "ADInterstitialAd", "FireInterstitialWasLoaded");
    CallStaticScriptMethod(nullptr, "Display", "FireDisplaysUpdated");
    EXPECT_EQ(shellevents::g_Calls, (std::vector<std::string>{"displays", "clicked"}));
    EXPECT_TRUE(log.Contains("banner failed"));
}
}  // namespace
