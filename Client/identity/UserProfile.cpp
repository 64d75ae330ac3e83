#include "Client/identity/UserProfile.h"

#include <algorithm>
#include <utility>

namespace svc {

const char* const UserProfile::DefaultAvatarFolder = "vantordata/common/avatar/";
const char* const UserProfile::DefaultAvatarFile = "default_avatar.png";

class UserProfile::Impl
{
public:
    std::string accountId;
    std::string publicAccountId;
    Attributes attributes;
    Attributes phoneNumberAttributes;
    Attributes facebookAttributes;
    std::map<int32_t, std::string> avatarUrlsBySize;
    std::vector<User::AvatarAsset> avatarAssets;
    User::SocialNetworkProfile socialNetworkProfile;
    std::vector<User::SocialNetworkProfile> socialNetworkProfiles;
};

UserProfile::UserProfile() : m_impl(new Impl()) {}

UserProfile::UserProfile(const std::string& accountId, const std::string& publicAccountId,
                         const Attributes& attributes, const Attributes& phoneNumberAttributes,
                         const Attributes& facebookAttributes,
                         const std::vector<User::SocialNetworkProfile>& socialNetworkProfiles,
                         const std::vector<User::AvatarAsset>& avatarAssets,
                         const User::SocialNetworkProfile& socialNetworkProfile)
    : m_impl(new Impl())
{
    m_impl->accountId = accountId;
    m_impl->publicAccountId = publicAccountId;
    m_impl->attributes = attributes;
    m_impl->phoneNumberAttributes = phoneNumberAttributes;
    m_impl->facebookAttributes = facebookAttributes;
    m_impl->socialNetworkProfiles = socialNetworkProfiles;
    m_impl->avatarAssets = avatarAssets;
    m_impl->socialNetworkProfile = socialNetworkProfile;
    const bool listed = std::any_of(
        socialNetworkProfiles.begin(), socialNetworkProfiles.end(), [&socialNetworkProfile](const auto& profile) {
            return profile.socialNetwork == socialNetworkProfile.socialNetwork &&
                   profile.userId == socialNetworkProfile.userId;
        });
    if (socialNetworkProfile.socialNetwork != User::SocialNetworkNone && !socialNetworkProfile.userId.empty() &&
        !listed)
        m_impl->socialNetworkProfiles.push_back(socialNetworkProfile);
}

UserProfile::UserProfile(const UserProfile& other)
    : UserProfile(other.m_impl->accountId, other.m_impl->publicAccountId, other.m_impl->attributes,
                  other.m_impl->phoneNumberAttributes, other.m_impl->facebookAttributes,
                  other.m_impl->socialNetworkProfiles, other.m_impl->avatarAssets, other.m_impl->socialNetworkProfile)
{
}

UserProfile& UserProfile::operator=(UserProfile other)
{
    swap(other);
    return *this;
}

UserProfile::~UserProfile()
{
    delete m_impl;
}

void UserProfile::swap(UserProfile& other)
{
    std::swap(m_impl, other.m_impl);
}

const std::string& UserProfile::getAccountId() const
{
    return m_impl->accountId;
}

const std::string& UserProfile::getPublicAccountId() const
{
    return m_impl->publicAccountId;
}

const UserProfile::Attributes& UserProfile::getAttributes() const
{
    return m_impl->attributes;
}

const UserProfile::Attributes& UserProfile::getPhoneNumberAttributes() const
{
    return m_impl->phoneNumberAttributes;
}

const UserProfile::Attributes& UserProfile::getFacebookAttributes() const
{
    return m_impl->facebookAttributes;
}

std::string UserProfile::getAttribute(const std::string& key) const
{
    const auto found = m_impl->attributes.find(key);
    return found == m_impl->attributes.end() ? "" : found->second;
}

std::string UserProfile::getNickName() const
{
    return getAttribute("nickName");
}

std::string UserProfile::getEmail() const
{
    return getAttribute("email");
}

void UserProfile::setAttribute(const std::string& key, const std::string& value)
{
    m_impl->attributes[key] = value;
}

void UserProfile::setPhoneNumberAttribute(const std::string& key, const std::string& value)
{
    m_impl->phoneNumberAttributes[key] = value;
}

std::string UserProfile::getAvatarUrl(int32_t size) const
{
    const auto found = m_impl->avatarUrlsBySize.lower_bound(size);
    if (found != m_impl->avatarUrlsBySize.end())
        return found->second;
    return std::string(DefaultAvatarFolder) + DefaultAvatarFile;
}

void UserProfile::setAvatarUrl(int32_t size, const std::string& url)
{
    m_impl->avatarUrlsBySize[size] = url;
}

User::SocialNetworkProfile UserProfile::getSocialNetworkProfile() const
{
    return m_impl->socialNetworkProfile;
}

std::vector<User::SocialNetworkProfile> UserProfile::getSocialNetworkProfiles() const
{
    return m_impl->socialNetworkProfiles;
}

std::vector<User::AvatarAsset> UserProfile::getAvatarAssets() const
{
    return m_impl->avatarAssets;
}

}
