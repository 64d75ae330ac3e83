#pragma once
// The checks the login views make before an account exists: the e-mail
// syntax rule, the server's opinion of an address, the password length rule,
// and the password reset request. The requests are authorised by the given
// identity (the device identity, so they work before any account login).

#include <cstdint>
#include <string>

namespace svc {

class IdentityBase;

class RegistrationValidator
{
public:
    explicit RegistrationValidator(IdentityBase* identity);

    // At most 256 bytes of the allowed characters, with the last "@" after
    // the first byte and before the last ".".
    bool isEmailValid(const std::string& email);
    // 0 free, 1 invalid (also for an answer that cannot be read), 2 already
    // registered, 3 and 4 the server's other answers. svc::Exception when the
    // request fails.
    int32_t validateEmail(const std::string& email);
    // 0 acceptable, 1 shorter than 8 bytes, 2 empty.
    int32_t validatePassword(const std::string& password);
    // 0 sent, 1 the address is unknown (404); svc::Exception otherwise.
    int32_t requestPasswordReset(const std::string& email, const std::string& locale);

    // The result of an e-mail check's answer body.
    static int32_t readEmailCheckAnswer(const std::string& body);

private:
    IdentityBase* m_identity;
};

}
