/*
 * Tests the row of network buttons in the sharing dialog: its layout, the icon that follows the
 * login state, and what a tap does. Scripted services cover layout and plain login or logout,
 * while the real Facebook and Twitter services run against a scripted SDK and scripted device
 * accounts. A tap on a logged-out Twitter button leads to an alert, a direct login or an account
 * picker, depending on how many accounts the device offers and whether access is granted. Device
 * accounts are answered later, so those tests settle after each tap.
 */
#include <gtest/gtest.h>

#include "Client/social/SocialServiceSelectionView.h"
#include "Client/social/Tests/SharingViewsFixture.h"
#include "Client/social/TwitterService.h"
#include "Platform/FacebookSdk/ScriptedFacebook.h"
#include "Platform/SocialAccounts/DeviceAccounts.h"

using svc::Social;
using svc::SocialServiceSelectionView;

namespace {

// Builds a device account of the Twitter type; the description is what the picker lists and what
// becomes the preferred account.
socialaccounts::Account twitterAccount(const std::string& description)
{
    socialaccounts::Account account;
    account.accountType = socialaccounts::kAccountTypeTwitter;
    account.accountDescription = description;
    account.credential = {"k", "s", "t", "ts"};
    return account;
}

}

class ServiceRow : public socialtest::SharingViewsTest
{
protected:
    // The row of the dialog's size, in the window.
    std::unique_ptr<SocialServiceSelectionView> makeRow()
    {
        auto row = std::make_unique<SocialServiceSelectionView>(uikit::Rect{160, 124, 140, 37});
        // The view tree gets a plain pointer while the caller keeps ownership, so the row has to
        // be held for as long as it is to be tapped.
        driver->GetRootView().AddSubview(row.get());
        return row;
    }

    svc::TwitterService* twitter()
    {
        // Configures the real service, not a scripted one. The cast gives null if the manager has
        // no such service under the name.
        configure({Social::TWITTER});
        return dynamic_cast<svc::TwitterService*>(
            svc::SocialServiceManager::sharedInstance().socialServiceForName("Twitter"));
    }
};

TEST_F(ServiceRow, ButtonsSitSideBySideInTheRowsOrder)
{
    addNetwork("Twitter", "TwitterService");
    {
        const auto row = makeRow();
        ASSERT_EQ(row->serviceButtons().size(), 1u);
        // Buttons are squares as high as the row, here 37.
        EXPECT_EQ(row->serviceButtons()[0]->GetFrame(), (uikit::Rect{0, 0, 37, 37}));
    }
    addNetwork("Facebook", "FacebookService");
    // A new row is built after the second network is added; the block above has already destroyed
    // the first.
    const auto row = makeRow();
    ASSERT_EQ(row->serviceButtons().size(), 2u);
    // Twitter was added first, yet Facebook leads: the row's own order counts, not that of
    // registration.
    EXPECT_EQ(row->serviceButtons()[0]->serviceName, "Facebook");
    EXPECT_EQ(row->serviceButtons()[0]->GetFrame(), (uikit::Rect{0, 0, 37, 37}));
    EXPECT_EQ(row->serviceButtons()[1]->serviceName, "Twitter");
    // The second button starts one width plus a gap of 20 along: 37 + 20 = 57. Index 2 below gives
    // 2 * 57 = 114.
    EXPECT_EQ(row->serviceButtons()[1]->GetFrame(), (uikit::Rect{57, 0, 37, 37}));
    EXPECT_EQ(row->serviceButtons()[1]->serviceIcon().GetFrame(), (uikit::Rect{0, 0, 37, 37}));
    EXPECT_EQ(SocialServiceSelectionView::frameForButtonAtIndex(2, 37).x, 114);
}

TEST_F(ServiceRow, ATapLogsOutAndTheIconFollowsTheNotification)
{
    const auto facebook = addNetwork("Facebook", "FacebookService");
    // Set directly, with no notification, which is enough because the row does not exist yet and
    // reads the state when it is built.
    facebook->loggedIn = true;
    const auto row = makeRow();
    svc::ServiceSelectionButton& button = *row->serviceButtons()[0];
    EXPECT_TRUE(button.isSelected());
    EXPECT_EQ(button.iconName(), "facebook");
    EXPECT_NE(button.serviceIcon().GetImage(), nullptr);
    EXPECT_EQ(row->selectedServices(), std::vector<std::string>{"Facebook"});

    driver->Tap(button);
    EXPECT_EQ(facebook->calls, std::vector<std::string>{"logout"});
    // No settle() is needed: the scripted logout posts its notification synchronously, and the
    // button changes with it.
    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(button.iconName(), "facebook_disabled");
    EXPECT_FALSE(row->isAnyServiceSelected());

    // One account per service: the row logs in at once, never asking for the birthday.
    driver->Tap(button);
    EXPECT_EQ(facebook->lastParams, (svc::BaseSocialService::Parameters{{"permission_request_birthday", "false"}}));
    EXPECT_TRUE(button.isSelected());
}

TEST_F(ServiceRow, TheNetworksOwnLoginFromTheRowSkipsTheBirthday)
{
    configure({Social::FACEBOOK});
    const auto row = makeRow();
    ASSERT_EQ(row->serviceButtons().size(), 1u);
    driver->Tap(*row->serviceButtons()[0]);
    runPostedTasks();
    const auto opens = facebooksdk::ScriptedFacebook::GetOpens();
    ASSERT_FALSE(opens.empty());
    // The birthday permission is missing from the list because the row passes
    // permission_request_birthday as "false" to the login.
    EXPECT_EQ(opens.back().permissions, (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    EXPECT_TRUE(row->serviceButtons()[0]->isSelected());
}

TEST_F(ServiceRow, WithoutADeviceAccountThePlayerIsSentToTheSettings)
{
    svc::TwitterService* service = twitter();
    ASSERT_NE(service, nullptr);
    const auto row = makeRow();
    driver->Tap(*row->serviceButtons()[0]);
    settle();
    uikit::AlertView* alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetTitle(), "No Twitter Account");
    EXPECT_EQ(alert->GetMessage(), "Please sign in to your Twitter account. Go to Settings >> Twitter");
    EXPECT_EQ(alert->GetNumberOfButtons(), 1);
    EXPECT_EQ(alert->GetButtonTitle(0), "OK");
    // With no account on the device the row stops at the alert and no login is logged.
    EXPECT_FALSE(log.contains("Twitter login"));
    alert->DismissWithClickedButtonIndex(0, false);

    socialaccounts::DeviceAccounts::SetScriptedAccounts(std::vector<socialaccounts::Account>{twitterAccount("@ann")});
    // An account exists now but access is refused, which leads to a different alert, without a
    // title, that asks for permission.
    socialaccounts::DeviceAccounts::SetAccessGranted(false);
    driver->Tap(*row->serviceButtons()[0]);
    settle();
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->GetTitle(), "");
    EXPECT_EQ(lastAlert()->GetMessage(), "Please allow this app to use Twitter. Go to Settings >> Twitter");
    EXPECT_FALSE(service->isLoggedIn());
}

TEST_F(ServiceRow, OneDeviceAccountLogsInWithIt)
{
    svc::TwitterService* service = twitter();
    socialaccounts::DeviceAccounts::SetScriptedAccounts(std::vector<socialaccounts::Account>{twitterAccount("@ann")});
    const auto row = makeRow();
    driver->Tap(*row->serviceButtons()[0]);
    settle();
    EXPECT_TRUE(service->isLoggedIn());
    EXPECT_EQ(service->preferredAccount(), "@ann");
    EXPECT_TRUE(row->serviceButtons()[0]->isSelected());
    // With a single account there is nothing to choose, so no picker is opened.
    EXPECT_TRUE(uikit::ActionSheet::GetVisibleSheets().empty());
}

TEST_F(ServiceRow, SeveralAccountsOpenThePickerOnAPhone)
{
    svc::TwitterService* service = twitter();
    socialaccounts::DeviceAccounts::SetScriptedAccounts(
        std::vector<socialaccounts::Account>{twitterAccount("@ann"), twitterAccount("@bob")});
    const auto row = makeRow();
    driver->Tap(*row->serviceButtons()[0]);
    settle();
    uikit::ActionSheet* sheet = row->accountSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->IsVisible());
    EXPECT_EQ(sheet->GetTitle(), "Select an Account");
    // Cancel takes index 0 and moves the accounts up by one: "@ann" is button 1 and "@bob" button
    // 2.
    EXPECT_EQ(sheet->GetCancelButtonIndex(), 0);
    EXPECT_EQ(sheet->GetButtonTitle(0), "Cancel");
    EXPECT_EQ(sheet->GetButtonTitle(2), "@bob");
    EXPECT_EQ(sheet->GetShownInView(), row.get());
    EXPECT_EQ(row->selectedServiceName(), "Twitter");

    sheet->DismissWithClickedButtonIndex(0, false);
    // The service remembered for the open picker is forgotten on dismissal, before anything
    // settles.
    EXPECT_EQ(row->selectedServiceName(), "");
    settle();
    EXPECT_FALSE(service->isLoggedIn());

    driver->Tap(*row->serviceButtons()[0]);
    settle();
    // Button 2 less the one for Cancel is account 1, "@bob".
    row->accountSheet()->DismissWithClickedButtonIndex(2, false);
    settle();
    EXPECT_TRUE(service->isLoggedIn());
    EXPECT_EQ(service->preferredAccount(), "@bob");
    EXPECT_TRUE(log.contains("selected account: @bob for Twitter"));
}

TEST_F(ServiceRow, OnATabletThePickerPointsAtTheButtonWithoutCancel)
{
    setDevice(1, 1024.0, 768.0);
    svc::TwitterService* service = twitter();
    socialaccounts::DeviceAccounts::SetScriptedAccounts(
        std::vector<socialaccounts::Account>{twitterAccount("@ann"), twitterAccount("@bob")});
    auto row = std::make_unique<SocialServiceSelectionView>(uikit::Rect{0, 0, 300, 74});
    driver->GetRootView().AddSubview(row.get());
    EXPECT_EQ(row->serviceButtons()[0]->GetFrame(), (uikit::Rect{0, 0, 74, 74}));
    driver->Tap(*row->serviceButtons()[0]);
    settle();
    uikit::ActionSheet* sheet = row->accountSheet();
    ASSERT_NE(sheet, nullptr);
    // Minus one means no cancel button, so the accounts start at index 0 and dismissing with 0
    // below picks "@ann". The mapping from button to account therefore depends on whether Cancel
    // is present.
    EXPECT_EQ(sheet->GetCancelButtonIndex(), -1);
    EXPECT_EQ(sheet->GetShownInView(), row->serviceButtons()[0].get());
    // The rectangle is in the coordinates of the view the sheet is shown in, hence the button's
    // bounds and not its frame in the row.
    EXPECT_EQ(sheet->GetShownFromRect(), row->serviceButtons()[0]->GetBounds());
    sheet->DismissWithClickedButtonIndex(0, false);
    settle();
    EXPECT_EQ(service->preferredAccount(), "@ann");
    EXPECT_TRUE(service->isLoggedIn());
}
