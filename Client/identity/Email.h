#pragma once
// An e-mail account: logs in with address and password ("gwid/login") and
// registers a new account ("gwid/register"; the gender only when given).

#include <memory>
#include <string>

#include "Client/identity/LoginProvider.h"

namespace svc {

class Email final : public LoginProvider
{
public:
    // Birthday, gender and locale stay empty.
    Email(const std::string& email, const std::string& password);
    Email(const std::string& email, const std::string& password, const std::string& birthday,
          const std::string& gender, const std::string& locale);
    ~Email();

    Tokens* login(IdentityBase& identity) override;
    Tokens* registerAccount(IdentityBase& identity);

    class EmailImpl;

private:
    std::unique_ptr<EmailImpl> m_impl;
};

}
