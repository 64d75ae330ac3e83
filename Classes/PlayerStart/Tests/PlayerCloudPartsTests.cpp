/*
 * Checks that the installed cloud parts are reachable through the client's own entry points: the
 * view factories, the URL event and the class registry. The tests work on process-wide state, the
 * main bundle's info values and the registered classes, so the second one puts back what it
 * changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Plugins/AppLinks.h"
#include "Classes/PlayerStart/PlayerCloudParts.h"
#include "Classes/PlayerStart/PlayerEngineParts.h"
#include "Client/ads/Networks/AdNetworkClasses.h"
#include "Client/apptrack/Packages/AppTrackPackageClasses.h"
#include "Client/core/Cloud.h"
#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/VantorLoginUIImplWrapper.h"
#include "Client/identity/views/SAgeQueryController.h"
#include "Client/identity/views/VantorLoginUIViews.h"
#include "Platform/ClassRegistry/ClassRegistry.h"
#include "Platform/UIKit/Bundle.h"
#include "Quillon/source/lang/Event.h"

// What the player installs before the shell starts, for the cloud client: its views, and the
// application's open-URL entry reaching the client.
TEST(PlayerCloudParts, TheLoginViewsAndTheOpenURLEntryReachTheCloudClient)
{
    InstallPlayerEngineParts();

    std::unique_ptr<svc::VantorLoginUIImplWrapper> views = svc::makeLoginViews();
    // The factories return base types, so the casts show that the player's own views are the ones
    // installed.
    EXPECT_NE(dynamic_cast<svc::VantorLoginUIViews*>(views.get()), nullptr);
    std::unique_ptr<svc::AgeQueryDialog> dialog = svc::makeAgeQueryDialog();
    EXPECT_NE(dynamic_cast<svc::SAgeQueryController*>(dialog.get()), nullptr);

    std::vector<std::string> opened;
    lang::Ptr<lang::event::Link> link =
        lang::event::listen(svc::Cloud::urlOpenedEvent, [&opened](std::string url) { opened.push_back(url); });
    EXPECT_TRUE(ApplicationOpenURL("zelvo://open?level=3", "com.example.launcher"));
    // A null URL is accepted too and arrives at the listener as an empty string.
    EXPECT_TRUE(ApplicationOpenURL(nullptr, nullptr));
    EXPECT_EQ(opened, (std::vector<std::string>{"zelvo://open?level=3", ""}));
}

// The outside networks' fakes are found by name only when the bundle turns them on.
TEST(PlayerCloudParts, OutsideNetworkClassesExistOnlyWhenTheBundleAsksForThem)
{
    const std::vector<std::string> classes = {"CorvelSdk", "MeshgateSdk", "RingletSdk", "VireoSdk",
                                              "ZelvoAdsSdk", "TraceletSdk", "ViewtallySdk"};
    // The off cases must come first, since a registered class stays until it is unregistered. The
    // string "true" is among them because only a real bool turns the networks on.
    for (const uikit::PropertyValue& off : {uikit::PropertyValue(false), uikit::PropertyValue(std::string("true"))})
    {
        uikit::Bundle::Main().SetInfoValue("Zelvo_OutsideNetworks", off);
        InstallOutsideNetworkClasses();
        for (const std::string& name : classes)
            EXPECT_EQ(classregistry::lookup(name), nullptr) << name;
    }
    uikit::Bundle::Main().SetInfoValue("Zelvo_OutsideNetworks", true);
    InstallOutsideNetworkClasses();
    for (const std::string& name : classes)
        EXPECT_NE(classregistry::lookup(name), nullptr) << name;
    // Takes the classes out again, so that later tests in this process do not find them.
    svc::ads::unregisterAdNetworkClasses();
    svc::unregisterAppTrackPackageClasses();
    uikit::Bundle::Main().SetInfoValue("Zelvo_OutsideNetworks", false);
}
