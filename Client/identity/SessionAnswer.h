#pragma once
// The answer of a session login, read in order: the tokens ("userAuth" and
// "segments"), the own profile ("profile") and the session configuration
// ("config", handed on as it is).

#include <string>

#include "Client/core/Tokens.h"
#include "Client/identity/UserProfile.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

struct SessionAnswer
{
    Tokens tokens;
    UserProfile profile;
    // The "profile" member as compact text, for the profile cache.
    std::string profileText;
    util::JSON config;
};

// svc::Exception "Login failed: Invalid response string" (code -1) for text
// that is not JSON or a member that is missing or of another type; the
// profile reader's svc::Exception passes unchanged.
SessionAnswer readSessionAnswer(const std::string& body);

}
