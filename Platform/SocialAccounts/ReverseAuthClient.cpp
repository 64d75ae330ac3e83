#include "Platform/SocialAccounts/ReverseAuthClient.h"

#include "Platform/SocialAccounts/HttpExchange.h"
#include "Platform/SocialAccounts/OAuthSigner.h"
#include "Platform/SocialAccounts/SignedRequest.h"
#include "Platform/SocialAccounts/Worker.h"

namespace socialaccounts
{
namespace
{
Error ReverseAuthError(int code, const std::string& description)
{
    return Error{"SocialAccounts.ReverseAuth", code, description};
}

// One signed form POST; false with the error unless the answer is a 2xx.
bool PostSigned(const std::string& url, const Parameters& parameters, const Credential& credential,
                std::string& body, Error& error)
{
    const OAuthSigner signer(credential);
    const std::vector<std::string> headers = {"Authorization: " + signer.AuthorizationHeader("POST", url, parameters),
                                              "Content-Type: application/x-www-form-urlencoded"};
    HttpAnswer answer;
    std::string reason;
    if (!ExchangeHttp("POST", url, headers, FormEncode(parameters), answer, reason))
    {
        error = ReverseAuthError(3, reason);
        return false;
    }
    if (answer.status < 200 || answer.status > 299)
    {
        error = ReverseAuthError(answer.status, "the token request was refused with status " +
                                                     std::to_string(answer.status));
        return false;
    }
    body = answer.body;
    return true;
}
}  // namespace

ReverseAuthClient::ReverseAuthClient(const std::string& apiRoot, const std::string& consumerKey,
                                     const std::string& consumerSecret)
    : m_Root(apiRoot), m_ConsumerKey(consumerKey), m_ConsumerSecret(consumerSecret)
{
}

void ReverseAuthClient::PerformReverseAuthForAccount(const Account& account, Handler handler) const
{
    const ReverseAuthClient client = *this;
    Worker::Post([client, account, handler]() {
        const auto answer = [&handler](const std::string& body, const std::optional<Error>& error) {
            if (handler)
                handler(body, error);
        };
        if (client.m_Root.empty() || client.m_ConsumerKey.empty() || client.m_ConsumerSecret.empty())
        {
            answer("", ReverseAuthError(1, "the application's consumer key, secret or API root is not configured"));
            return;
        }
        if (account.credential.token.empty())
        {
            answer("", ReverseAuthError(2, "the account has no credential"));
            return;
        }
        Credential application;
        application.consumerKey = client.m_ConsumerKey;
        application.consumerSecret = client.m_ConsumerSecret;
        std::string signedParameters;
        Error error;
        if (!PostSigned(client.m_Root + "/oauth/request_token", {{"x_auth_mode", "reverse_auth"}}, application,
                        signedParameters, error))
        {
            answer("", error);
            return;
        }
        std::string body;
        const Parameters exchange = {{"x_reverse_auth_target", client.m_ConsumerKey},
                                     {"x_reverse_auth_parameters", signedParameters}};
        if (!PostSigned(client.m_Root + "/oauth/access_token", exchange, account.credential, body, error))
        {
            answer("", error);
            return;
        }
        answer(body, std::nullopt);
    });
}
}  // namespace socialaccounts
