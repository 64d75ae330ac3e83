#include "Client/identity/RegistrationValidator.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <exception>

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/identity/IdentityRequest.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char AllowedEmailCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'*+-/=?^_`{|}~.@";
const size_t LongestEmail = 256;
const size_t ShortestPassword = 8;
const int32_t NotFound = 404;

bool isAllowed(char c)
{
    return c != '\0' && std::strchr(AllowedEmailCharacters, c) != nullptr;
}

}

RegistrationValidator::RegistrationValidator(IdentityBase* identity) : m_identity(identity) {}

bool RegistrationValidator::isEmailValid(const std::string& email)
{
    if (email.empty() || email.size() > LongestEmail)
        return false;
    long atOffset = -1;
    long dotOffset = -1;
    for (size_t i = 0; i < email.size(); ++i)
    {
        const char c = email[i];
        if (!isAllowed(c))
        {
            lang::log::write("Identity/RegistrationValidator", lang::log::Info, "Email Validity check: pos - Invalid email char found - %c at %zd", c,
                             static_cast<ssize_t>(i));
            return false;
        }
        if (c == '@')
            atOffset = static_cast<long>(i);
        else if (c == '.')
            dotOffset = static_cast<long>(i);
    }
    if (atOffset >= 1 && dotOffset != -1 && atOffset < dotOffset)
        return true;
    lang::log::write("Identity/RegistrationValidator", lang::log::Info,
                     "Email Validity: dotOffset/atOffset not found or atOffset(%d) > dotOffset-(%d) \n",
                     static_cast<int>(atOffset), static_cast<int>(dotOffset));
    return false;
}

int32_t RegistrationValidator::readEmailCheckAnswer(const std::string& body)
{
    int32_t code = 0;
    try
    {
        util::JSON answer;
        answer.parse(body);
        if (!answer.hasNumber("code"))
            throw std::runtime_error("Key \"code\" not found or not a number");
        const double number = answer.getDouble("code");
        if (!(number >= INT32_MIN && number <= INT32_MAX) || number != static_cast<double>(static_cast<int32_t>(number)))
            throw std::runtime_error("\"code\" is not a 32-bit integer");
        code = static_cast<int32_t>(number);
    }
    catch (const std::exception& e)
    {
        lang::log::write("Identity/RegistrationValidator", lang::log::Warning, "Exception while parsing JSON: %s - error: %s", body.c_str(),
                         e.what());
        return 1;
    }
    switch (code)
    {
    case 0: return 0;
    case 10: return 2;
    case 3: return 3;
    case 4: return 4;
    default: return 1;
    }
}

int32_t RegistrationValidator::validateEmail(const std::string& email)
{
    if (!isEmailValid(email))
        return 1;
    IdentityRequest request("gwid/validate/email");
    request.setBody(FormDataBody({{"email", email}}));
    net::HttpResponse response;
    try
    {
        response = HttpClientScope().sendRequest(*m_identity, request, IdentityBase::OwnTokenOnly, false);
    }
    catch (const Exception& e)
    {
        lang::log::write("Identity/RegistrationValidator", lang::log::Info, "validateEmail: HTTP Exception - %d \n", e.getErrorCode());
        throw;
    }
    return readEmailCheckAnswer(response.body);
}

int32_t RegistrationValidator::validatePassword(const std::string& password)
{
    if (password.empty())
        return 2;
    return password.size() < ShortestPassword ? 1 : 0;
}

int32_t RegistrationValidator::requestPasswordReset(const std::string& email, const std::string& locale)
{
    IdentityRequest request("gwid/reset/password");
    request.setBody(FormDataBody({{"email", email}, {"locale", locale}}));
    try
    {
        HttpClientScope().sendRequest(*m_identity, request, IdentityBase::OwnTokenOnly, false);
    }
    catch (const Exception& e)
    {
        if (e.getErrorCode() != NotFound)
            throw;
        return 1;
    }
    return 0;
}

}
