#include "Client/identity/SocialNetworkConversions.h"

#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

struct NetworkRow
{
    User::SocialNetwork network;
    const char* provider;
    Social::Service service;
};

const NetworkRow Networks[] = {
    {User::Facebook, "facebook", Social::FACEBOOK},
    {User::Weibo, "sinaweibo", Social::WEIBO},
    {User::GameCenter, "gamecenter", Social::PLATFORM},
    {User::KakaoTalk, "kakaotalk", Social::KAKAOTALK},
};

const NetworkRow* rowOf(User::SocialNetwork network)
{
    for (const NetworkRow& row : Networks)
        if (row.network == network)
            return &row;
    return nullptr;
}

}

std::string providerNameForNetwork(User::SocialNetwork network)
{
    const NetworkRow* row = rowOf(network);
    return row != nullptr ? row->provider : "";
}

User::SocialNetwork networkForProviderName(const std::string& provider)
{
    for (const NetworkRow& row : Networks)
        if (provider == row.provider)
            return row.network;
    return User::SocialNetworkNone;
}

Social::Service socialServiceForNetwork(User::SocialNetwork network)
{
    const NetworkRow* row = rowOf(network);
    return row != nullptr ? row->service : Social::NONE;
}

User::SocialNetwork networkForSocialService(Social::Service service)
{
    for (const NetworkRow& row : Networks)
        if (row.service == service)
            return row.network;
    return User::SocialNetworkNone;
}

std::string socialServiceNameForNetwork(User::SocialNetwork network)
{
    return Social::getServiceName(socialServiceForNetwork(network));
}

Social::Service socialServiceForLoginMethod(int32_t loginMethod)
{
    switch (loginMethod)
    {
    case 2: return Social::KAKAOTALK;
    case 3: return Social::FACEBOOK;
    case 4: return Social::PLATFORM;
    case 5: return Social::WEIBO;
    default: return Social::NONE;
    }
}

util::JSON socialNetworkProfileToJson(const User::SocialNetworkProfile& profile)
{
    util::JSON json;
    json["socialNetwork"] = static_cast<int32_t>(profile.socialNetwork);
    json["uid"] = profile.userId;
    json["avatarUrl"] = profile.avatarUrl;
    json["name"] = profile.name;
    return json;
}

util::JSON userToJson(const User& user)
{
    util::JSON json;
    json["accountId"] = user.getAccountId();
    json["nickName"] = user.getNickName();
    util::JSON::Array profiles;
    for (const User::SocialNetworkProfile& profile : user.getSocialNetworkProfiles())
        profiles.push_back(socialNetworkProfileToJson(profile));
    if (!profiles.empty())
        json["socialNetworkProfiles"] = profiles;
    return json;
}

User::SocialNetworkProfile socialNetworkProfileFromJson(const util::JSON& json)
{
    User::SocialNetworkProfile profile;
    if (json.hasNumber("socialNetwork"))
        profile.socialNetwork = static_cast<User::SocialNetwork>(json.getInt("socialNetwork"));
    if (json.hasString("uid"))
        profile.userId = json.getString("uid");
    if (json.hasString("avatarUrl"))
        profile.avatarUrl = json.getString("avatarUrl");
    if (json.hasString("name"))
        profile.name = json.getString("name");
    return profile;
}

User userFromJson(const util::JSON& json)
{
    User user;
    if (json.hasString("accountId"))
        user.setAccountId(json.getString("accountId"));
    if (json.hasString("nickName"))
        user.setNickName(json.getString("nickName"));
    if (json.hasArray("socialNetworkProfiles"))
    {
        std::vector<User::SocialNetworkProfile> profiles;
        for (const util::JSON& element : json.getArray("socialNetworkProfiles"))
            profiles.push_back(socialNetworkProfileFromJson(element));
        user.setSocialNetworkProfiles(profiles);
    }
    return user;
}

}
