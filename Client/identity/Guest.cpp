#include "Client/identity/Guest.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/Tokens.h"
#include "Client/identity/AccessResponse.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/TokenRequest.h"
#include "Client/identity/LoginUILocale.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

class Guest::GuestImpl
{
public:
    std::string email;
    std::string password;
    std::string birthday;
    std::string gender;
};

namespace {

const int32_t Unauthorized = 401;

}

Guest::Guest(const std::string& email, const std::string& password, const std::string& birthday,
             const std::string& gender)
    : m_impl(new GuestImpl{email, password, birthday, gender})
{
}

Guest::~Guest() = default;

Tokens* Guest::login(IdentityBase& identity)
{
    try
    {
        return requestTokens(identity, "guest/login", {{"persistentGuid", getAccountUUID()}});
    }
    catch (const Exception& e)
    {
        if (e.getErrorCode() != Unauthorized)
            throw;
    }
    lang::log::write("Identity/Guest", lang::log::Info, "Login as guest failed, registering instead");
    FormParams fields = {{"persistentGuid", getAccountUUID()}};
    const std::string locale = currentLanguageCode();
    if (!locale.empty())
        fields.emplace_back("locale", locale);
    return requestTokens(identity, "guest/register", fields);
}

Tokens* Guest::upgrade(IdentityBase& identity)
{
    FormParams fields = {{"persistentGuid", getAccountUUID()},
                         {"email", m_impl->email},
                         {"password", m_impl->password},
                         {"birthday", m_impl->birthday}};
    if (!m_impl->gender.empty())
        fields.emplace_back("gender", m_impl->gender);
    const std::string locale = currentLanguageCode();
    if (!locale.empty())
        fields.emplace_back("locale", locale);
    return requestTokens(identity, "guest/upgrade", fields);
}

}
