// The age query service end to end through the dialog: what it stores in the
// registry, the analytics events it reports and whose functions it answers.

#include <gtest/gtest.h>

#include <map>

#include "Client/identity/AgeGenderQuery.h"
#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/views/LoginViewsInstall.h"
#include "Client/identity/views/SAgeQueryController.h"
#include "Client/identity/views/SGenderView.h"
#include "Client/identity/views/Tests/AgeQueryFixture.h"
#include "Platform/UIKit/View.h"
#include "Quillon/source/util/RegistryAccessor.h"

namespace {

using viewstest::AgeQueryTest;

// Drives the real service and dialog, with the controllers caught on the way so that a test can
// reach their pickers and buttons.
class AgeGenderQueryTest : public AgeQueryTest
{
protected:
    void SetUp() override
    {
        AgeQueryTest::SetUp();
        // This must come before the factory below is set, which then takes the place of any dialog
        // factory installed here.
        svc::installLoginViews();
        // The installed factory, and a note of each dialog by its view.
        svc::setAgeQueryDialogFactory([this]() -> std::unique_ptr<svc::AgeQueryDialog> {
            auto made = std::make_unique<svc::SAgeQueryController>();
            // The map only borrows the controller, whose ownership goes to the caller. Entries are
            // not removed when a dialog dies, so look up only a dialog that is on screen.
            dialogs[made->GetView()] = made.get();
            return made;
        });
        driver = std::make_unique<testsupport::UIDriver>();
    }
    void TearDown() override
    {
        // The query goes while the driver and its views still exist. The factory captures this
        // fixture, so it is cleared before the fixture is destroyed.
        query.reset();
        driver.reset();
        svc::setAgeQueryDialogFactory({});
        AgeQueryTest::TearDown();
    }

    // The dialog the service put over the root view, in its dimmed overlay.
    svc::SAgeQueryController& dialog()
    {
        // The newest overlay is the root view's last subview, and its first subview is the
        // dialog's view, which is the map's key.
        uikit::View* overlay = driver->GetRootView().GetSubviews().back();
        return *dialogs.at(overlay->GetSubviews().front());
    }

    // Turns the pickers directly, without opening them. Row 0 is the placeholder, so day and month
    // rows equal their numbers, while years count down from 2015 at row 1: 2002 is row 14. A
    // gender other than 1 leaves the choice unmade.
    void answer(int day, int month, int year, int gender)
    {
        svc::SAgeQueryController& shown = dialog();
        shown.dayPicker().PickRow(day);
        shown.monthPicker().PickRow(month);
        shown.yearPicker().PickRow(2015 - year + 1);
        if (gender == 1)
            driver->Tap(shown.genderView().maleButton());
        driver->Tap(shown.doneButton());
    }

    static std::string registryText()
    {
        util::RegistryAccessor access;
        const util::JSON& registry = util::RegistryAccessor::getRegistry();
        // "none" tells a registry without the object apart from one with empty fields, which would
        // read "|".
        if (!registry.hasObject("id"))
            return "none";
        return registry.at("id").getString("dob") + "|" + registry.at("id").getString("gender");
    }

    std::unique_ptr<testsupport::UIDriver> driver;
    std::unique_ptr<svc::AgeGenderQuery> query;
    viewstest::EventRecorder events;
    std::vector<std::string> answers;
    std::map<uikit::View*, svc::SAgeQueryController*> dialogs;
};

TEST_F(AgeGenderQueryTest, AChildIsReportedWithoutDetailsAndNothingIsStored)
{
    // An identifier is on offer with tracking allowed, so its absence from the child's event below
    // is the service's choice and not a lack of data.
    advertising::SetAdvertisingState(advertising::AdvertisingState{true, "ad-id", true});
    query = std::make_unique<svc::AgeGenderQuery>(true, "How old are you?");
    query->show([&](int32_t age, const std::string& date, const std::string& gender) {
        answers.push_back(std::to_string(age) + " " + date + " [" + gender + "]");
    }, {});
    EXPECT_EQ(dialog().titleLabel().GetText(), "How old are you?");
    // On the fixed date of 10 June 2015 this player turns 13 tomorrow and is still 12. The caller
    // gets the date all the same, while the event carries empty strings.
    answer(11, 6, 2002, 0);
    EXPECT_EQ(answers, std::vector<std::string>{"12 2002-06-11 []"});
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_EQ(events.events[0].first, "dob_gender_prompt");
    EXPECT_EQ(events.events[1].first, "dob_gender_result");
    EXPECT_EQ(events.events[1].second,
              (std::map<std::string, std::string>{{"dob_gender_birth_date", ""}, {"dob_gender_gender", ""}}));
    EXPECT_EQ(registryText(), "none");
}

TEST_F(AgeGenderQueryTest, AnAdultIsStoredAndReportedWithTheAdvertisingIdentifierWhenThereIsOne)
{
    query = std::make_unique<svc::AgeGenderQuery>(false, "");
    query->show([&](int32_t age, const std::string& date, const std::string& gender) {
        answers.push_back(std::to_string(age) + " " + date + " [" + gender + "]");
    }, {});
    // The query was made with false as its first argument, so the dialog offers no way to cancel.
    EXPECT_TRUE(dialog().closeButton().IsHidden());
    answer(5, 3, 2001, 0);
    EXPECT_EQ(answers, std::vector<std::string>{"14 2001-03-05 []"});
    EXPECT_EQ(registryText(), "2001-03-05|");
    // For an adult, a gender that was not chosen is left out of the event, unlike the child's
    // empty strings.
    EXPECT_EQ(events.events.back().second, (std::map<std::string, std::string>{{"dob_gender_birth_date", "2001-03-05"}}));

    advertising::SetAdvertisingState(advertising::AdvertisingState{true, "ad-id", true});
    // The same query can be shown again, here with empty functions. The answer is still stored,
    // replacing the earlier date and gender, and still reported.
    query->show({}, {});
    answer(7, 5, 1990, 1);
    EXPECT_EQ(registryText(), "1990-05-07|male");
    EXPECT_EQ(events.events.back().second,
              (std::map<std::string, std::string>{{"dob_gender_birth_date", "1990-05-07"},
                                                  {"dob_gender_gender", "male"},
                                                  {"adv_id", "ad-id"},
                                                  {"adv_tracking_allowed", "true"}}));

    // With tracking off the identifier stays home; only the refusal is reported.
    advertising::SetAdvertisingState(advertising::AdvertisingState{true, "ad-id", false});
    query->show({}, {});
    answer(7, 5, 1990, 1);
    EXPECT_EQ(events.events.back().second,
              (std::map<std::string, std::string>{{"dob_gender_birth_date", "1990-05-07"},
                                                  {"dob_gender_gender", "male"},
                                                  {"adv_tracking_allowed", "false"}}));
}

TEST_F(AgeGenderQueryTest, OnlyTheLastShowsFunctionsHearTheAnswer)
{
    query = std::make_unique<svc::AgeGenderQuery>(true, "");
    query->show({}, [&]() { answers.push_back("first"); });
    // This second show comes before the first is answered. It replaces the first pair of
    // functions, which are dropped without being called.
    query->show({}, [&]() { answers.push_back("second"); });
    driver->Tap(dialog().closeButton());
    EXPECT_EQ(answers, std::vector<std::string>{"second"});
    // Cancelling reports its own event even when the caller's function is set.
    EXPECT_EQ(events.events.back().first, "dob_gender_cancel");

    // Without any dialog the service still logs its prompt and shows nothing.
    svc::setAgeQueryDialogFactory({});
    svc::AgeGenderQuery none(true, "");
    none.show({}, {});
    EXPECT_EQ(events.events.back().first, "dob_gender_prompt");
}

}
