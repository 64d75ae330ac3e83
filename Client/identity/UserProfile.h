#pragma once
// The full profile of the logged-in account: its ids, attribute maps, linked
// social networks (with the one it last logged in with), avatar images and the
// local avatar files by pixel size. A copy starts without the local files.
// Used by one thread at a time.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Client/identity/User.h"

namespace svc {

class UserProfile
{
public:
    using Attributes = std::map<std::string, std::string>;

    // The avatar inside the application bundle when no image is known.
    static const char* const DefaultAvatarFolder;
    static const char* const DefaultAvatarFile;

    UserProfile();
    // The current network is added to the list when the list lacks it (and it
    // names a network and a user).
    UserProfile(const std::string& accountId, const std::string& publicAccountId, const Attributes& attributes,
                const Attributes& phoneNumberAttributes, const Attributes& facebookAttributes,
                const std::vector<User::SocialNetworkProfile>& socialNetworkProfiles,
                const std::vector<User::AvatarAsset>& avatarAssets,
                const User::SocialNetworkProfile& socialNetworkProfile);
    UserProfile(const UserProfile& other);
    UserProfile& operator=(UserProfile other);
    ~UserProfile();
    void swap(UserProfile& other);

    const std::string& getAccountId() const;
    const std::string& getPublicAccountId() const;
    const Attributes& getAttributes() const;
    const Attributes& getPhoneNumberAttributes() const;
    const Attributes& getFacebookAttributes() const;
    // "" for a missing key.
    std::string getAttribute(const std::string& key) const;
    std::string getNickName() const;
    std::string getEmail() const;
    void setAttribute(const std::string& key, const std::string& value);
    void setPhoneNumberAttribute(const std::string& key, const std::string& value);

    // The local file of the smallest image at least `size` pixels wide, else
    // the default avatar path.
    std::string getAvatarUrl(int32_t size) const;
    void setAvatarUrl(int32_t size, const std::string& url);

    User::SocialNetworkProfile getSocialNetworkProfile() const;
    std::vector<User::SocialNetworkProfile> getSocialNetworkProfiles() const;
    std::vector<User::AvatarAsset> getAvatarAssets() const;

    class Impl;

private:
    Impl* m_impl;
};

}
