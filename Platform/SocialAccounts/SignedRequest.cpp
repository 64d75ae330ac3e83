#include "Platform/SocialAccounts/SignedRequest.h"

#include "Platform/SocialAccounts/HttpExchange.h"
#include "Platform/SocialAccounts/Worker.h"

namespace socialaccounts
{
std::string FormEncode(const Parameters& parameters)
{
    std::string text;
    for (const auto& parameter : parameters)
    {
        if (!text.empty())
            text += '&';
        text += PercentEncode(parameter.first) + "=" + PercentEncode(parameter.second);
    }
    return text;
}

SignedRequest::SignedRequest(const std::string& method, const std::string& url, const Parameters& parameters)
    : m_Method(method), m_URL(url), m_Parameters(parameters)
{
}

std::string SignedRequest::GetRequestURL() const
{
    if (m_Method != "GET" || m_Parameters.empty())
        return m_URL;
    return m_URL + (m_URL.find('?') == std::string::npos ? "?" : "&") + FormEncode(m_Parameters);
}

std::string SignedRequest::GetFormBody() const { return m_Method == "POST" ? FormEncode(m_Parameters) : ""; }

void SignedRequest::PerformRequestWithHandler(Handler handler) const
{
    const SignedRequest request = *this;
    Worker::Post([request, handler]() {
        if (request.m_URL.find("://") == std::string::npos)
        {
            if (handler)
                handler("", 0, Error{"SocialAccounts", 1, "the request has no absolute address"});
            return;
        }
        if (request.m_Account.credential.token.empty())
        {
            if (handler)
                handler("", 0, Error{"SocialAccounts", 2, "the account has no credential"});
            return;
        }
        const OAuthSigner signer(request.m_Account.credential);
        std::vector<std::string> headers = {
            "Authorization: " + signer.AuthorizationHeader(request.m_Method, request.m_URL, request.m_Parameters)};
        if (request.m_Method == "POST")
            headers.push_back("Content-Type: application/x-www-form-urlencoded");
        HttpAnswer answer;
        std::string reason;
        if (!ExchangeHttp(request.m_Method, request.GetRequestURL(), headers, request.GetFormBody(), answer, reason))
        {
            if (handler)
                handler("", 0, Error{"SocialAccounts", 3, reason});
            return;
        }
        if (handler)
            handler(answer.body, answer.status, std::nullopt);
    });
}
}  // namespace socialaccounts
