// The sign-in page under the controller: its frames on a portrait phone, the
// local checks, the popups, the delayed checks, the errors the login side
// sends, the page's move for the keyboard, and what survives a rebuild.

#include <gtest/gtest.h>

#include "Client/identity/views/Tests/LoginViewsFixture.h"
#include "Platform/UIKit/Animation.h"
#include "TestSupport/QuillonLog/LogCollector.h"

namespace {

using svc::VantorLoginUIViews;
using uikit::Rect;
using viewstest::LoginViewsTest;

TEST_F(LoginViewsTest, TheSignInPageIsLaidOutFromItsPortraitFile)
{
    show(&VantorLoginUIViews::showSignInView);
    svc::SSignInView* page = views->signInView();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->layoutName(), "SSignInView_portrait");
    EXPECT_EQ(views->vantorView(), page);
    EXPECT_EQ(page->GetFrame(), (Rect{0.0, 134.0, 320.0, 300.0}));
    EXPECT_EQ(views->background().GetFrame(), (Rect{0.0, 0.0, 320.0, 568.0}));
    EXPECT_FALSE(views->background().IsHidden());
    ASSERT_NE(page->emailTextField, nullptr);
    EXPECT_EQ(page->emailTextField->GetFrame(), (Rect{30.0, 50.0, 260.0, 40.0}));
    EXPECT_EQ(page->emailTextField->GetPlaceholder(), "Email");
    EXPECT_EQ(page->emailTextField->GetFont(), (uikit::Font{"OpenSans", 14.0}));
    // "Forgot your password?" at 6 points a character.
    EXPECT_EQ(page->forgotPasswordLabel->GetFrame(), (Rect{30.0, 150.0, 126.0, 20.0}));
    EXPECT_EQ(page->signInButton->GetCurrentTitle(), "SIGN IN");
    EXPECT_EQ(page->signInButton->GetTitleLabel().GetFont(), (uikit::Font{"OpenSans-CondensedBold", 18.0}));
    // The popups hang under their icons.
    page->setPasswordErrorText("Wrong password");
    EXPECT_EQ(page->passwordErrorPopup().GetFrame(), (Rect{83.0, 130.0, 211.0, 32.0}));
    // The forgot-password link is as wide as its text in another language too.
    writeTexts("fi", "tamber_id_forgot_password = Salasana unohtui?\n");
    setLanguage("fi");
    show(&VantorLoginUIViews::showSignInView);
    EXPECT_EQ(views->signInView()->forgotPasswordLabel->GetFrame().width, 17.0 * 6.0);
}

TEST_F(LoginViewsTest, SignInMarksTheFirstEmptyFieldAndReportsTheRestUnchanged)
{
    show(&VantorLoginUIViews::showSignInView);
    svc::SSignInView* page = views->signInView();
    driver->Tap(*page->signInButton);
    EXPECT_TRUE(isErrorLook(page->emailTextField));
    EXPECT_FALSE(isErrorLook(page->passwordTextField));
    EXPECT_FALSE(page->emailErrorButton->IsHidden());
    EXPECT_FALSE(page->emailErrorPopup().IsHidden());
    EXPECT_EQ(page->emailErrorPopup().getText(), "Please enter your email address");
    EXPECT_TRUE(listener.calls.empty());

    typeInto(page->emailTextField, "p\xC3\xA4iv\xC3\xA4@example.fi");
    driver->Tap(*page->signInButton);
    EXPECT_TRUE(isErrorLook(page->passwordTextField));
    EXPECT_EQ(page->passwordErrorPopup().getText(), "Please enter a password");
    typeInto(page->passwordTextField, "\xE2\x82\xAC" "b");
    driver->Tap(*page->signInButton);
    EXPECT_EQ(listener.calls.back(), "login p\xC3\xA4iv\xC3\xA4@example.fi \xE2\x82\xAC" "b");

    // A rebuilt page shows the same texts.
    show(&VantorLoginUIViews::showSignInView);
    EXPECT_EQ(views->signInView()->emailTextField->GetText(), "p\xC3\xA4iv\xC3\xA4@example.fi");
    EXPECT_EQ(views->signInView()->passwordTextField->GetText(), "\xE2\x82\xAC" "b");
}

TEST_F(LoginViewsTest, TapsOnThePageOpenAndCloseTheErrorPopups)
{
    show(&VantorLoginUIViews::showSignInView);
    svc::SSignInView* page = views->signInView();
    page->emailErrorButton->SetHidden(false);
    page->passwordErrorButton->SetHidden(false);
    page->setEmailErrorText("e-mail");
    page->setPasswordErrorText("password");
    driver->Focus(*page->emailTextField);

    driver->Tap(*page->emailErrorButton);
    EXPECT_FALSE(page->emailErrorPopup().IsHidden());
    driver->Tap(*page->passwordErrorButton);
    EXPECT_TRUE(page->emailErrorPopup().IsHidden());
    EXPECT_FALSE(page->passwordErrorPopup().IsHidden());
    driver->Tap(*page->passwordErrorButton);
    EXPECT_TRUE(page->passwordErrorPopup().IsHidden());
    driver->Tap(*page->emailErrorButton);
    // A tap elsewhere closes the keyboard and both popups.
    driver->TapAt(*page, uikit::Point{5.0, 290.0});
    EXPECT_TRUE(page->emailErrorPopup().IsHidden());
    EXPECT_FALSE(page->emailTextField->IsFirstResponder());
    // A hidden icon opens nothing.
    page->emailErrorButton->SetHidden(true);
    driver->TapAt(*page, uikit::Point{274.0, 70.0});
    EXPECT_TRUE(page->emailErrorPopup().IsHidden());

    // The links never take a tap that lands on a button.
    uikit::Button inside;
    for (uikit::TapGestureRecognizer* link : page->forgotPasswordLabel->GetGestureRecognizers())
        EXPECT_FALSE(link->ShouldReceive(inside));
    driver->Tap(*page->forgotPasswordLabel);
    driver->Tap(*page->registerLabel);
    driver->Tap(*page->questionButton);
    driver->Tap(*page->closeButton);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"action 6", "action 3", "action 0", "action 1"}));
}

TEST_F(LoginViewsTest, OneDelayedEmailCheckFollowsTheLastEditByTwoSeconds)
{
    show(&VantorLoginUIViews::showSignInView);
    svc::SSignInView* page = views->signInView();
    typeInto(page->emailTextField, "a");
    driver->Advance(1.9);
    driver->Type("b");
    driver->Advance(1.9);
    EXPECT_TRUE(listener.calls.empty());
    driver->Advance(0.1);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"check email ab"});
    driver->ClearFocusedField();
    driver->Advance(2.5);
    EXPECT_EQ(listener.calls.size(), 1u);

    // The answer of a delayed check only shows the icon...
    views->showEmailError(3);
    EXPECT_FALSE(page->emailErrorButton->IsHidden());
    EXPECT_TRUE(page->emailErrorPopup().IsHidden());
    EXPECT_FALSE(isErrorLook(page->emailTextField));
    // ...while the same answer to a pressed sign-in also opens the popup, once.
    driver->Type("a@b.c");
    typeInto(page->passwordTextField, "secret");
    driver->Tap(*page->signInButton);
    views->showEmailError(3);
    EXPECT_FALSE(page->emailErrorPopup().IsHidden());
    EXPECT_EQ(page->emailErrorPopup().getText(), "Email address not found");
    EXPECT_TRUE(isErrorLook(page->emailTextField));
    page->setEmailErrorVisible(false);
    views->showEmailError(3);
    EXPECT_TRUE(page->emailErrorPopup().IsHidden());
}

TEST_F(LoginViewsTest, ThePageRisesFiftyPointsWhileAFieldIsEdited)
{
    show(&VantorLoginUIViews::showSignInView);
    svc::SSignInView* page = views->signInView();
    uikit::ClearStartedAnimations();
    driver->Focus(*page->emailTextField);
    EXPECT_EQ(page->GetFrame().y, 84.0);
    ASSERT_FALSE(uikit::GetStartedAnimations().empty());
    EXPECT_EQ(uikit::GetStartedAnimations().back().name, "anim");
    EXPECT_EQ(uikit::GetStartedAnimations().back().duration, 0.3);
    driver->Focus(*page->passwordTextField);
    EXPECT_EQ(page->GetFrame().y, 84.0);
    page->passwordTextField->ResignFirstResponder();
    EXPECT_EQ(page->GetFrame().y, 134.0);
}

TEST_F(LoginViewsTest, SignInErrorsSurviveAVisitToTheHelpPages)
{
    show(&VantorLoginUIViews::showSignInView);
    svc::SSignInView* page = views->signInView();
    typeInto(page->emailTextField, "a@b.c");
    typeInto(page->passwordTextField, "longenough");
    driver->Tap(*page->signInButton);
    views->showEmailError(3);
    driver->Tap(*views->signInView()->signInButton);
    views->showPasswordError();
    show(&VantorLoginUIViews::showProgressView);
    views->showTutorialView(9);
    show(&VantorLoginUIViews::showSignInView);
    page = views->signInView();
    EXPECT_FALSE(page->emailErrorButton->IsHidden());
    EXPECT_EQ(page->emailErrorPopup().getText(), "Email address not found");
    EXPECT_FALSE(page->passwordErrorButton->IsHidden());
    EXPECT_EQ(page->passwordErrorPopup().getText(), "Wrong password");
}

TEST_F(LoginViewsTest, ThePasswordIsWipedWhenTheViewsCloseAndAddressesStayOutOfTheLog)
{
    testsupport::LogCollector log;
    show(&VantorLoginUIViews::showSignInView);
    typeInto(views->signInView()->emailTextField, "someone@example.fi");
    typeInto(views->signInView()->passwordTextField, "hunter2hunter2");
    driver->Tap(*views->signInView()->signInButton);
    // Another page follows in the same turn: the password stays for a rebuild.
    show(&VantorLoginUIViews::showProgressView);
    driver->Advance(0.01);
    EXPECT_EQ(views->storedPassword(), "hunter2hunter2");
    views->hideView();
    driver->Advance(0.01);
    EXPECT_EQ(views->storedPassword(), "");

    show(&VantorLoginUIViews::showForgotPasswordView);
    typeInto(views->forgotPasswordView()->emailTextField, "someone@example.fi");
    driver->Tap(*views->forgotPasswordView()->sendRequestButton);
    show(&VantorLoginUIViews::showForgotPasswordView);
    const std::string logged = log.allText();
    EXPECT_EQ(logged.find("someone@example.fi"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("hunter2"), std::string::npos) << logged;
}

TEST_F(LoginViewsTest, TheBackgroundCoversTheScreenInTheApplicationsOrientation)
{
    setOrientations({"UIInterfaceOrientationLandscapeRight"});
    views = std::make_unique<svc::VantorLoginUIViews>();
    views->init();
    EXPECT_EQ(views->background().GetFrame(), (Rect{0.0, 0.0, 568.0, 320.0}));
    show(&VantorLoginUIViews::showSignInView);
    EXPECT_EQ(views->signInView()->layoutName(), "SSignInView");
    // The page keeps its file's size (as high as the player's screen), centred across.
    EXPECT_EQ(views->signInView()->GetFrame(), (Rect{84.0, 0.0, 400.0, 640.0}));
}

}
