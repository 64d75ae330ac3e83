/*
 * Sets up the login views without the login side behind them, so that tests can play that part
 * themselves. A test shows a page through the controller, types and taps through the driver, and
 * reads what the controller passed on as lines of text in the listener. The age query fixture
 * underneath supplies the date, the bundle folder and the image writer, so its setup has to run
 * first and its teardown last. Files must be in the bundle before a page that uses them is built.
 */
#pragma once
// The login views' controller on a portrait phone, with the project's layout
// files and a few images in the bundle, driven through the UI driver, and a
// listener that records what the controller reports.

#include <filesystem>
#include <string>
#include <vector>

#include "Client/identity/VantorViewEventListener.h"
#include "Client/identity/views/InfoPages.h"
#include "Client/identity/views/SRegisterView1.h"
#include "Client/identity/views/SRegisterView2.h"
#include "Client/identity/views/SSignInView.h"
#include "Client/identity/views/SUtils.h"
#include "Client/identity/views/Tests/AgeQueryFixture.h"
#include "Client/identity/views/VantorLoginUIViews.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/TextField.h"

namespace viewstest {

// Writes calls down as strings, so that one comparison of vectors checks their order, number and
// arguments. Some handlers are left empty, hence an empty list does not prove that those were not
// called.
class RecordingListener : public svc::VantorViewEventListener
{
public:
    void handleAction(int32_t action) override { calls.push_back("action " + std::to_string(action)); }
    void handleLogin(const std::string& email, const std::string& password) override
    {
        calls.push_back("login " + email + " " + password);
    }
    void setBirthDay(int32_t, int32_t, int32_t) override { calls.push_back("birthday"); }
    // Empty arguments leave their separators standing. A birth date alone gives "register", three
    // spaces, "10.3.1984" and a trailing space.
    void handleRegister(const std::string& email, const std::string& password, int32_t day, int32_t month,
                        int32_t year, const std::string& gender) override
    {
        calls.push_back("register " + email + " " + password + " " + std::to_string(day) + "." + std::to_string(month) +
                        "." + std::to_string(year) + " " + gender);
    }
    void handleRequestNewPassword(const std::string& email) override { calls.push_back("reset " + email); }
    void isPasswordMatchSpecification(const std::string& password) override { calls.push_back("check password " + password); }
    void isEmailMatchSpecification(const std::string& email) override { calls.push_back("check email " + email); }
    void cancel() override {}
    void showView(int32_t) override {}
    void hideView() override {}
    void handleBack() override {}

    std::vector<std::string> calls;
};

// The date and clock of the age query fixture: 10 June 2015, UTC.
class LoginViewsTest : public AgeQueryTest
{
protected:
    void SetUp() override
    {
        AgeQueryTest::SetUp();
        // Without overwrite_existing the copy would throw on a file that the base setup had
        // already put there.
        std::filesystem::copy(LOGIN_VIEWS_RESOURCES, folder("vantordata"),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        for (const char* image : {"error_popup_one_row", "button_ok", "button_next", "button_ok_down", "save_online", "error_icon",
                                  "milkshake_textbox", "milkshake_textbox_error", "milkshake_datemonthyear_button",
                                  "milkshake_datemonthyear_button_up", "milkshake_datemonthyear_button_error",
                                  "milkshake_gender_button_on", "milkshake_gender_button_off"})
            writeImage(std::string("vantordata/images/identity/") + image, 4, 4);
        for (int i = 1; i <= 6; ++i)
            writeImage("vantordata/images/identity/dot-" + std::to_string(i), 2, 2);
        driver = std::make_unique<testsupport::UIDriver>();
        views = std::make_unique<svc::VantorLoginUIViews>();
        views->init();
        // The controller gets a plain pointer to a member of this fixture and does not own it.
        views->setVantorViewEventListener(&listener);
    }

    void TearDown() override
    {
        // The listener is declared after views and would be destroyed before it, so the views go
        // here, while the listener they point to is still alive.
        views.reset();
        driver.reset();
        AgeQueryTest::TearDown();
    }

    // As the login side shows a page: hide, then build.
    template <typename Show>
    void show(Show operation)
    {
        // The operation is a member function without arguments. Pages that need a number, such as
        // showTutorialView, are shown by calling hideView and then the function directly.
        views->hideView();
        ((*views).*operation)();
    }

    // The text is added to what the field holds. A failed ASSERT_NE leaves only this helper.
    void typeInto(uikit::TextField* field, const std::string& text)
    {
        ASSERT_NE(field, nullptr);
        driver->Focus(*field);
        driver->Type(text);
    }

    // A null field gives false, so expecting false does not prove that the field exists.
    static bool isErrorLook(uikit::TextField* field)
    {
        return field != nullptr && field->GetBackground() == svc::SUtils::identityImage("milkshake_textbox_error");
    }

    std::unique_ptr<testsupport::UIDriver> driver;
    std::unique_ptr<svc::VantorLoginUIViews> views;
    RecordingListener listener;
};

}
