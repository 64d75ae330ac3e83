#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "Client/core/Tokens.h"
#include "Client/identity/Guest.h"
#include "Client/identity/LoginUIProvider.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Client/identity/Tests/LoginViewsRecorder.h"
#include "Client/identity/VantorLoginUI.h"

using identitytest::AnalyticsRecorder;
using identitytest::Calls;
using identitytest::IdentityFixture;
using identitytest::RecordingProvider;
using identitytest::RecordingViewsFactory;
using svc::VantorLoginUI;
using testsupport::FakeAnswer;

namespace {

bool contains(const Calls& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The wall clock of the fixture starts at 2023-11-14 22:13:20 UTC.
const int kYear = 2023;
const int kMonth = 11;
const int kDay = 14;

}

class LoginUI : public IdentityFixture
{
protected:
    LoginUI() : provided(std::make_shared<Calls>())
    {
        const char* tz = std::getenv("TZ");
        if (tz != nullptr)
            savedTz = std::make_unique<std::string>(tz);
        setTimeZone("UTC0");
        VantorLoginUI::reopenAgeGate();
        account = makeAccount();
    }

    // The account identity holds a guest account's tokens, as after a session login.
    void logInAsGuest()
    {
        std::unique_ptr<svc::Tokens> tokens(svc::Guest("", "", "", "").login(*device));
        account->updateTokens(*tokens);
    }

    ~LoginUI() override
    {
        ui.reset();
        VantorLoginUI::reopenAgeGate();
        if (savedTz)
            ::setenv("TZ", savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    static void setTimeZone(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

    VantorLoginUI& start(int view)
    {
        std::shared_ptr<Calls> calls = provided;
        ui = std::make_unique<VantorLoginUI>(
            account.get(), [this](svc::Tokens* tokens) { loggedIn.reset(tokens), ++loggedInCalls; },
            [this]() { ++closed; }, view,
            [calls](svc::VantorViewEventListener* listener) {
                return std::make_unique<RecordingProvider>(listener, calls);
            });
        ui->setView(view);
        return *ui;
    }

    // Waits for the provider to be asked for the call.
    bool waitFor(const std::string& call)
    {
        return pumpUntil([&]() { return contains(*provided, call); });
    }

    std::unique_ptr<std::string> savedTz;
    RecordingViewsFactory views;
    AnalyticsRecorder analytics;
    std::shared_ptr<Calls> provided;
    lang::Ptr<identitytest::TestAccountIdentity> account;
    std::unique_ptr<VantorLoginUI> ui;
    std::unique_ptr<svc::Tokens> loggedIn;
    int loggedInCalls = 0;
    int closed = 0;
};

TEST_F(LoginUI, StartingOnRegistrationShowsTheBirthDatePage)
{
    start(1);
    EXPECT_EQ(ui->getView(), 2);
    EXPECT_EQ(ui->getReturnView(), 2);
    EXPECT_EQ(*views.calls, (Calls{"init", "listener", "hideView", "showRegisterView1"}));
    EXPECT_EQ(analytics.events, (Calls{"IDEvent ShowView Register1"}));

    ui.reset();
    views.calls->clear();
    start(0);
    EXPECT_EQ(*views.calls, (Calls{"init", "listener", "hideView", "showSignInView"}));
    EXPECT_EQ(ui->getReturnView(), 0);
}

TEST_F(LoginUI, AChildClosesTheAgeGateForTheProcess)
{
    start(1).setBirthDay(kDay, kMonth, kYear - 12);
    EXPECT_EQ(provided->back(), "showView 6");
    EXPECT_FALSE(VantorLoginUI::isAgeGateOpen());

    ui->setView(1);
    EXPECT_EQ(provided->back(), "showView 6");
    ui->setBirthDay(1, 1, 1970);
    EXPECT_EQ(provided->back(), "showView 6");
    ui.reset();
    start(2);
    EXPECT_EQ(provided->back(), "showView 6");
    EXPECT_FALSE(contains(analytics.events, "IDEvent UserAction setBirthDay"));
}

TEST_F(LoginUI, ThirteenTodayPassesInTheLocalTimeZone)
{
    // In Tokyo it is already the 15th.
    setTimeZone("JST-9");
    start(1).setBirthDay(kDay + 1, kMonth, kYear - 13);
    EXPECT_EQ(provided->back(), "showView 3");
    EXPECT_TRUE(contains(analytics.events, "IDEvent UserAction setBirthDay"));
    EXPECT_EQ(analytics.events.back(), "IDEvent ShowView Register2");

    setTimeZone("UTC0");
    EXPECT_TRUE(VantorLoginUI::isYoungerThan13(kDay + 1, kMonth, kYear - 13));
    EXPECT_FALSE(VantorLoginUI::isYoungerThan13(kDay, kMonth, kYear - 13));
    EXPECT_TRUE(VantorLoginUI::isYoungerThan13(kDay, kMonth + 1, kYear - 13));
}

TEST_F(LoginUI, InvalidDatesMarkTheirFields)
{
    const struct
    {
        int day, month, year;
        Calls errors;
    } cases[] = {{29, 2, 1900, {"showError 12 7", "showError 13 7"}},
                 {15, 6, 0, {"showError 14 7"}},
                 {0, 6, 1990, {"showError 12 7"}},
                 {3, 0, 1990, {"showError 13 7"}},
                 {3, 13, 1990, {"showError 12 7", "showError 13 7"}}};
    start(1);
    for (const auto& c : cases)
    {
        provided->clear();
        views.calls->clear();
        ui->setBirthDay(c.day, c.month, c.year);
        EXPECT_EQ(*provided, c.errors) << c.day << "." << c.month << "." << c.year;
        EXPECT_EQ(ui->getView(), 2);
    }
    EXPECT_TRUE(VantorLoginUI::isDateValid(29, 2, 2000));
    EXPECT_FALSE(VantorLoginUI::isDateValid(29, 2, 2023));
    // The year field has no mark in the views.
    views.calls->clear();
    ui->setBirthDay(15, 6, 0);
    EXPECT_TRUE(views.calls->empty());
}

TEST_F(LoginUI, RegistrationRefusals)
{
    fake.logins().addEmailAccount("taken@b.c", "password1");
    start(1).handleRegister("", "", 1, 2, 1990, "");
    EXPECT_EQ(provided->back(), "showView 3");
    ui->handleRegister("taken@b.c", "password1", 1, 2, 1990, "female");
    EXPECT_TRUE(contains(analytics.events, "IDEvent UserAction selectGenderFemale"));
    ASSERT_TRUE(waitFor("showError 16 2"));
    EXPECT_EQ(ui->getView(), 3);
    // The log says what failed: the registration, not a login.
    const auto startingWith = [this](const std::string& start) {
        const std::vector<testsupport::LoggedRecord> records = log.records();
        return std::count_if(records.begin(), records.end(), [&](const testsupport::LoggedRecord& record) {
            return record.tag == "LoginUI" && record.message.rfind(start, 0) == 0;
        });
    };
    EXPECT_EQ(startingWith("Registration failed: 412 "), 1);
    EXPECT_EQ(startingWith("Login failed"), 0);

    fake.queueAnswer("POST", "/identity/2.0/gwid/register", FakeAnswer::withStatus(451, "{}"));
    provided->clear();
    ui->handleRegister("kid@b.c", "password1", 1, 2, 1990, "");
    ASSERT_TRUE(waitFor("showView 6"));
    EXPECT_FALSE(VantorLoginUI::isAgeGateOpen());
    ui->setView(2);
    EXPECT_EQ(provided->back(), "showView 6");
    EXPECT_EQ(loggedInCalls, 0);
}

TEST_F(LoginUI, LoginRefusals)
{
    fake.logins().addEmailAccount("known@b.c", "password1");
    fake.logins().addEmailAccount("new@b.c", "password1", false);
    logInAsGuest();
    start(0).handleLogin("nobody@b.c", "password1");
    ASSERT_TRUE(waitFor("showError 18 3"));
    EXPECT_EQ(ui->getView(), 0);

    provided->clear();
    ui->handleLogin("known@b.c", "wrong-one");
    ASSERT_TRUE(waitFor("showError 19 6"));
    EXPECT_EQ(*provided, (Calls{"showView 12", "runAfter 10", "showView 0", "showError 19 6"}));

    ui->handleLogin("new@b.c", "password1");
    ASSERT_TRUE(waitFor("showView 14"));
    EXPECT_EQ(analytics.events.back(), "IDEvent ShowView AccountNotVerified");
    EXPECT_EQ(loggedInCalls, 0);

    ui->handleLogin("known@b.c", "password1");
    ASSERT_TRUE(pumpUntil([this]() { return loggedInCalls == 1; }));
    ASSERT_NE(loggedIn, nullptr);
    EXPECT_EQ(loggedIn->getAccessToken(), fake.identity().accessTokenOf(fake.logins().accountOfEmail("known@b.c")));
    EXPECT_EQ(provided->back(), "hide");
}

// Each request the progress view shows waits RequestWait on the views' clock: an answer in time
// ends the wait, and one that has not come by then counts as no connection; its late answer does
// nothing.
TEST_F(LoginUI, ARequestWithoutAnAnswerWithinItsWaitIsTakenAsNoConnectionAndItsLateAnswerIsDropped)
{
    const struct
    {
        const char* path;
        std::function<void(VantorLoginUI&)> send;
        int startView;
        const char* lateAnswer;
    } requests[] = {
        {"/identity/3.0/gwid/login", [](VantorLoginUI& ui) { ui.handleLogin("nobody@b.c", "password1"); }, 0, "showError 18 3"},
        {"/identity/2.0/gwid/register",
         [](VantorLoginUI& ui) {
             ui.setBirthDay(1, 2, 1990);
             ui.handleRegister("new@b.c", "password1", 1, 2, 1990, "male");
         },
         1, "showError 16 1"},
        {"/identity/2.0/gwid/reset/password", [](VantorLoginUI& ui) { ui.handleRequestNewPassword("nobody@b.c"); }, 7, "showError 15 1"},
    };
    EXPECT_EQ(VantorLoginUI::RequestWait, 10.0);
    logInAsGuest();
    for (const auto& request : requests)
    {
        RecordingProvider::waits.clear();
        fake.queueAnswer("POST", request.path, FakeAnswer::delayed(300, request.startView == 1 ? 400 : 404, "{}"));
        start(request.startView);
        request.send(*ui);
        ASSERT_EQ(RecordingProvider::waits.size(), 1u) << request.path;
        EXPECT_TRUE(contains(*provided, "runAfter 10")) << request.path;
        provided->clear();
        RecordingProvider::waits.front()();
        EXPECT_EQ(*provided, (Calls{"showView 13"})) << request.path;
        EXPECT_EQ(ui->getView(), 13) << request.path;
        ASSERT_TRUE(fake.waitForRequests(request.path, 1, 10000)) << request.path;
        pumpFor(1.0);
        EXPECT_EQ(*provided, (Calls{"showView 13"})) << "the late answer did nothing: " << request.path;

        // Answered in time, the wait ends with nothing to do.
        RecordingProvider::waits.clear();
        fake.queueAnswer("POST", request.path, FakeAnswer::withStatus(request.startView == 1 ? 400 : 404, "{}"));
        ui->handleAction(0);
        request.send(*ui);
        ASSERT_TRUE(waitFor(request.lateAnswer)) << request.path;
        const Calls answered = *provided;
        ASSERT_EQ(RecordingProvider::waits.size(), 1u);
        RecordingProvider::waits.front()();
        EXPECT_EQ(*provided, answered) << request.path;
        ui.reset();
        provided->clear();
    }
    RecordingProvider::waits.clear();
}

TEST_F(LoginUI, PasswordChecksByView)
{
    start(0);
    const struct
    {
        int view;
        const char* password;
        Calls calls;
    } cases[] = {{0, "1234567", {"showError 19 6", "passwordValid 0"}},
                 {0, "", {"showError 19 5", "passwordValid 0"}},
                 {0, "12345678", {"passwordValid 1"}},
                 {3, "1234567", {"showError 17 4", "passwordValid 0"}},
                 {7, "", {"showError 23 5", "passwordValid 0"}}};
    for (const auto& c : cases)
    {
        ui->showView(c.view);
        provided->clear();
        views.calls->clear();
        ui->isPasswordMatchSpecification(c.password);
        EXPECT_EQ(*provided, c.calls) << c.view << " " << c.password;
    }
    // Field 23 has no mark in the views.
    EXPECT_TRUE(views.calls->empty());
}

TEST_F(LoginUI, EmailChecksByView)
{
    fake.logins().addEmailAccount("taken@b.c", "password1");
    const struct
    {
        int view;
        const char* email;
        Calls calls;
    } cases[] = {{3, "taken@b.c", {"showError 16 2", "emailValid 0"}},
                 {3, "free@b.c", {"emailValid 1"}},
                 {0, "free@b.c", {"showError 18 3", "emailValid 1"}},
                 {0, "bad", {"showError 18 1", "emailValid 0"}},
                 {7, "taken@b.c", {"emailValid 1"}},
                 {9, "taken@b.c", {"emailValid 0"}}};
    start(0);
    for (const auto& c : cases)
    {
        ui->showView(c.view);
        provided->clear();
        ui->isEmailMatchSpecification(c.email);
        ASSERT_TRUE(pumpUntil([&]() { return provided->size() == c.calls.size(); })) << c.email;
        EXPECT_EQ(*provided, c.calls) << c.view << " " << c.email;
    }
}

TEST_F(LoginUI, PasswordResets)
{
    fake.logins().addEmailAccount("known@b.c", "password1");
    start(0).handleAction(6);
    EXPECT_EQ(provided->back(), "showView 7");
    ui->handleRequestNewPassword("nobody@b.c");
    ASSERT_TRUE(waitFor("showError 15 1"));
    ui->handleRequestNewPassword("known@b.c");
    ASSERT_TRUE(waitFor("showView 8"));
    ui->handleAction(2);
    EXPECT_EQ(provided->back(), "showView 0");
}

TEST_F(LoginUI, HelpPagesThenTheReturnView)
{
    start(1).handleAction(0);
    ui->handleAction(2);
    ui->handleAction(2);
    ui->handleAction(2);
    EXPECT_EQ(*provided, (Calls{"showView 2", "showView 9", "showView 10", "showView 11", "showView 2"}));
    EXPECT_EQ(analytics.events, (Calls{"IDEvent ShowView Register1", "IDEvent ShowView Help1", "IDEvent ShowView Help2",
                                       "IDEvent ShowView Help3", "IDEvent ShowView Register1"}));
    ui->handleAction(0);
    ui->handleBack();
    EXPECT_EQ(provided->back(), "showView 2");
}

TEST_F(LoginUI, ClosingReportsClosedNeverLoggedIn)
{
    for (int view : {0, 2, 3, 6, 7, 9, 13, 14})
    {
        start(0).showView(view);
        analytics.events.clear();
        ui->handleAction(1);
        EXPECT_EQ(analytics.events, (Calls{"Identity: Hide view"})) << view;
        EXPECT_EQ(provided->back(), "hide");
        pump();
        EXPECT_EQ(closed, 1) << view;
        closed = 0;
    }
    EXPECT_EQ(loggedInCalls, 0);
}

TEST_F(LoginUI, ClosingTheRegisteredViewHandsOverTheTokens)
{
    start(1).handleRegister("", "", 1, 2, 1990, "");
    ui->handleRegister("new@b.c", "password1", 1, 2, 1990, "male");
    ASSERT_TRUE(waitFor("showView 5"));
    EXPECT_TRUE(contains(analytics.events, "IDEvent ShowView ThanksForRegistering"));
    analytics.events.clear();
    ui->handleAction(1);
    EXPECT_EQ(analytics.events, (Calls{"Identity: hide view"}));
    pump();
    EXPECT_EQ(closed, 0);
    ASSERT_EQ(loggedInCalls, 1);
    ASSERT_NE(loggedIn, nullptr);
    EXPECT_EQ(loggedIn->getAccessToken(), fake.identity().accessTokenOf(fake.logins().accountOfEmail("new@b.c")));
}

TEST_F(LoginUI, AResultAfterDestructionRunsNothing)
{
    logInAsGuest();
    fake.queueAnswer("POST", "/identity/3.0/gwid/login", FakeAnswer::delayed(300, 404, "{}"));
    start(0).handleLogin("nobody@b.c", "password1");
    ui.reset();
    provided->clear();
    ASSERT_TRUE(fake.waitForRequests("/identity/3.0/gwid/login", 1, 10000));
    pumpFor(1.0);
    pumpUntil([]() { return false; }, 0.5);
    EXPECT_TRUE(provided->empty());
    EXPECT_EQ(closed + loggedInCalls, 0);
}

TEST_F(LoginUI, NetworkFailureShowsOverTheCurrentView)
{
    svc::LoginUIProvider provider(nullptr);
    for (int view = -1; view <= 15; ++view)
    {
        views.calls->clear();
        provider.showView(view);
        const Calls& calls = *views.calls;
        if (view < 0 || view > 14 || view == 1 || view == 4)
        {
            EXPECT_TRUE(calls.empty()) << view;
        }
        else if (view == 13)
        {
            EXPECT_EQ(calls, (Calls{"showNetworkFailureView"}));
        }
        else
        {
            EXPECT_EQ(calls.size(), 2u) << view;
        }
        if (!calls.empty() && view != 13)
        {
            EXPECT_EQ(calls.front(), "hideView") << view;
        }
    }
    views.calls->clear();
    for (int field : {14, 23, 20, 11})
        provider.showError(field, 1);
    EXPECT_TRUE(views.calls->empty());
    provider.showError(16, 2);
    provider.showError(13, 7);
    provider.showError(17, 4);
    provider.showView(10);
    EXPECT_EQ(*views.calls,
              (Calls{"showEmailError 2", "showInvalidDayError", "showPasswordError", "hideView", "showTutorialView 10"}));
}
