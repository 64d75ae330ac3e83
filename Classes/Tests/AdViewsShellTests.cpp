// The shell's ad views over the scripted ad layer, in a started application controller whose
// engine records its pauses: banner places by layout code, hiding below the parent, taps that
// pause the engine only for ads shown inside the application and the clicked event in the next
// frame, and interstitials that pause the engine while the main view is hidden behind them and
// reload after a failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/DeferredPlatformEvents.h"
#include "Classes/EngineCalls.h"
#include "Classes/ShellScreen.h"
#include "Classes/ShellState.h"
#include "Classes/Tests/ConsoleLines.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Classes/UI/ZelvoADBanner.h"
#include "Classes/UI/ZelvoInterstitialAd.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/Managed/Managed.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/View.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Settings/ScreenManager.h"

namespace adviewsshell
{
inline constexpr const char* kImage = "AdViewsShellTestAssembly";
// Script events in the order they arrived; the fixture empties it before each test.
std::vector<std::string> g_ScriptCalls;

// Plays the script side of banners: its methods only record that they were called, which shows in
// which frame an event got through.
class ADBannerView : public managed::Object
{
    MANAGED_CLASS(ADBannerView, managed::Object)
public:
    static void FireBannerWasClicked() { g_ScriptCalls.push_back("clicked"); }
    static void FireBannerWasLoaded() { g_ScriptCalls.push_back("loaded"); }
};

class ADInterstitialAd : public managed::Object
{
    MANAGED_CLASS(ADInterstitialAd, managed::Object)
public:
    static void FireInterstitialWasLoaded() { g_ScriptCalls.push_back("interstitial loaded"); }
};
}  // namespace adviewsshell

// Statics of one source file are initialised from top to bottom, so the corlib image is asked for
// before any static that the registrations below define.
static const bool s_CorlibBeforeAds = (managed::GetCorlibImage() != nullptr);

// Image, namespace and names have to match what Method looks up, as the fixture finds the methods
// by these strings.
MANAGED_REGISTER(adviewsshell::ADBannerView, adviewsshell::kImage, "ZelvoEngine", "ADBannerView")
{
    MANAGED_METHOD(FireBannerWasClicked);
    MANAGED_METHOD(FireBannerWasLoaded);
}

MANAGED_REGISTER(adviewsshell::ADInterstitialAd, adviewsshell::kImage, "ZelvoEngine", "ADInterstitialAd")
{
    MANAGED_METHOD(FireInterstitialWasLoaded);
}

namespace adviewsshell
{
namespace
{
// An engine that does no work and remembers its pauses. IsEnginePaused answers with the last value
// set, while the list keeps every call, so a repeated pause shows up as an extra entry.
class PauseRecordingEngine : public EngineCalls
{
public:
    void InitEngineWithoutGraphics(const std::string&) override {}
    void StartEngineGraphics() override {}
    void LoadFirstLevel() override {}
    void CleanupEngine() override {}
    bool RunEngineFrame() override { return false; }
    void RunEngineFrameForced() override {}
    void UpdateInputForFrame() override {}
    void SetEngineFocus(bool) override {}
    void SetEnginePaused(bool value) override
    {
        paused = value;
        pauses.push_back(value);
    }
    bool IsEnginePaused() override { return paused; }

    bool paused = false;
    std::vector<bool> pauses;
};

// Finds a static method without parameters in the image registered above.
ScriptingMethodRef Method(const char* className, const char* methodName)
{
    managed::Class* klass = ScriptingClassFromName(managed::Image::Find(kImage), "ZelvoEngine", className);
    return ScriptingFindMethod(klass, methodName, 0, kScriptingMethodStaticOnly);
}

// Starts an application on the headless backend for each test and takes it down afterwards. The
// shell's state, the deferred events and the interstitial presentation state outlive a fixture, so
// they are reset on both sides and no test sees what another left.
class AdViewsShellTest : public testing::Test
{
protected:
    AdViewsShellTest() : m_Backend(shellinputtest::VirtualSixtyHertz())
    {
        std::string error;
        EXPECT_TRUE(m_Backend.Start(error));
        ResetShellState();
        ResetShellScreen();
        ComputeSystemVersionFlags();
        ResetDeferredPlatformEvents();
        ZelvoInterstitialAd::ResetPresentationState();
        g_ScriptCalls.clear();
        uikit::Bundle::Main().SetPath("/nonexistent-bundle");
        m_Controller = std::make_unique<ZelvoAppController>(m_Engine);
        m_Application = std::make_unique<uikit::Application>(m_Backend, *m_Controller);
        m_Application->Launch();
        m_Application->GetRunLoop().RunOnce();
        // Drops the pauses recorded during launch and the first run loop turn, so the tests
        // compare only those the ads cause.
        m_Engine.pauses.clear();
        // NextFrame hands these methods to the deferred events; they are what connects an ad's
        // event to g_ScriptCalls.
        m_Common.fireBannerWasClicked = Method("ADBannerView", "FireBannerWasClicked");
        m_Common.fireBannerWasLoaded = Method("ADBannerView", "FireBannerWasLoaded");
        m_Common.fireInterstitialWasLoaded = Method("ADInterstitialAd", "FireInterstitialWasLoaded");
        // The expected places follow from this size: the horizontal centre is 240 and the bottom
        // edge 320.
        m_Parent.SetFrame(uikit::Rect{0, 0, 480, 320});
    }
    ~AdViewsShellTest() override
    {
        // The application was built on a reference to the controller, so it goes first.
        m_Application.reset();
        m_Controller.reset();
        ReleaseScreenManager();
        ResetShellScreen();
        ResetShellState();
        ResetDeferredPlatformEvents();
        ZelvoInterstitialAd::ResetPresentationState();
        uikit::SetDeviceProfile(uikit::MakeDefaultDeviceProfile());
    }
    // The frame's deferred-events step.
    void NextFrame() { ProcessDeferredPlatformEvents(&m_Common); }

    // The backend and the engine are declared before the controller and application that refer to
    // them, so they are built earlier and destroyed later.
    uikit::HeadlessBackend m_Backend;
    PauseRecordingEngine m_Engine;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;
    CommonScriptingClasses m_Common;
    uikit::View m_Parent;
    ConsoleLines m_Console;
};

TEST_F(AdViewsShellTest, BannersArePlacedByTheirLayoutCodeAndHideBelowTheParent)
{
    // Code 1 places the banner along the bottom edge.
    ZelvoADBanner banner(&m_Parent, 1);
    ads::BannerView* view = banner.GetView();
    ASSERT_EQ(view->GetSuperview(), &m_Parent);
    EXPECT_FALSE(banner.AdVisible());
    EXPECT_GE(view->GetFrame().y, 320.0) << "below the parent until shown";
    banner.ShowBanner(true);
    EXPECT_TRUE(banner.AdVisible());
    EXPECT_EQ(view->GetCenter().x, 240.0);
    EXPECT_EQ(view->GetFrame().y + view->GetFrame().height, 320.0) << "at the bottom edge";
    EXPECT_EQ(view->GetFrame().width, 480.0);
    // A banner already shown moves at once, without another ShowBanner.
    banner.LayoutBanner(0);
    EXPECT_EQ(view->GetFrame().y, 0.0) << "at the top edge";
    EXPECT_EQ(view->GetCenter().x, 240.0);
    banner.ShowBanner(false);
    // Hiding moves the view and leaves its hidden flag alone. A centre 50 below the parent's
    // bottom edge keeps a view up to 100 high entirely out of the parent.
    EXPECT_FALSE(view->IsHidden());
    EXPECT_EQ(view->GetCenter().y, 320.0 + 50.0);
    EXPECT_GE(view->GetFrame().y, 320.0);

    // A medium rectangle: horizontal 1 (right), vertical 2 (centre); then by hand.
    ZelvoADBanner rectangle(&m_Parent, 6, ads::kAdTypeMediumRectangle);
    rectangle.ShowBanner(true);
    const uikit::Rect frame = rectangle.GetView()->GetFrame();
    EXPECT_EQ(frame.width, 300.0);
    // A width of 300 against the right edge puts x at 180, and the vertical centre is half of 320.
    EXPECT_EQ(frame.x + frame.width, 480.0);
    EXPECT_EQ(rectangle.GetView()->GetCenter().y, 160.0);
    // Code -1 takes the point set here. The fractions show that it is not rounded, and both have
    // an exact binary form, so equality is a fair comparison.
    rectangle.PositionForUserLayout(uikit::Point{200.5, 100.25});
    rectangle.LayoutBanner(-1);
    EXPECT_EQ(rectangle.GetView()->GetCenter().x, 200.5);
    EXPECT_EQ(rectangle.GetView()->GetCenter().y, 100.25);
    // Code 0 means left as well as top, which the full-width banner above could not show.
    rectangle.LayoutBanner(0);
    EXPECT_EQ(rectangle.GetView()->GetFrame().x, 0.0);
    EXPECT_EQ(rectangle.GetView()->GetFrame().y, 0.0);

    // A failed load hides the banner again.
    rectangle.GetView()->FailToReceiveAd("No ad");
    EXPECT_FALSE(rectangle.AdVisible());
    // The whole console text is compared, so the earlier steps must have logged nothing.
    EXPECT_EQ(m_Console.Text(), "ADBannerView error: No ad\n");
    EXPECT_GE(rectangle.GetView()->GetFrame().y, 320.0);
}

TEST_F(AdViewsShellTest, OnlyAnAdShownInsideTheApplicationPausesTheEngineAndTheClickFollowsInTheNextFrame)
{
    {
        ZelvoADBanner banner(&m_Parent, 1);
        ads::BannerView* view = banner.GetView();
        // The loaded event is deferred like the click and arrives with NextFrame.
        view->LoadAd();
        NextFrame();
        EXPECT_EQ(g_ScriptCalls, (std::vector<std::string>{"loaded"}));
        // Tap(true) leaves the application and Tap(false) shows the ad inside it; only the second
        // reaches SetEnginePaused.
        ASSERT_TRUE(view->Tap(true));
        EXPECT_TRUE(m_Engine.pauses.empty()) << "leaving the application pauses nothing here";
        ASSERT_TRUE(view->Tap(false));
        EXPECT_EQ(m_Engine.pauses, (std::vector<bool>{true}));
        EXPECT_TRUE(m_Engine.paused);
        // The engine resumes as soon as the ad is finished, before any frame runs, while the
        // script hears of the click a frame later.
        view->FinishAction();
        EXPECT_EQ(m_Engine.pauses, (std::vector<bool>{true, false}));
        EXPECT_EQ(g_ScriptCalls.size(), 1u) << "the click waits for the next frame";
        NextFrame();
        EXPECT_EQ(g_ScriptCalls, (std::vector<std::string>{"loaded", "clicked"}));
        // A further frame adds nothing, so a delivered click is not sent again.
        NextFrame();
        EXPECT_EQ(g_ScriptCalls.size(), 2u);
        EXPECT_EQ(ads::BannerView::GetAllBannerViews().size(), 1u);
    }
    // The inner block has destroyed the banner by now, and its view has to leave the list of all
    // views.
    EXPECT_TRUE(ads::BannerView::GetAllBannerViews().empty()) << "the banner's view goes with it";
}

TEST_F(AdViewsShellTest, AnInterstitialPausesTheEngineWhileItCoversTheMainView)
{
    uikit::ViewController* root = m_Controller->GetRootViewController();
    ASSERT_NE(root, nullptr);
    // The second argument turns auto-reload off, which decides what GetView returns after the
    // close.
    ZelvoInterstitialAd interstitial(root, false);
    ads::InterstitialAd* ad = interstitial.GetView();
    ASSERT_NE(ad, nullptr);
    ad->Load();
    NextFrame();
    EXPECT_EQ(g_ScriptCalls, (std::vector<std::string>{"interstitial loaded"}));
    EXPECT_EQ(ZelvoInterstitialAd::GetPresentationState(), 0);

    // The state takes two steps, one for showing the ad and one for the main view going behind it,
    // yet the engine is paused once.
    interstitial.Show();
    EXPECT_TRUE(ad->IsPresented());
    EXPECT_EQ(ZelvoInterstitialAd::GetPresentationState(), 2) << "shown, then the main view went behind it";
    EXPECT_EQ(m_Engine.pauses, (std::vector<bool>{true}));
    // A tap inside the covering ad adds no pause of its own: after the close the list still holds
    // a single true and a single false.
    EXPECT_TRUE(ad->Tap(false));
    ad->Close();
    EXPECT_EQ(ZelvoInterstitialAd::GetPresentationState(), 0);
    EXPECT_EQ(m_Engine.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(interstitial.GetView(), nullptr) << "without auto-reload the ad is unloaded";
}

TEST_F(AdViewsShellTest, APresentationStateOfOneIsNotCoveringAndAFailureAlwaysReloads)
{
    // With no controller to present from, Show gets only as far as the first step, and the engine
    // keeps running.
    ZelvoInterstitialAd interstitial(nullptr, false);
    interstitial.Show();
    EXPECT_EQ(ZelvoInterstitialAd::GetPresentationState(), 1) << "no controller: nothing covers the main view";
    EXPECT_TRUE(m_Engine.pauses.empty());
    // The failure replaces this ad, so GetView is asked again afterwards instead of using this
    // pointer.
    ads::InterstitialAd* first = interstitial.GetView();
    first->FailWithError("No fill");
    EXPECT_EQ(m_Console.Text(), "ADInterstitialAd error: No fill\n");
    ASSERT_NE(interstitial.GetView(), nullptr) << "a new ad, though auto-reload is off";
    // One ad in the list means the failed one is gone, not kept beside its replacement.
    EXPECT_EQ(ads::InterstitialAd::GetAllInterstitialAds().size(), 1u);

    ZelvoInterstitialAd reloading(m_Controller->GetRootViewController(), true);
    // All interstitials share the presentation state, so it goes back to 0 before the second one
    // is shown.
    ZelvoInterstitialAd::ResetPresentationState();
    reloading.Show();
    ads::InterstitialAd* shown = reloading.GetView();
    // Unloading an ad while it is shown also ends its presentation: the state returns to 0 and the
    // engine resumes, as after Close.
    shown->Unload();
    EXPECT_EQ(ZelvoInterstitialAd::GetPresentationState(), 0);
    EXPECT_EQ(m_Engine.pauses, (std::vector<bool>{true, false}));
    ASSERT_NE(reloading.GetView(), nullptr) << "auto-reload loads a fresh ad";
    // The fresh ad is loaded but not shown; it waits for another Show.
    EXPECT_FALSE(reloading.GetView()->IsPresented());
}
}  // namespace
}  // namespace adviewsshell
