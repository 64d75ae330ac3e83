#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/MailComposeViewController.h"
#include "Quillon/source/pf/EmailerSender.h"
#include "Quillon/source/pf/RootView.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

struct ResultLog : pf::LauncherDelegate
{
    void onEmailFinished(int result) override { results.push_back(result); }
    std::vector<int> results;
};

}

TEST(PfEmailerSender, ComposesOverTheParentAndReportsEachOutcome)
{
    testsupport::UIDriver driver;
    ASSERT_EQ(pf::rootViewController(), &driver.GetRootController());
    struct Case
    {
        uikit::MailComposeResult result;
        bool withError;
        int reported;
    };
    const Case cases[] = {
        {uikit::kMailComposeResultSent, false, 1},
        {uikit::kMailComposeResultCancelled, false, 2},
        {uikit::kMailComposeResultSaved, false, 2},
        {uikit::kMailComposeResultFailed, false, 2},
        {uikit::kMailComposeResultFailed, true, 0},
        {uikit::kMailComposeResultSent, true, 0},
    };
    for (const Case& c : cases)
    {
        ResultLog log;
        lang::Ptr<pf::EmailerSender> sender = new pf::EmailerSender();
        sender->setDelegate(&log);
        sender->sendEmail("player@example.test", "Level 3", "<b>Try it</b>", pf::rootViewController());
        ASSERT_EQ(uikit::MailComposeViewController::GetAllComposers().size(), 1u);
        uikit::MailComposeViewController& composer = *uikit::MailComposeViewController::GetAllComposers()[0];
        EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &composer);
        EXPECT_EQ(composer.GetToRecipients(), std::vector<std::string>{"player@example.test"});
        EXPECT_EQ(composer.GetSubject(), "Level 3");
        EXPECT_EQ(composer.GetMessageBody(), "<b>Try it</b>");
        EXPECT_TRUE(composer.IsBodyHTML());

        const std::string error = "no account";
        composer.Finish(c.result, c.withError ? &error : nullptr);
        EXPECT_EQ(log.results, std::vector<int>{c.reported}) << c.result << " " << c.withError;
        // Dismissed and released once it has reported.
        EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
        EXPECT_TRUE(uikit::MailComposeViewController::GetAllComposers().empty());
    }
}

TEST(PfEmailerSender, WithoutADelegateOnlyCloses)
{
    testsupport::UIDriver driver;
    lang::Ptr<pf::EmailerSender> sender = new pf::EmailerSender();
    sender->sendEmail("a@example.test", "s", "b", pf::rootViewController());
    uikit::MailComposeViewController::GetAllComposers()[0]->Finish(uikit::kMailComposeResultSent);
    EXPECT_TRUE(uikit::MailComposeViewController::GetAllComposers().empty());
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
}
