#include "Client/identity/JsonUserProfileParser.h"

#include "Client/core/Exception.h"
#include "Client/core/ValueText.h"
#include "Client/identity/Friends.h"
#include "Client/identity/SocialNetworkConversions.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

std::string stringMember(const util::JSON& object, const std::string& key)
{
    return object.hasString(key) ? object.getString(key) : "";
}

User::SocialNetworkProfile currentNetwork(const util::JSON& account,
                                          const std::vector<User::SocialNetworkProfile>& profiles)
{
    User::SocialNetworkProfile current;
    if (!account.hasArray("externalNetworks") || account.getArray("externalNetworks").empty())
        return current;
    const util::JSON& first = account.getArray("externalNetworks").front();
    if (first.hasString("provider"))
        current.socialNetwork = networkForProviderName(first.getString("provider"));
    current.userId = stringMember(first, "id");
    for (const User::SocialNetworkProfile& profile : profiles)
        if (profile.socialNetwork == current.socialNetwork && profile.userId == current.userId)
        {
            current.name = profile.name;
            current.avatarUrl = profile.avatarUrl;
            break;
        }
    return current;
}

}

UserProfile JsonUserProfileParser::parseUserProfile(const std::string& text)
{
    util::JSON account;
    account.parse(text);
    return parseUserProfile(account);
}

UserProfile JsonUserProfileParser::parseUserProfile(const util::JSON& account)
{
    try
    {
        UserProfile::Attributes attributes;
        readStringMap(account, "gwid", attributes);
        readStringMap(account, "personal", attributes);
        UserProfile::Attributes phoneNumber;
        readStringMap(account, "phoneNumber", phoneNumber);
        UserProfile::Attributes facebook;
        readStringMap(account, "facebook", facebook);
        std::vector<User::SocialNetworkProfile> profiles;
        if (account.hasArray("socialNetworks"))
            profiles = parseSocialNetworkProfiles(account.at("socialNetworks"));
        return UserProfile(stringMember(account, "accountId"), stringMember(account, "publicAccountId"), attributes,
                           phoneNumber, facebook, profiles, parseAvatarAssets(account),
                           currentNetwork(account, profiles));
    }
    catch (const util::JSON::JSONException&)
    {
        throw Exception("JSON parse error when parsing user profile");
    }
}

void JsonUserProfileParser::readStringMap(const util::JSON& object, const std::string& key,
                                          UserProfile::Attributes& map)
{
    if (!object.hasObject(key))
        return;
    for (const auto& member : object.getObject(key))
    {
        const util::JSON& value = member.second;
        if (value.isBool())
            map[member.first] = toString(value.getBool());
        else if (value.isString())
            map[member.first] = value.getString();
        else
            map[member.first] = "";
    }
}

std::vector<User::AvatarAsset> JsonUserProfileParser::parseAvatarAssets(const util::JSON& account)
{
    std::vector<User::AvatarAsset> assets;
    if (!account.hasObject("personal"))
        return assets;
    const util::JSON& personal = account.at("personal");
    const std::string avatarId = stringMember(personal, "avatarId");
    if (!personal.hasArray("imageAssets"))
        return assets;
    for (const util::JSON& image : personal.getArray("imageAssets"))
    {
        User::AvatarAsset asset;
        asset.avatarId = avatarId;
        if (image.hasString("url") && image.hasString("hash"))
        {
            asset.url = image.getString("url");
            asset.hash = image.getString("hash");
        }
        if (image.hasNumber("dimension"))
            asset.dimension = image.getInt("dimension");
        if (image.hasNumber("size"))
            asset.size = image.getLong("size");
        assets.push_back(asset);
    }
    return assets;
}

std::vector<User::SocialNetworkProfile> JsonUserProfileParser::parseSocialNetworkProfiles(const util::JSON& networks)
{
    std::vector<User::SocialNetworkProfile> profiles;
    if (!networks.isArray())
        return profiles;
    for (const util::JSON& entry : networks.getArray())
    {
        if (!entry.hasString("provider") || !entry.hasString("id"))
            continue;
        User::SocialNetworkProfile profile;
        profile.socialNetwork = networkForProviderName(entry.getString("provider"));
        profile.userId = entry.getString("id");
        if (entry.hasObject("socialAttributes"))
        {
            const util::JSON& attributes = entry.at("socialAttributes");
            profile.avatarUrl = stringMember(attributes, "avatarUrl");
            profile.name = stringMember(attributes, "name");
        }
        if (profile.avatarUrl.empty())
            profile.avatarUrl = Friends::getAvatarUrl(profile.socialNetwork, profile.userId);
        profiles.push_back(profile);
    }
    return profiles;
}

std::vector<User> JsonUserProfileParser::parseUsers(const std::string& text)
{
    std::vector<User> users;
    for (const std::string& line : lang::split(text, "\n"))
    {
        try
        {
            util::JSON account;
            account.parse(line);
            // An empty line (the end of the text) or a value that is no account.
            if (!account.isObject())
                continue;
            User user;
            user.setAccountId(stringMember(account, "publicAccountId"));
            if (account.hasObject("personal"))
                user.setNickName(stringMember(account.at("personal"), "nickName"));
            user.setAvatarAssets(parseAvatarAssets(account));
            if (account.hasArray("socialNetworks"))
                user.setSocialNetworkProfiles(parseSocialNetworkProfiles(account.at("socialNetworks")));
            users.push_back(user);
        }
        catch (const lang::Exception&)
        {
        }
    }
    return users;
}

util::JSON JsonUserProfileParser::toProfileModel(const UserProfile& profile)
{
    util::JSON model;
    util::JSON personal;
    for (const auto& attribute : profile.getAttributes())
        if (attribute.first != "email" && attribute.first != "isConfirmed")
            personal[attribute.first] = attribute.second;
    model["personal"] = personal;
    const UserProfile::Attributes& phone = profile.getPhoneNumberAttributes();
    const auto number = phone.find("phoneNumber");
    if (number != phone.end() && !number->second.empty())
        model["phoneNumber"] = util::toJSON(phone);
    return model;
}

}
