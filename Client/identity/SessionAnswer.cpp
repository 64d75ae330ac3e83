#include "Client/identity/SessionAnswer.h"

#include <exception>

#include "Client/core/Exception.h"
#include "Client/identity/JsonUserProfileParser.h"

namespace svc {

SessionAnswer readSessionAnswer(const std::string& body)
{
    SessionAnswer read;
    try
    {
        util::JSON answer;
        answer.parse(body);
        read.tokens = Tokens(answer);
        const util::JSON& profile = answer.at("profile");
        read.profile = JsonUserProfileParser().parseUserProfile(profile);
        read.profileText = profile.toString(false);
        read.config = answer.at("config");
    }
    catch (const Exception&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        throw Exception("Login failed: Invalid response string", -1);
    }
    return read;
}

}
