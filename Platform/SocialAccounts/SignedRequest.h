#pragma once
// A request made on behalf of one of the device's accounts: the account's
// credentials sign it (OAuthSigner) and it is sent on the layer's worker
// thread, GET with the parameters in the query, POST with them as the form
// body. The handler gets the answer's body and status, or an error when no
// answer came (none then of the body or status).

#include <functional>
#include <optional>
#include <string>

#include "Platform/SocialAccounts/Account.h"
#include "Platform/SocialAccounts/OAuthSigner.h"

namespace socialaccounts
{
class SignedRequest
{
public:
    using Handler = std::function<void(const std::string& body, int status, const std::optional<Error>& error)>;

    // The method is "GET" or "POST".
    SignedRequest(const std::string& method, const std::string& url, const Parameters& parameters);

    void SetAccount(const Account& account) { m_Account = account; }
    const Account& GetAccount() const { return m_Account; }

    // The handler runs on the worker thread. Any thread.
    void PerformRequestWithHandler(Handler handler) const;

    // The URL sent to (with the query of a GET) and the form body of a POST.
    std::string GetRequestURL() const;
    std::string GetFormBody() const;

private:
    std::string m_Method;
    std::string m_URL;
    Parameters m_Parameters;
    Account m_Account;
};

// key=value pairs encoded and joined by "&", in their order.
std::string FormEncode(const Parameters& parameters);
}  // namespace socialaccounts
