#include "Client/identity/JsonFriendListParser.h"

#include "Client/identity/Friends.h"
#include "Client/identity/SocialNetworkConversions.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

std::vector<User::SocialNetworkProfile> profilesOf(const util::JSON::Array& networks)
{
    std::vector<User::SocialNetworkProfile> profiles;
    for (const util::JSON& entry : networks)
    {
        if (!entry.hasString("networkId") || !entry.hasString("provider"))
            continue;
        User::SocialNetworkProfile profile;
        profile.userId = entry.getString("networkId");
        profile.socialNetwork = networkForProviderName(entry.getString("provider"));
        if (entry.hasObject("socialAttributes"))
        {
            const util::JSON& attributes = entry.at("socialAttributes");
            if (attributes.hasString("avatarUrl"))
                profile.avatarUrl = attributes.getString("avatarUrl");
            if (attributes.hasString("name"))
                profile.name = attributes.getString("name");
        }
        if (profile.avatarUrl.empty())
            profile.avatarUrl = Friends::getAvatarUrl(profile.socialNetwork, profile.userId);
        profiles.push_back(profile);
    }
    return profiles;
}

const char* errorKind(const lang::Exception& e)
{
    if (dynamic_cast<const util::JSON::ParseError*>(&e) != nullptr)
        return "unreadable JSON";
    if (dynamic_cast<const util::JSON::KeyNotFound*>(&e) != nullptr)
        return "missing key";
    if (dynamic_cast<const util::JSON::BadType*>(&e) != nullptr)
        return "unexpected type";
    return "unreadable answer";
}

}

std::vector<User> JsonFriendListParser::parseUsers(const std::string& text, int statusCode)
{
    try
    {
        util::JSON document;
        document.parse(text);
        if (!document.hasArray("socialFriends"))
            return {};
        const util::JSON::Array& friends = document.getArray("socialFriends");
        std::vector<User> users(friends.size());
        for (size_t i = 0; i < friends.size(); ++i)
        {
            users[i].setAccountId(friends[i].getString("id"));
            if (friends[i].hasArray("socialNetworks"))
                users[i].setSocialNetworkProfiles(profilesOf(friends[i].getArray("socialNetworks")));
        }
        return users;
    }
    catch (const lang::Exception& e)
    {
        // The answer holds other players' names and IDs, and a parse error quotes it: neither is logged.
        lang::log::write("Identity/JsonFriendListParser", lang::log::Warning,
                         "Exception while parsing JSON: answer of %zu bytes, status %d - error: %s", text.size(),
                         statusCode, errorKind(e));
        return {};
    }
}

}
