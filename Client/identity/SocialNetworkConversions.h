#pragma once
// Conversions between the account service's social networks (with the
// provider names of its answers), the social services' ids and the login
// methods, and the JSON form of a player that the friends cache stores.
// Pure functions: no state, no errors.

#include <cstdint>
#include <string>

#include "Client/identity/User.h"
#include "Client/social/Social.h"

namespace util {
class JSON;
}

namespace svc {

// "facebook", "sinaweibo", "gamecenter", "kakaotalk"; "" for anything else.
std::string providerNameForNetwork(User::SocialNetwork network);
// Exact, case-sensitive; no network for anything else.
User::SocialNetwork networkForProviderName(const std::string& provider);
Social::Service socialServiceForNetwork(User::SocialNetwork network);
// Twitter, Others and values outside the services give no network.
User::SocialNetwork networkForSocialService(Social::Service service);
// The social service's name ("Facebook", "Weibo", "Platform", "KakaoTalk"); "" outside 1 to 4.
std::string socialServiceNameForNetwork(User::SocialNetwork network);
// Login methods 2 to 5 use KakaoTalk, Facebook, Platform and Weibo; others none.
Social::Service socialServiceForLoginMethod(int32_t loginMethod);

// {"accountId", "nickName", "socialNetworkProfiles" (left out when empty)}.
util::JSON userToJson(const User& user);
// {"socialNetwork" (number), "uid", "avatarUrl", "name"}.
util::JSON socialNetworkProfileToJson(const User::SocialNetworkProfile& profile);
// Tolerant: members of another type are skipped.
User userFromJson(const util::JSON& json);
User::SocialNetworkProfile socialNetworkProfileFromJson(const util::JSON& json);

}
