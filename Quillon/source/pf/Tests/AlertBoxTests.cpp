#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/AlertBox.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

struct ClickLog : pf::AlertBoxListener
{
    void onButtonClicked(pf::AlertBox* box, int result) override { clicks.emplace_back(box, result); }
    std::vector<std::pair<pf::AlertBox*, int>> clicks;
};

uikit::HeadlessBackend& backendOf(testsupport::UIDriver& driver)
{
    return dynamic_cast<uikit::HeadlessBackend&>(driver.GetApplication().GetBackend());
}

}

TEST(PfAlertBox, ResultCodesDoNotDependOnTheButtonsPlace)
{
    struct Case
    {
        int buttons;
        int index;
        int result;
    };
    const Case cases[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {2, 0, 3}, {2, 1, 4}, {2, 2, 5}, {3, 0, 6}, {3, 1, 7},
                          {4, 0, 4}, {4, 1, 2}, {5, 0, 8}, {5, 3, 11}, {6, 0, 1}, {-1, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(pf::AlertBox::resultFor(c.buttons, c.index), c.result) << c.buttons << " " << c.index;
}

TEST(PfAlertBox, ShowsTheSetsButtonsAndReportsThePressedOne)
{
    testsupport::UIDriver driver;
    uikit::HeadlessBackend& backend = backendOf(driver);
    ClickLog log;
    pf::AlertBox box;
    backend.QueueMessageBoxAnswer(2);
    box.show("Save failed", "Try again?", pf::AlertBox::AbortRetryIgnore, &log);
    EXPECT_TRUE(backend.GetShownMessageBoxes().empty());  // shown at the next pump
    lang::event::process(0.0f);
    ASSERT_EQ(backend.GetShownMessageBoxes().size(), 1u);
    EXPECT_EQ(backend.GetShownMessageBoxes()[0].title, "Save failed");
    EXPECT_EQ(backend.GetShownMessageBoxes()[0].message, "Try again?");
    EXPECT_EQ(backend.GetShownMessageBoxes()[0].buttons, (std::vector<std::string>{"Abort", "Retry", "Ignore"}));
    backend.QueueMessageBoxAnswer(0);
    box.show("Network", "Offline", pf::AlertBox::RetryCancel, &log);
    lang::event::process(0.0f);
    EXPECT_EQ(log.clicks, (std::vector<std::pair<pf::AlertBox*, int>>{{&box, 5}, {&box, 4}}));

    // Set 5 without titles and sets of 6 or more have no buttons.
    for (int buttons : {5, 6, 9})
    {
        backend.QueueMessageBoxAnswer(0);
        box.show("t", "m", buttons, &log);
        lang::event::process(0.0f);
        EXPECT_TRUE(backend.GetShownMessageBoxes().back().buttons.empty()) << buttons;
    }
}

TEST(PfAlertBox, AShowWithoutAListenerLeavesTheDelegatesSettings)
{
    testsupport::UIDriver driver;
    uikit::HeadlessBackend& backend = backendOf(driver);
    ClickLog log;
    pf::AlertBox box;
    backend.QueueMessageBoxAnswer(0);
    backend.QueueMessageBoxAnswer(0);
    box.show("first", "", pf::AlertBox::AbortRetryIgnore, &log);
    box.show("second", "", pf::AlertBox::YesNo, nullptr);
    lang::event::process(0.0f);
    // The first alert answers through the settings it set (Abort, not Yes); the second reports nothing.
    EXPECT_EQ(backend.GetShownMessageBoxes().size(), 2u);
    EXPECT_EQ(log.clicks, (std::vector<std::pair<pf::AlertBox*, int>>{{&box, 3}}));

    // With two listeners the latest settings answer for every alert still waiting.
    ClickLog other;
    backend.QueueMessageBoxAnswer(1);
    backend.QueueMessageBoxAnswer(1);
    box.show("a", "", pf::AlertBox::AbortRetryIgnore, &log);
    box.show("b", "", pf::AlertBox::YesNo, &other);
    lang::event::process(0.0f);
    EXPECT_EQ(other.clicks, (std::vector<std::pair<pf::AlertBox*, int>>{{&box, 7}, {&box, 7}}));
}

TEST(PfAlertBox, AlertsOfABoxThatIsGoneAreNotShown)
{
    testsupport::UIDriver driver;
    uikit::HeadlessBackend& backend = backendOf(driver);
    ClickLog log;
    {
        pf::AlertBox box;
        box.show("gone", "", pf::AlertBox::Ok, &log);
    }
    backend.QueueMessageBoxAnswer(0);
    lang::event::process(0.0f);
    EXPECT_TRUE(backend.GetShownMessageBoxes().empty());
    EXPECT_TRUE(log.clicks.empty());
}
