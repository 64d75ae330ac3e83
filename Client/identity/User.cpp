#include "Client/identity/User.h"

#include "Client/identity/SocialNetworkConversions.h"
#include "Client/identity/SocialPictureAddresses.h"

namespace svc {

std::string User::SocialNetworkProfile::toString() const
{
    return socialServiceNameForNetwork(socialNetwork) + " " + userId;
}

User::User(const std::string& accountId, const std::string& nickName,
           const std::vector<SocialNetworkProfile>& socialNetworkProfiles, const std::vector<AvatarAsset>& avatarAssets)
    : m_accountId(accountId),
      m_nickName(nickName),
      m_socialNetworkProfiles(socialNetworkProfiles),
      m_avatarAssets(avatarAssets)
{
}

std::string User::getName(NameSource source) const
{
    std::string networkName;
    for (const SocialNetworkProfile& profile : m_socialNetworkProfiles)
        if (!profile.name.empty())
        {
            networkName = profile.name;
            break;
        }
    if (source == NameSource::SocialNetwork)
        return networkName.empty() ? m_nickName : networkName;
    if (source == NameSource::Account)
        return m_nickName.empty() ? networkName : m_nickName;
    return "";
}

std::string User::networkPicture(int32_t size) const
{
    const std::string pixels = std::to_string(size < 0 ? 0 : size);
    std::string picture;
    for (const SocialNetworkProfile& profile : m_socialNetworkProfiles)
    {
        if (profile.socialNetwork == Facebook)
            picture = std::string(FacebookPictureBase) + profile.userId + "/picture?height=" + pixels +
                      "&type=normal&width=" + pixels;
        else if (!profile.avatarUrl.empty())
            return profile.avatarUrl;
    }
    return picture;
}

std::string User::accountAvatar(int32_t size) const
{
    for (const AvatarAsset& asset : m_avatarAssets)
        if (asset.dimension >= size)
            return asset.url;
    return "";
}

std::string User::getAvatarUrl(NameSource source, int32_t size) const
{
    if (source == NameSource::SocialNetwork)
    {
        const std::string picture = networkPicture(size);
        return picture.empty() ? accountAvatar(size) : picture;
    }
    if (source == NameSource::Account)
    {
        const std::string avatar = accountAvatar(size);
        return avatar.empty() ? networkPicture(size) : avatar;
    }
    return "";
}

std::string User::toString() const
{
    std::string text = "id: " + m_accountId;
    for (const SocialNetworkProfile& profile : m_socialNetworkProfiles)
        text += ", social profile: " + profile.toString() + ", name: " + profile.name + ", avatarUrl: " +
                profile.avatarUrl;
    return text;
}

}
