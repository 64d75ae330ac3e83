// The registration pages, the forgot-password page and the information pages
// under the controller.

#include <gtest/gtest.h>

#include "Client/identity/views/SAgeQueryController.h"
#include "Client/identity/views/SHVBox.h"
#include "Client/identity/views/Tests/LoginViewsFixture.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/URLOpener.h"

namespace {

using svc::VantorLoginUIViews;
using uikit::Rect;
using viewstest::LoginViewsTest;

// Walks one page through its checks in order, first a missing address, then a short password, then
// a valid entry, and then has the login side refuse the password.
TEST_F(LoginViewsTest, TheSecondRegistrationPageChecksItsFieldsBeforeRegistering)
{
    show(&VantorLoginUIViews::showRegisterView2);
    svc::SRegisterView2* page = views->registerView2();
    ASSERT_NE(page, nullptr);
    // The boxes are reached through the labels they hold.
    EXPECT_EQ(dynamic_cast<svc::SHVBox*>(page->RegisterViewlabel->GetSuperview())->getSpacing(), 4);
    EXPECT_EQ(dynamic_cast<svc::SHVBox*>(page->femaleGenderLabel->GetSuperview())->getSpacing(), 8);

    typeInto(page->passwordTextField, "abc");
    driver->Tap(*page->registerButton);
    EXPECT_TRUE(isErrorLook(page->emailTextField));
    // The password is too short as well, but the address is checked first and one error is shown
    // at a time.
    EXPECT_FALSE(isErrorLook(page->passwordTextField));
    EXPECT_EQ(page->emailErrorPopup().getText(), "Please enter your email address");

    typeInto(page->emailTextField, "a@b.c");
    // Typing appends, so the password is now abcdefg, seven characters and one short of the
    // minimum.
    typeInto(page->passwordTextField, "defg");
    driver->Tap(*page->registerButton);
    EXPECT_EQ(page->passwordErrorPopup().getText(), "Password must contain at least 8 characters");
    EXPECT_FALSE(page->passwordErrorPopup().IsHidden());
    // The error takes the place of the tooltip and its button.
    EXPECT_TRUE(page->tooltipPopup().IsHidden());
    EXPECT_TRUE(page->passwordTooltipButton->IsHidden());
    // The page refused both attempts by itself, and nothing reached the listener.
    EXPECT_TRUE(listener.calls.empty());

    // No focus call is needed, as the password field kept the focus through the button tap. The h
    // makes eight characters.
    driver->Type("h");
    driver->Tap(*page->registerButton);
    // The birth-date page was never shown, so the date is 0.0.0, and male is what an untouched
    // gender choice reports.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"register a@b.c abcdefgh 0.0.0 male"});
    EXPECT_TRUE(page->IsHidden());

    // A password error after the button keeps the popup's text and colours the field.
    show(&VantorLoginUIViews::showRegisterView2);
    // Showing the page again builds a new one, so the pointer has to be fetched again.
    page = views->registerView2();
    EXPECT_EQ(page->emailTextField->GetText(), "a@b.c");
    driver->Tap(*page->gender_female_button);
    // The password is not typed again either; the rebuilt page still has it, as the last check
    // shows.
    driver->Tap(*page->registerButton);
    views->showPasswordError();
    EXPECT_TRUE(isErrorLook(page->passwordTextField));
    EXPECT_EQ(listener.calls.back(), "register a@b.c abcdefgh 0.0.0 female");
}

TEST_F(LoginViewsTest, TheFirstRegistrationPagesPickersFillItsDateFields)
{
    show(&VantorLoginUIViews::showRegisterView1);
    svc::SRegisterView1* page = views->registerView1();
    ASSERT_NE(page, nullptr);
    driver->Tap(*page->dayTextField);
    EXPECT_FALSE(page->dayFieldPicker->IsHidden());
    // Rows count from 0. With the day field empty the picker opens at the fixture's date, 10 June,
    // which is row 9.
    EXPECT_EQ(page->dayFieldPicker->GetSelectedRow(), 9);
    // A second tap on the field closes the picker and writes the selected row into the field.
    driver->Tap(*page->dayTextField);
    EXPECT_TRUE(page->dayFieldPicker->IsHidden());
    EXPECT_EQ(page->dayTextField->GetText(), "   10");

    page->yearTextField->SetText("   1984");
    driver->Tap(*page->yearTextField);
    // A filled field decides the row instead of today's date: 1984 is row 84, so row 0 is 1900.
    EXPECT_EQ(page->yearFieldPicker->GetSelectedRow(), 84);
    // The month field closes the open picker and opens its own at this month.
    driver->Tap(*page->monthTextField);
    EXPECT_TRUE(page->yearFieldPicker->IsHidden());
    EXPECT_EQ(page->yearTextField->GetBackground(), svc::SUtils::identityImage("milkshake_datemonthyear_button"));
    EXPECT_FALSE(page->monthFieldPicker->IsHidden());
    EXPECT_EQ(page->monthFieldPicker->GetSelectedRow(), 5);

    // Links open nothing while a picker is open.
    svc::setLegalPageAddresses("https://example.invalid/terms", "https://example.invalid/privacy");
    uikit::URLOpener::ClearRecordedURLs();
    driver->Tap(*page->eulaLabel);
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
    // The tap on the link was spent on closing the picker. The month field stays empty, which the
    // check of the continue button below relies on.
    EXPECT_TRUE(page->monthFieldPicker->IsHidden());
    driver->Tap(*page->privacyPolicyLabel);
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), std::vector<std::string>{"https://example.invalid/privacy"});
    // The addresses are not part of the page and would carry over into later tests.
    svc::setLegalPageAddresses("", "");

    // Continue with the month empty marks it and closes the pickers.
    driver->Tap(*page->dayTextField);
    driver->Tap(*page->continueButton);
    EXPECT_TRUE(page->dayFieldPicker->IsHidden());
    EXPECT_EQ(page->monthTextField->GetBackground(),
              svc::SUtils::identityImage("milkshake_datemonthyear_button_error"));
    EXPECT_EQ(page->dayTextField->GetBackground(), svc::SUtils::identityImage("milkshake_datemonthyear_button"));
    EXPECT_TRUE(listener.calls.empty());
    page->monthTextField->SetText("   Mar");
    driver->Tap(*page->continueButton);
    // The birth-date page reports through the same call as the second page, with address, password
    // and gender empty. Mar arrives as month 3.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"register   10.3.1984 "});
}

TEST_F(LoginViewsTest, TheBirthDateSurvivesAVisitToTheHelpPages)
{
    show(&VantorLoginUIViews::showRegisterView1);
    views->registerView1()->dayTextField->SetText("   5");
    views->registerView1()->monthTextField->SetText("   May");
    views->registerView1()->yearTextField->SetText("   2001");
    driver->Tap(*views->registerView1()->questionButton);
    // The page only reports the tap. The test then does the login side's part by hiding it and
    // showing help page 9.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"action 0"});
    views->hideView();
    views->showTutorialView(9);
    show(&VantorLoginUIViews::showRegisterView1);
    // This is a rebuilt page, so the three texts come from what the controller kept and not from
    // the old fields.
    svc::SRegisterView1* page = views->registerView1();
    EXPECT_EQ(page->dayTextField->GetText(), "   5");
    EXPECT_EQ(page->monthTextField->GetText(), "   May");
    EXPECT_EQ(page->yearTextField->GetText(), "   2001");
    views->showInvalidDayError();
    EXPECT_EQ(page->dayTextField->GetBackground(), svc::SUtils::identityImage("milkshake_datemonthyear_button_error"));
}

// A refused date is told in words under the fields, not by their colour alone; the next CONTINUE
// clears it until the date is refused again.
TEST_F(LoginViewsTest, AnImpossibleDateIsSaidInWordsUntilTheNextContinue)
{
    show(&VantorLoginUIViews::showRegisterView1);
    svc::SRegisterView1* page = views->registerView1();
    ASSERT_NE(page->dateErrorLabel, nullptr);
    EXPECT_TRUE(page->dateErrorLabel->IsHidden());
    // The words are in place from the start; an error changes only whether they can be seen.
    EXPECT_EQ(page->dateErrorLabel->GetText(), "This date does not exist. Please enter your date of birth.");
    views->showInvalidDayError();
    EXPECT_FALSE(page->dateErrorLabel->IsHidden());
    driver->Tap(*page->continueButton);
    EXPECT_TRUE(page->dateErrorLabel->IsHidden());
}

TEST_F(LoginViewsTest, RussianDoublesTheTermsBox)
{
    show(&VantorLoginUIViews::showRegisterView1);
    EXPECT_EQ(views->registerView1()->eulaLabel->GetSuperview()->GetFrame().height, 18.0);
    // The height is settled when the page is built, so the page is shown anew after the language
    // changes.
    setLanguage("ru");
    show(&VantorLoginUIViews::showRegisterView1);
    EXPECT_EQ(views->registerView1()->eulaLabel->GetSuperview()->GetFrame().height, 36.0);
}

TEST_F(LoginViewsTest, AResetNeedsAnAddressAndARebuiltPageShowsTheOneSent)
{
    show(&VantorLoginUIViews::showForgotPasswordView);
    svc::SForgotPasswordView* page = views->forgotPasswordView();
    driver->Tap(*page->sendRequestButton);
    EXPECT_EQ(page->emailErrorPopup().getText(), "Please enter your email address");
    // Blanks count as an entry, so the message is the one for an invalid address and not the one
    // for a missing address.
    typeInto(page->emailTextField, "   ");
    driver->Tap(*page->sendRequestButton);
    EXPECT_EQ(page->emailErrorPopup().getText(), "Please enter a valid email address");
    EXPECT_TRUE(listener.calls.empty());
    // The field still has the focus and holds the three blanks, which would otherwise end up in
    // front of the address.
    driver->ClearFocusedField();
    driver->Type("x@y.z");
    driver->Tap(*page->sendRequestButton);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"reset x@y.z"});
    // The login side answers with page 7 and e-mail error 1.
    show(&VantorLoginUIViews::showForgotPasswordView);
    views->showEmailError(1);
    EXPECT_EQ(views->forgotPasswordView()->emailTextField->GetText(), "x@y.z");
    // The address is kept for a page that is rebuilt directly after sending. A visit to the
    // sign-in page in between drops it.
    show(&VantorLoginUIViews::showSignInView);
    show(&VantorLoginUIViews::showForgotPasswordView);
    EXPECT_EQ(views->forgotPasswordView()->emailTextField->GetText(), "");
}

TEST_F(LoginViewsTest, InformationPagesShowTheirTextsImagesAndProgress)
{
    views->showTutorialView(9);
    auto* help = dynamic_cast<svc::SInfoView*>(views->vantorView());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->label->GetText(), "Save scores, stars and achievements online!");
    EXPECT_EQ(help->imageView->GetImage(), svc::SUtils::identityImage("save_online"));
    EXPECT_EQ(help->nextButton->GetImage(uikit::kControlStateNormal), svc::SUtils::identityImage("button_next"));
    driver->Tap(*help->nextButton);
    // Numbered pages do not go through show(), so the hiding is done by hand.
    views->hideView();
    views->showTutorialView(11);
    help = dynamic_cast<svc::SInfoView*>(views->vantorView());
    // Page 11 is the last help page and has an OK button where page 9 has the next button.
    EXPECT_EQ(help->nextButton->GetImage(uikit::kControlStateNormal), svc::SUtils::identityImage("button_ok"));
    EXPECT_EQ(help->nextButton->GetImage(uikit::kControlStateHighlighted), svc::SUtils::identityImage("button_ok_down"));
    // The next button was tapped once, on page 9, and page 11 has reported nothing yet.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"action 2"});

    show(&VantorLoginUIViews::showProgressView);
    auto* progress = dynamic_cast<svc::SProgressView*>(views->vantorView());
    ASSERT_NE(progress, nullptr);
    std::vector<int> frames;
    // Each sample is taken before the clock moves on by 0.1, so the first is the starting frame.
    // The seventh comes after six steps and shows that the six frames start over.
    for (int i = 0; i < 7; ++i)
    {
        frames.push_back(progress->progressImageView->GetCurrentAnimationFrame());
        driver->Advance(0.1);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));

    // No network: shown only while a request is pending.
    views->showNetworkFailureView();
    // The progress page was shown directly and no request was made, so the call changes nothing.
    EXPECT_EQ(views->vantorView(), progress);
    show(&VantorLoginUIViews::showForgotPasswordView);
    typeInto(views->forgotPasswordView()->emailTextField, "x@y.z");
    // Sending the reset makes a request pending, and the same call now brings up the failure page.
    driver->Tap(*views->forgotPasswordView()->sendRequestButton);
    views->showNetworkFailureView();
    EXPECT_NE(dynamic_cast<svc::SNetworkFailureView*>(views->vantorView()), nullptr);

    show(&VantorLoginUIViews::showRegisterAccountSuccessView);
    auto* thanks = dynamic_cast<svc::SThanksForRegisteringView*>(views->vantorView());
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->pleaseActivateLabel->GetFont().name, "OpenSans");
    EXPECT_EQ(thanks->registrationEmail->GetTextColor(), uikit::Color::Red());
}

}
