#pragma once
// Reads the identity service's account objects (the own profile, a session
// login's "profile", the lines of a profile search) into profiles and players,
// and writes an edited profile back as the "model" that "profile/own" takes.
// Reading is tolerant: members of another type count as missing. No state.

#include <string>
#include <vector>

#include "Client/identity/User.h"
#include "Client/identity/UserProfile.h"

namespace util {
class JSON;
}

namespace svc {

class JsonUserProfileParser
{
public:
    // Text that is not JSON throws the JSON reader's util::JSON::ParseError.
    UserProfile parseUserProfile(const std::string& text);
    // svc::Exception "JSON parse error when parsing user profile" when the
    // value cannot be read.
    UserProfile parseUserProfile(const util::JSON& account);
    // Adds the scalar members of the object member `key` as texts (booleans
    // "true"/"false", strings as they are, anything else "").
    void readStringMap(const util::JSON& object, const std::string& key, UserProfile::Attributes& map);
    std::vector<User::AvatarAsset> parseAvatarAssets(const util::JSON& account);
    std::vector<User::SocialNetworkProfile> parseSocialNetworkProfiles(const util::JSON& networks);
    // One player per line; lines that cannot be read are skipped.
    std::vector<User> parseUsers(const std::string& text);
    // "personal" (every attribute but "email" and "isConfirmed"; null when
    // none) and "phoneNumber" (when its "phoneNumber" entry is not empty).
    util::JSON toProfileModel(const UserProfile& profile);
};

}
