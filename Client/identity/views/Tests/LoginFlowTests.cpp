// The login views with the login side and the cloud fake, driven by taps and
// typing: sign-in outcomes, registration through the birth-date page and the
// back key.

#include <gtest/gtest.h>

#include <filesystem>

#include "Client/core/Tokens.h"
#include "Client/identity/Guest.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Client/identity/VantorLoginUI.h"
#include "Client/identity/views/InfoPages.h"
#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SRegisterView1.h"
#include "Client/identity/views/SRegisterView2.h"
#include "Client/identity/views/SSignInView.h"
#include "Client/identity/views/VantorLoginUIViews.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/TextField.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using testsupport::FakeAnswer;

// Runs a VantorLoginUI against the cloud fake, with its pages built by a factory this fixture
// installs. A tap travels from the page to the login side, on to the fake and back as a new page
// or a callback, so tests act on the page now shown and pump until the answer has arrived. The
// constructor overrides process-wide state such as the bundle, device, language, time zone and
// views factory, and the destructor puts it back in an order that lets the UI go first. The login
// and close callbacks leave their results in loggedIn and closed, and views is a borrowed pointer
// the factory refreshes whenever a UI is built.
class LoginFlow : public identitytest::IdentityFixture
{
protected:
    LoginFlow()
    {
        // Both values are read before the lines below overwrite them, since the bundle and the
        // device profile are shared by the whole process.
        m_savedBundle = uikit::Bundle::Main().GetPath();
        m_savedProfile = uikit::GetDeviceProfile();
        uikit::Bundle::Main().SetPath(m_bundle.Path());
        uikit::Bundle::Main().SetInfoValue("UISupportedInterfaceOrientations",
                                           std::vector<std::string>{"UIInterfaceOrientationPortrait"});
        // With the recursive option alone the copy throws when a file already exists, so this
        // relies on the fixture's own temporary directory being empty.
        std::filesystem::copy(LOGIN_VIEWS_RESOURCES, m_bundle.File("vantordata"),
                              std::filesystem::copy_options::recursive);
        // Starting from the saved profile keeps the fields that are not set here as they were.
        uikit::DeviceProfile profile = m_savedProfile;
        profile.userInterfaceIdiom = 0;
        profile.screenSize = uikit::Size{320.0, 568.0};
        uikit::SetDeviceProfile(profile);
        uikit::Screen::Main().SetSize(profile.screenSize);
        testsupport::UseTestFonts();
        svc::resetLanguageBundle();
        // The C library takes up a changed TZ at tzset. UTC0 has no offset, so local dates do not
        // depend on the machine the tests run on.
        setenv("TZ", "UTC0", 1);
        tzset();
        // The call is static and not tied to one VantorLoginUI. It is made at both ends of the
        // fixture so that a child turned away in one test does not affect the next.
        svc::VantorLoginUI::reopenAgeGate();
        // The lambda holds this, so the factory must not stay installed after the fixture has
        // gone. The destructor replaces it with an empty one.
        svc::setLoginViewsFactory([this]() -> std::unique_ptr<svc::VantorLoginUIImplWrapper> {
            auto made = std::make_unique<svc::VantorLoginUIViews>();
            // The pointer is taken before the return, which moves ownership to the caller and
            // leaves made empty.
            views = made.get();
            return made;
        });
        driver = std::make_unique<testsupport::UIDriver>();
        account = makeAccount();
        // Guest's login returns a raw pointer that is owned here. The account thus starts each
        // test with a guest's tokens.
        std::unique_ptr<svc::Tokens> tokens(svc::Guest("", "", "", "").login(*device));
        account->updateTokens(*tokens);
    }

    ~LoginFlow() override
    {
        // Members are destroyed only after this body has run, by which time the bundle, fonts and
        // screen are switched back. The UI and then the driver are therefore released by hand
        // first.
        ui.reset();
        driver.reset();
        svc::setLoginViewsFactory({});
        svc::VantorLoginUI::reopenAgeGate();
        unsetenv("TZ");
        tzset();
        svc::resetLanguageBundle();
        uikit::ResetFontFaces();
        uikit::SetDeviceProfile(m_savedProfile);
        uikit::Screen::Main().SetSize(m_savedProfile.screenSize);
        uikit::Bundle::Main().SetPath(m_savedBundle);
    }

    // In these tests view 0 opens the sign-in page and view 1 the birth-date page.
    void start(int view)
    {
        // make_unique builds the new UI before the assignment destroys the old one, so a test that
        // starts several times resets ui in between. The login callback receives a raw pointer,
        // and loggedIn takes ownership of it.
        ui = std::make_unique<svc::VantorLoginUI>(
            account.get(), [this](svc::Tokens* tokens) { loggedIn.reset(tokens); }, [this]() { ++closed; }, view);
        ui->setView(view);
    }

    // Gives null when no views were built, when there is no page, when the page is hidden or when
    // it is of another type. A null result therefore does not tell which of these holds. Pages are
    // replaced as the login side moves on, so fetch the pointer again after a step that may change
    // the page.
    template <typename Page>
    Page* shown()
    {
        return views != nullptr && views->vantorView() != nullptr && !views->vantorView()->IsHidden()
                   ? dynamic_cast<Page*>(views->vantorView())
                   : nullptr;
    }

    // Passes on the result of pumpUntil. Wrap the call in ASSERT_TRUE where the next line uses
    // shown<Page>() without a null check.
    template <typename Page>
    bool waitForPage()
    {
        return pumpUntil([this]() { return shown<Page>() != nullptr; });
    }

    // Typing appends to what a field already holds, so a second sign-in on a filled page needs
    // both fields cleared first. The ASSERT_NE leaves this helper only; the calling test runs on.
    void signIn(const std::string& email, const std::string& password)
    {
        svc::SSignInView* page = shown<svc::SSignInView>();
        ASSERT_NE(page, nullptr);
        driver->Focus(*page->emailTextField);
        driver->Type(email);
        driver->Focus(*page->passwordTextField);
        driver->Type(password);
        driver->Tap(*page->signInButton);
    }

    testsupport::TempDirectory m_bundle;
    std::string m_savedBundle;
    uikit::DeviceProfile m_savedProfile;
    std::unique_ptr<testsupport::UIDriver> driver;
    // Borrowed from the UI that start() built. It is not cleared when that UI is reset.
    svc::VantorLoginUIViews* views = nullptr;
    // The UI is handed the bare account pointer. Declared before ui, the account is destroyed
    // after it.
    lang::Ptr<identitytest::TestAccountIdentity> account;
    std::unique_ptr<svc::VantorLoginUI> ui;
    std::unique_ptr<svc::Tokens> loggedIn;
    // A count and not a flag, so that a test can ask for exactly one close.
    int closed = 0;
};

TEST_F(LoginFlow, SignInOutcomesShowTheirPages)
{
    fake.logins().addEmailAccount("known@b.c", "password1");
    // The third argument false makes the account an unverified one, whose correct password still
    // ends on the not-verified page.
    fake.logins().addEmailAccount("new@b.c", "password1", false);
    start(0);
    signIn("nobody@b.c", "password1");
    // Nothing has been pumped since the tap, so the progress page comes up within the tap itself.
    EXPECT_NE(shown<svc::SProgressView>(), nullptr);
    // 404: the sign-in page again, with the e-mail error open.
    ASSERT_TRUE(pumpUntil([this]() {
        // The page is looked up anew on each poll because the progress page stands in its place
        // while the request runs.
        svc::SSignInView* page = shown<svc::SSignInView>();
        return page != nullptr && !page->emailErrorPopup().IsHidden();
    }));
    EXPECT_EQ(shown<svc::SSignInView>()->emailErrorPopup().getText(), "Email address not found");
    EXPECT_EQ(shown<svc::SSignInView>()->emailTextField->GetText(), "nobody@b.c");

    // 412: not verified, with the address.
    svc::SSignInView* page = shown<svc::SSignInView>();
    // The address of the refused attempt is still in the field, and signIn would add the new one
    // behind it.
    page->emailTextField->SetText("");
    page->passwordTextField->SetText("");
    signIn("new@b.c", "password1");
    ASSERT_TRUE(waitForPage<svc::SAccountNotVerifiedView>());
    EXPECT_EQ(shown<svc::SAccountNotVerifiedView>()->verificationEmail->GetText(), "new@b.c");
    driver->Tap(*shown<svc::SAccountNotVerifiedView>()->okButton);
    ASSERT_NE(shown<svc::SSignInView>(), nullptr);

    // The sign-in page was left and came back, so the pointer from before the not-verified page is
    // not used again.
    page = shown<svc::SSignInView>();
    page->emailTextField->SetText("");
    page->passwordTextField->SetText("");
    signIn("known@b.c", "password1");
    ASSERT_TRUE(pumpUntil([this]() { return loggedIn != nullptr; }));
    // After a login the page is hidden but still there, so vantorView() can be asked directly.
    // shown() would give null here.
    EXPECT_TRUE(views->vantorView()->IsHidden());
    EXPECT_TRUE(views->background().IsHidden());
}

TEST_F(LoginFlow, RegistrationGoesThroughTheBirthDatePage)
{
    start(1);
    svc::SRegisterView1* first = shown<svc::SRegisterView1>();
    ASSERT_NE(first, nullptr);
    // The three leading spaces are the form in which the pickers write a date field. Setting the
    // text directly passes the pickers by.
    first->dayTextField->SetText("   5");
    first->monthTextField->SetText("   May");
    first->yearTextField->SetText("   1990");
    driver->Tap(*first->continueButton);
    svc::SRegisterView2* second = shown<svc::SRegisterView2>();
    ASSERT_NE(second, nullptr);

    // 400: back on the second page with e-mail error 1.
    fake.queueAnswer("POST", "/identity/2.0/gwid/register", FakeAnswer::withStatus(400, "{}"));
    driver->Focus(*second->emailTextField);
    driver->Type("fresh@b.c");
    driver->Focus(*second->passwordTextField);
    driver->Type("password1");
    driver->Tap(*second->registerButton);
    // The error button is waited for on a freshly fetched page, since the page with the typed data
    // gives way while the request runs.
    ASSERT_TRUE(pumpUntil([this]() {
        svc::SRegisterView2* page = shown<svc::SRegisterView2>();
        return page != nullptr && !page->emailErrorButton->IsHidden();
    }));
    EXPECT_EQ(shown<svc::SRegisterView2>()->emailErrorPopup().getText(), "Please enter a valid email address");

    // Nothing is typed again: the page has kept the address and the password. The one queued 400
    // is used up, so the fake now handles the registration itself and accepts it.
    driver->Tap(*shown<svc::SRegisterView2>()->registerButton);
    ASSERT_TRUE(waitForPage<svc::SThanksForRegisteringView>());
    EXPECT_EQ(shown<svc::SThanksForRegisteringView>()->registrationEmail->GetText(), "fresh@b.c");
    driver->Tap(*shown<svc::SThanksForRegisteringView>()->okButton);
    // Leaving the thanks page is enough to get tokens, with no second entry of the password.
    ASSERT_TRUE(pumpUntil([this]() { return loggedIn != nullptr; }));
}

TEST_F(LoginFlow, AChildIsTurnedAwayByTheAgeGate)
{
    start(1);
    svc::SRegisterView1* first = shown<svc::SRegisterView1>();
    ASSERT_NE(first, nullptr);
    // Milliseconds become seconds, and 31556952 seconds are an average year of 365.2425 days,
    // which gives the whole years since 1970. For 10 June 2015 that is 1433894400 / 31556952 = 45,
    // so the year is 1970 + 45 - 5 = 2010. Working from the clock keeps the child about five years
    // old whenever the test runs.
    const int year = 1970 + static_cast<int>(wallNow() / 1000 / 31556952) - 5;
    first->dayTextField->SetText("   1");
    first->monthTextField->SetText("   Jan");
    first->yearTextField->SetText("   " + std::to_string(year));
    driver->Tap(*first->continueButton);
    // The refusal is there right after the tap, without pumping.
    ASSERT_NE(shown<svc::SRegistrationFailureView>(), nullptr);
    driver->Tap(*shown<svc::SRegistrationFailureView>()->okButton);
    // The close callback is waited for, as it need not come within the tap.
    EXPECT_TRUE(pumpUntil([this]() { return closed == 1; }));
    EXPECT_TRUE(views->vantorView()->IsHidden());
}

TEST_F(LoginFlow, HelpPagesLeadBackAndResetsReportTheirOutcome)
{
    fake.logins().addEmailAccount("known@b.c", "password1");
    start(0);
    driver->Tap(*shown<svc::SSignInView>()->questionButton);
    // The texts stand in page order. Each tap on the next button must bring up the following page,
    // and the tap on the third leads back to sign-in.
    for (const char* text : {"Save scores, stars and achievements online!", "Continue playing on another device!",
                             "Use the same characters and credits on your iPhone, iPod touch and iPad!"})
    {
        svc::SInfoView* help = shown<svc::SInfoView>();
        ASSERT_NE(help, nullptr) << text;
        EXPECT_EQ(help->label->GetText(), text);
        driver->Tap(*help->nextButton);
    }
    ASSERT_NE(shown<svc::SSignInView>(), nullptr);

    driver->Tap(*shown<svc::SSignInView>()->forgotPasswordLabel);
    svc::SForgotPasswordView* reset = shown<svc::SForgotPasswordView>();
    ASSERT_NE(reset, nullptr);
    driver->Focus(*reset->emailTextField);
    driver->Type("nobody@b.c");
    driver->Tap(*reset->sendRequestButton);
    // Refused: the page again, with the address sent and the error open.
    ASSERT_TRUE(pumpUntil([this]() {
        svc::SForgotPasswordView* page = shown<svc::SForgotPasswordView>();
        return page != nullptr && !page->emailErrorPopup().IsHidden();
    }));
    reset = shown<svc::SForgotPasswordView>();
    EXPECT_EQ(reset->emailTextField->GetText(), "nobody@b.c");
    // An address without an account is answered with the same words as a malformed one.
    EXPECT_EQ(reset->emailErrorPopup().getText(), "Please enter a valid email address");

    // The refused address was put back into the field, so it has to go before the next one is
    // typed.
    reset->emailTextField->SetText("");
    driver->Focus(*reset->emailTextField);
    driver->Type("known@b.c");
    driver->Tap(*reset->sendRequestButton);
    ASSERT_TRUE(waitForPage<svc::SPasswordResetConfirmationView>());
    driver->Tap(*shown<svc::SPasswordResetConfirmationView>()->okButton);
    EXPECT_NE(shown<svc::SSignInView>(), nullptr);
}

TEST_F(LoginFlow, ARegisteredAddressIsMarkedOnTheSecondPage)
{
    // The account exists before the registration, which is what makes the fake refuse the address.
    fake.logins().addEmailAccount("taken@b.c", "password1");
    start(1);
    svc::SRegisterView1* first = shown<svc::SRegisterView1>();
    ASSERT_NE(first, nullptr);
    first->dayTextField->SetText("   1");
    first->monthTextField->SetText("   Feb");
    first->yearTextField->SetText("   1990");
    driver->Tap(*first->continueButton);
    svc::SRegisterView2* second = shown<svc::SRegisterView2>();
    ASSERT_NE(second, nullptr);
    driver->Focus(*second->emailTextField);
    driver->Type("taken@b.c");
    driver->Focus(*second->passwordTextField);
    driver->Type("password1");
    driver->Tap(*second->registerButton);
    // The popup's text sets this refusal apart from the 400 answer in the registration test, which
    // asks for a valid address instead.
    ASSERT_TRUE(pumpUntil([this]() {
        svc::SRegisterView2* page = shown<svc::SRegisterView2>();
        return page != nullptr && !page->emailErrorPopup().IsHidden();
    }));
    EXPECT_EQ(shown<svc::SRegisterView2>()->emailErrorPopup().getText(),
              "This email address has already been registered");
    // The back button leads to the birth-date page, which shows the date again.
    driver->Tap(*shown<svc::SRegisterView2>()->backButton);
    ASSERT_NE(shown<svc::SRegisterView1>(), nullptr);
    EXPECT_EQ(shown<svc::SRegisterView1>()->monthTextField->GetText(), "   Feb");
}

// A refused password and a server that has gone are told on the pages in the player's language;
// the no-connection page leads back to sign-in, from which the views close.
TEST_F(LoginFlow, ARefusedPasswordAndAGoneServerAreToldInEnglishAndGerman)
{
    fake.logins().addEmailAccount("ada@b.c", "contraption");
    // The bytes C3 A4 in the German text are the UTF-8 form of a single letter. A hex escape runs
    // on as long as hex digits follow, and the t behind it ends it; before a letter from a to f
    // the literal would have to be split.
    const struct
    {
        const char* language;
        const char* wrongPassword;
        const char* noConnection;
    } cases[] = {{"en", "Wrong password", "No connection to the server. Please try again later."},
                 {"de", "Falsches Passwort", "Keine Verbindung zum Server. Bitte versuche es sp\xC3\xA4ter noch einmal."}};
    for (const auto& c : cases)
    {
        // The language is loaded before start(), so the pages are built with it.
        svc::loadLanguageBundle(c.language);
        closed = 0;
        start(0);
        // One letter more than the real password, on a known address, so the password is the part
        // that is refused.
        signIn("ada@b.c", "contraptions");
        ASSERT_TRUE(pumpUntil([this]() {
            svc::SSignInView* page = shown<svc::SSignInView>();
            return page != nullptr && !page->passwordErrorPopup().IsHidden();
        })) << c.language;
        EXPECT_EQ(shown<svc::SSignInView>()->passwordErrorPopup().getText(), c.wrongPassword);
        // Ends this UI before the next start() builds another one.
        ui.reset();
    }
    // The server goes while the sign-in page is up.
    svc::loadLanguageBundle("de");
    start(0);
    // The password below is the right one, so the missing server is the only cause of failure
    // left.
    fake.stop();
    signIn("ada@b.c", "contraption");
    ASSERT_TRUE(waitForPage<svc::SNetworkFailureView>());
    ASSERT_NE(shown<svc::SNetworkFailureView>()->messageLabel, nullptr);
    // Row 1 is the German one, matching the language loaded above.
    EXPECT_EQ(shown<svc::SNetworkFailureView>()->messageLabel->GetText(), cases[1].noConnection);
    driver->Tap(*shown<svc::SNetworkFailureView>()->backButton);
    ASSERT_NE(shown<svc::SSignInView>(), nullptr);
    driver->Tap(*shown<svc::SSignInView>()->closeButton);
    ASSERT_TRUE(pumpUntil([this]() { return closed == 1; }));
    EXPECT_EQ(loggedIn, nullptr);
}

// The back key follows the login side's way back from each page (help pages to the page they came
// from, the reset page to sign-in), closes the views from the sign-in page without a login, and
// reaches the game again once they are closed.
TEST_F(LoginFlow, TheBackKeyLeadsBackPageByPageAndClosesTheViewsFromTheFirst)
{
    start(0);
    // One key stroke is two calls, first true and then false, and the views must take both.
    const auto back = [this]() {
        EXPECT_TRUE(uikit::TakeBackKey(true));
        EXPECT_TRUE(uikit::TakeBackKey(false));
    };
    driver->Tap(*shown<svc::SSignInView>()->questionButton);
    ASSERT_NE(shown<svc::SInfoView>(), nullptr);
    back();
    ASSERT_NE(shown<svc::SSignInView>(), nullptr);
    driver->Tap(*shown<svc::SSignInView>()->forgotPasswordLabel);
    ASSERT_NE(shown<svc::SForgotPasswordView>(), nullptr);
    back();
    ASSERT_NE(shown<svc::SSignInView>(), nullptr);
    // This third stroke finds no earlier page and closes the views, which is reported through the
    // callback after pumping.
    back();
    ASSERT_TRUE(pumpUntil([this]() { return closed == 1; }));
    EXPECT_EQ(shown<svc::SSignInView>(), nullptr);
    EXPECT_EQ(loggedIn, nullptr);
    // With the views closed both calls return false, which leaves the key to the game.
    EXPECT_FALSE(uikit::TakeBackKey(true));
    EXPECT_FALSE(uikit::TakeBackKey(false));
}

}
