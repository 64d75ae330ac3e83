#pragma once
// Logs the player in to the account service with a social network account:
// logs in to the network when needed, reads the player's profile there and
// sends its credentials to "external/auth", which answers the tokens of the
// account bound to that network user.

#include <cstdint>
#include <functional>
#include <memory>

#include "Client/core/Tokens.h"

namespace svc {

class IdentityLevel2;
class Social;

class SocialNetworkLoginProvider
{
public:
    // Empty tokens on failure. Called once, on the social service's thread or
    // a worker of this provider, not on the main thread.
    using Result = std::function<void(bool success, const Tokens& tokens)>;

    // Neither is owned; the identity is held while a request runs.
    SocialNetworkLoginProvider(IdentityLevel2* identity, Social* social);
    ~SocialNetworkLoginProvider();
    SocialNetworkLoginProvider(const SocialNetworkLoginProvider&) = delete;
    SocialNetworkLoginProvider& operator=(const SocialNetworkLoginProvider&) = delete;

    // Returns at once.
    void login(int32_t loginMethod, const Result& callback);

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}
