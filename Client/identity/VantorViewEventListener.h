#pragma once
// What the login views report to the state machine that drives them. Called
// on the main thread.

#include <cstdint>
#include <string>

namespace svc {

class VantorViewEventListener
{
public:
    virtual ~VantorViewEventListener() = default;

    // 0 top-left, 1 top-right, 2 bottom-right button, 3 register link, 6 forgotten-password link.
    virtual void handleAction(int32_t action) = 0;
    virtual void handleLogin(const std::string& email, const std::string& password) = 0;
    virtual void setBirthDay(int32_t day, int32_t month, int32_t year) = 0;
    // Gender "male", "female" or "".
    virtual void handleRegister(const std::string& email, const std::string& password, int32_t day, int32_t month,
                                int32_t year, const std::string& gender) = 0;
    virtual void handleRequestNewPassword(const std::string& email) = 0;
    virtual void isPasswordMatchSpecification(const std::string& password) = 0;
    virtual void isEmailMatchSpecification(const std::string& email) = 0;
    virtual void cancel() = 0;
    virtual void showView(int32_t view) = 0;
    virtual void hideView() = 0;
    virtual void handleBack() = 0;
};

}
