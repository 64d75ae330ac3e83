#pragma once
// What every social test starts from: a bundle of its own with the social
// services switched on, a fresh manager with the built-in service classes,
// the platform layers at their defaults, user defaults in a file of the
// test's own, a headless application on virtual time, and a collector of the
// client's log.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Client/social/SocialServiceClass.h"
#include "Client/social/SocialServiceManager.h"
#include "Platform/FacebookSdk/ScriptedFacebook.h"
#include "Platform/FacebookSdk/Settings.h"
#include "Platform/PlayerServices/PlayerServices.h"
#include "Platform/SocialAccounts/DeviceAccounts.h"
#include "Platform/SocialAccounts/Worker.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/UserDefaults.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace socialtest {

class SocialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedBundle = uikit::Bundle::Main().GetPath();
        m_savedProfile = uikit::GetDeviceProfile();
        uikit::Bundle::Main().SetPath(bundle.Path());
        uikit::Bundle::Main().SetInfoValue("SocialServicesEnabled", true);
        uikit::Bundle::Main().SetInfoValue("FacebookAppID", std::string("123456"));
        std::string error;
        uikit::UserDefaults::Standard().Open(bundle.File("defaults.json"), error);
        svc::SocialServiceManager::sharedInstance().reset();
        svc::resetSocialServiceClasses();
        playerservices::Settings players;
        players.alias = "Ace";
        players.playerID = "G:1";
        players.storePath = bundle.File("players.json");
        auto services = std::make_unique<playerservices::PlayerServices>(players);
        playerServices = services.get();
        playerservices::InstallPlayerServices(std::move(services));
        facebooksdk::ScriptedFacebook::Reset();
        socialaccounts::DeviceAccounts::Reset();
        socialaccounts::DeviceAccounts::SetScriptedAccounts(std::vector<socialaccounts::Account>());
        prepareDevice();
        driver = std::make_unique<testsupport::UIDriver>();
    }

    // Before the application is made: the device it runs on.
    virtual void prepareDevice() {}

    void TearDown() override
    {
        settle();
        svc::SocialServiceManager::sharedInstance().reset();
        svc::resetSocialServiceClasses();
        driver.reset();
        playerservices::ResetPlayerServices();
        facebooksdk::ScriptedFacebook::Reset();
        socialaccounts::DeviceAccounts::Reset();
        uikit::UserDefaults::Standard().Close();
        uikit::SetDeviceProfile(m_savedProfile);
        uikit::Screen::Main().SetSize(m_savedProfile.screenSize);
        uikit::Screen::Main().SetScale(m_savedProfile.scale);
        uikit::Bundle::Main().SetPath(m_savedBundle);
    }

    uikit::RunLoop& loop() { return driver->GetApplication().GetRunLoop(); }

    // Runs the tasks posted to the main run loop without moving its clock.
    void runPostedTasks()
    {
        if (driver == nullptr)
            return;
        for (int turn = 0; turn < 3; ++turn)
        {
            loop().PerformAfterDelay([]() {}, 0.0);
            loop().RunOnce();
        }
    }

    // Turns the main run loop, clock standing still, until the condition holds
    // (work of other threads comes back through it); false after 20 s of real time.
    bool pumpUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            loop().PerformAfterDelay([]() {}, 0.0);
            loop().RunOnce();
        }
        return true;
    }

    // Waits for the workers of the accounts and player layers, then runs what they posted.
    void settle()
    {
        for (int round = 0; round < 4; ++round)
        {
            socialaccounts::Worker::WaitUntilIdle();
            if (playerServices != nullptr)
                playerServices->WaitUntilIdle();
            runPostedTasks();
        }
    }

    void configure(const std::vector<svc::Social::Service>& services)
    {
        svc::SocialServiceManager::sharedInstance().configure(services);
    }

    void setDevice(int idiom, double width, double height, double scale = 1.0)
    {
        uikit::DeviceProfile profile = uikit::GetDeviceProfile();
        profile.userInterfaceIdiom = idiom;
        profile.screenSize = uikit::Size{width, height};
        profile.scale = scale;
        uikit::SetDeviceProfile(profile);
        uikit::Screen::Main().SetSize(profile.screenSize);
        uikit::Screen::Main().SetScale(scale);
    }

    testsupport::TempDirectory bundle;
    testsupport::LogCollector log;
    // The process's player services while the test runs.
    playerservices::PlayerServices* playerServices = nullptr;
    std::unique_ptr<testsupport::UIDriver> driver;

private:
    std::string m_savedBundle;
    uikit::DeviceProfile m_savedProfile;
};

// Counts the two login notifications of one service.
class NotificationCounter
{
public:
    explicit NotificationCounter(const void* service)
    {
        uikit::NotificationCenter::Default().AddObserver(
            this, "com.tamber.svc:SocialServiceLoggedInNotification", [this](const uikit::Notification&) { ++loggedIn; },
            service);
        uikit::NotificationCenter::Default().AddObserver(
            this, "com.tamber.svc:SocialServiceDidLogoutNotification",
            [this](const uikit::Notification&) { ++loggedOut; }, service);
    }
    ~NotificationCounter() { uikit::NotificationCenter::Default().RemoveObserver(this); }

    int loggedIn = 0;
    int loggedOut = 0;
};

}
