#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Plugins/AppLinks.h"
#include "Classes/PlayerStart/PlayerEngineParts.h"
#include "Client/core/Cloud.h"
#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/VantorLoginUIImplWrapper.h"
#include "Client/identity/views/SAgeQueryController.h"
#include "Client/identity/views/VantorLoginUIViews.h"
#include "Quillon/source/lang/Event.h"

// What the player installs before the shell starts, for the cloud client: its views, and the
// application's open-URL entry reaching the client.
TEST(PlayerCloudParts, TheLoginViewsAndTheOpenURLEntryReachTheCloudClient)
{
    InstallPlayerEngineParts();

    std::unique_ptr<svc::VantorLoginUIImplWrapper> views = svc::makeLoginViews();
    EXPECT_NE(dynamic_cast<svc::VantorLoginUIViews*>(views.get()), nullptr);
    std::unique_ptr<svc::AgeQueryDialog> dialog = svc::makeAgeQueryDialog();
    EXPECT_NE(dynamic_cast<svc::SAgeQueryController*>(dialog.get()), nullptr);

    std::vector<std::string> opened;
    lang::Ptr<lang::event::Link> link =
        lang::event::listen(svc::Cloud::urlOpenedEvent, [&opened](std::string url) { opened.push_back(url); });
    EXPECT_TRUE(ApplicationOpenURL("zelvo://open?level=3", "com.example.launcher"));
    EXPECT_TRUE(ApplicationOpenURL(nullptr, nullptr));
    EXPECT_EQ(opened, (std::vector<std::string>{"zelvo://open?level=3", ""}));
}
