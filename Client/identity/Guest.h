#pragma once
// The guest account bound to this device by its account UUID: logs in with
// "guest/login", registering with "guest/register" when the server does not
// know the device (401), and upgrades the guest account to an e-mail account
// ("guest/upgrade"; gender and locale only when given).

#include <memory>
#include <string>

#include "Client/identity/LoginProvider.h"

namespace svc {

class Guest final : public LoginProvider, public UpgradeProvider
{
public:
    Guest(const std::string& email, const std::string& password, const std::string& birthday,
          const std::string& gender);
    ~Guest();

    // Ignores the credentials: a guest is known by the account UUID alone.
    Tokens* login(IdentityBase& identity) override;
    Tokens* upgrade(IdentityBase& identity) override;

    class GuestImpl;

private:
    std::unique_ptr<GuestImpl> m_impl;
};

}
