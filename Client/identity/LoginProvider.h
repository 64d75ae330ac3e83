#pragma once
// The account logins besides the social networks: each provider turns the
// credentials it holds into tokens with one blocking request of the identity
// service, authorised by the identity it is given. The caller owns the
// returned tokens. Failures arrive as svc::Exception.

namespace svc {

class IdentityBase;
class Tokens;

class LoginProvider
{
public:
    virtual Tokens* login(IdentityBase& identity) = 0;

protected:
    ~LoginProvider() = default;
};

class UpgradeProvider
{
public:
    virtual Tokens* upgrade(IdentityBase& identity) = 0;

protected:
    ~UpgradeProvider() = default;
};

}
