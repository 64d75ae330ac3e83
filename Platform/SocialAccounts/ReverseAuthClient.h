#pragma once
// Obtains, for one of the device's accounts, the microblog's access token
// issued to this application: first a request token in reverse mode, signed
// with the application's consumer key and secret alone, then the access token,
// asked for with the device account's signature and that first answer. The
// handler gets the second answer's body (a URL-encoded form with
// "oauth_token", "oauth_token_secret", "user_id" and "screen_name"), or an
// error. It runs on the layer's worker thread.

#include <functional>
#include <optional>
#include <string>

#include "Platform/SocialAccounts/Account.h"

namespace socialaccounts
{
class ReverseAuthClient
{
public:
    using Handler = std::function<void(const std::string& body, const std::optional<Error>& error)>;

    // The API's root ("scheme://host[:port]"), with the paths
    // "/oauth/request_token" and "/oauth/access_token" below it.
    ReverseAuthClient(const std::string& apiRoot, const std::string& consumerKey, const std::string& consumerSecret);

    void PerformReverseAuthForAccount(const Account& account, Handler handler) const;

private:
    std::string m_Root;
    std::string m_ConsumerKey;
    std::string m_ConsumerSecret;
};
}  // namespace socialaccounts
