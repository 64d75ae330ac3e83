#include "Client/identity/Email.h"

#include "Client/core/Body.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/Tokens.h"
#include "Client/identity/AccessResponse.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/TokenRequest.h"

namespace svc {

class Email::EmailImpl
{
public:
    std::string email;
    std::string password;
    std::string birthday;
    std::string locale;
    std::string gender;
};

Email::Email(const std::string& email, const std::string& password) : m_impl(new EmailImpl{email, password, "", "", ""})
{
}

Email::Email(const std::string& email, const std::string& password, const std::string& birthday,
             const std::string& gender, const std::string& locale)
    : m_impl(new EmailImpl{email, password, birthday, locale, gender})
{
}

Email::~Email() = default;

Tokens* Email::login(IdentityBase& identity)
{
    return requestTokens(identity, "gwid/login", {{"email", m_impl->email}, {"password", m_impl->password}});
}

Tokens* Email::registerAccount(IdentityBase& identity)
{
    FormParams fields = {{"email", m_impl->email},
                         {"password", m_impl->password},
                         {"birthday", m_impl->birthday},
                         {"locale", m_impl->locale}};
    if (!m_impl->gender.empty())
        fields.emplace_back("gender", m_impl->gender);
    return requestTokens(identity, "gwid/register", fields);
}

}
