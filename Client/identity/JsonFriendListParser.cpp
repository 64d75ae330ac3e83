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

}

std::vector<User> JsonFriendListParser::parseUsers(const std::string& text)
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
        lang::log::print("", "source/tamber/identity/JsonFriendListParser", "parseUsers", 126, lang::log::Warning,
                         "Exception while parsing JSON: %s - error: %s", text.c_str(), e.what());
        return {};
    }
}

}
