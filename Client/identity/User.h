#pragma once
// A player as the services return one: account id, nickname, the social
// network identities linked to the account and the account's avatar images,
// with the rules that choose a display name and an avatar address. A plain
// value, used by one thread at a time.

#include <cstdint>
#include <string>
#include <vector>

namespace svc {

class User
{
public:
    enum SocialNetwork : int32_t
    {
        SocialNetworkNone = 0,
        Facebook = 1,
        Weibo = 2,
        GameCenter = 3,
        KakaoTalk = 4,
    };

    // Which data comes first when choosing a name or an avatar.
    enum class NameSource : int32_t
    {
        Account = 0,
        SocialNetwork = 1,
    };

    struct SocialNetworkProfile
    {
        // The network's display name, a blank and the user id.
        std::string toString() const;

        SocialNetwork socialNetwork = SocialNetworkNone;
        std::string userId;
        std::string avatarUrl;
        std::string name;
    };

    struct AvatarAsset
    {
        std::string avatarId;
        std::string url;
        std::string hash;
        int64_t size = 0;
        int32_t dimension = 0;
    };

    User() = default;
    User(const std::string& accountId, const std::string& nickName,
         const std::vector<SocialNetworkProfile>& socialNetworkProfiles, const std::vector<AvatarAsset>& avatarAssets);

    std::string getAccountId() const { return m_accountId; }
    void setAccountId(const std::string& accountId) { m_accountId = accountId; }
    std::string getNickName() const { return m_nickName; }
    void setNickName(const std::string& nickName) { m_nickName = nickName; }
    std::vector<SocialNetworkProfile> getSocialNetworkProfiles() const { return m_socialNetworkProfiles; }
    void setSocialNetworkProfiles(const std::vector<SocialNetworkProfile>& profiles)
    {
        m_socialNetworkProfiles = profiles;
    }
    // Expected in ascending dimension.
    std::vector<AvatarAsset> getAvatarAssets() const { return m_avatarAssets; }
    void setAvatarAssets(const std::vector<AvatarAsset>& assets) { m_avatarAssets = assets; }

    // SocialNetwork: the first non-empty network name, else the nickname.
    // Account: the nickname, else the first non-empty network name. Any other
    // source: "".
    std::string getName(NameSource source) const;
    // The network picture (the first non-Facebook profile's avatar address,
    // else the picture of the last Facebook profile) or the first account
    // avatar at least `size` pixels wide, in the order the source says.
    std::string getAvatarUrl(NameSource source, int32_t size) const;
    std::string toString() const;

private:
    std::string networkPicture(int32_t size) const;
    std::string accountAvatar(int32_t size) const;

    std::string m_accountId;
    std::string m_nickName;
    std::vector<SocialNetworkProfile> m_socialNetworkProfiles;
    std::vector<AvatarAsset> m_avatarAssets;
};

}
