#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/identity/Friends.h"
#include "Client/identity/SocialNetworkConversions.h"
#include "Client/identity/SocialPictureAddresses.h"
#include "Client/identity/User.h"
#include "Client/identity/UserProfile.h"
#include "Quillon/source/util/JSON.h"

using svc::User;
using svc::UserProfile;
using NameSource = User::NameSource;

namespace {

User::SocialNetworkProfile network(User::SocialNetwork which, const std::string& userId,
                                   const std::string& avatarUrl = "", const std::string& name = "")
{
    User::SocialNetworkProfile profile;
    profile.socialNetwork = which;
    profile.userId = userId;
    profile.avatarUrl = avatarUrl;
    profile.name = name;
    return profile;
}

User::AvatarAsset asset(int32_t dimension)
{
    User::AvatarAsset a;
    a.dimension = dimension;
    a.url = "https://img/" + std::to_string(dimension);
    return a;
}

std::string facebookPicture(const std::string& id, int32_t n)
{
    const std::string size = std::to_string(n);
    return std::string(svc::FacebookPictureBase) + id + "/picture?height=" + size + "&type=normal&width=" + size;
}

const std::string kDefaultAvatar = "vantordata/common/avatar/default_avatar.png";

}

TEST(IdentityUser, DisplayNamesBySource)
{
    User user("acc", "Nick", {network(User::Facebook, "1", "", ""), network(User::Weibo, "2", "", "Bo")}, {});
    EXPECT_EQ(user.getName(NameSource::SocialNetwork), "Bo");
    EXPECT_EQ(user.getName(NameSource::Account), "Nick");
    EXPECT_EQ(user.getName(static_cast<NameSource>(2)), "");

    User unnamed("acc", "Nick", {network(User::Facebook, "1")}, {});
    EXPECT_EQ(unnamed.getName(NameSource::SocialNetwork), "Nick");
    User noNick("acc", "", {network(User::Facebook, "1"), network(User::Weibo, "2", "", "Bo")}, {});
    EXPECT_EQ(noNick.getName(NameSource::Account), "Bo");
}

TEST(IdentityUser, NetworkPicturesAndAccountAvatars)
{
    const User facebook("acc", "", {network(User::Facebook, "42")}, {});
    EXPECT_EQ(facebook.getAvatarUrl(NameSource::SocialNetwork, 50), facebookPicture("42", 50));
    EXPECT_EQ(facebook.getAvatarUrl(NameSource::SocialNetwork, -5), facebookPicture("42", 0));

    // The walk stops at the first non-Facebook profile with an address.
    const User facebookFirst("a", "", {network(User::Facebook, "42"), network(User::Weibo, "7", "w.png")}, {});
    const User weiboFirst("a", "", {network(User::Weibo, "7", "w.png"), network(User::Facebook, "42")}, {});
    EXPECT_EQ(facebookFirst.getAvatarUrl(NameSource::SocialNetwork, 50), "w.png");
    EXPECT_EQ(weiboFirst.getAvatarUrl(NameSource::SocialNetwork, 50), "w.png");

    const User assets("acc", "", {network(User::Facebook, "42")}, {asset(50), asset(100), asset(200)});
    EXPECT_EQ(assets.getAvatarUrl(NameSource::Account, 100), "https://img/100");
    EXPECT_EQ(assets.getAvatarUrl(NameSource::Account, 101), "https://img/200");
    // Nothing that large: the network picture.
    EXPECT_EQ(assets.getAvatarUrl(NameSource::Account, 300), facebookPicture("42", 300));
    // A non-network avatar comes before a later network picture.
    const User both("acc", "", {network(User::KakaoTalk, "k", "k.png"), network(User::Facebook, "42")}, {asset(50)});
    EXPECT_EQ(both.getAvatarUrl(NameSource::SocialNetwork, 10), "k.png");
    EXPECT_EQ(both.getAvatarUrl(NameSource::Account, 10), "https://img/50");

    EXPECT_EQ(User("acc", "", {}, {}).getAvatarUrl(NameSource::SocialNetwork, 10), "");
    EXPECT_EQ(assets.getAvatarUrl(static_cast<NameSource>(5), 10), "");
}

TEST(IdentityUser, Descriptions)
{
    const User user("acc", "", {network(User::Facebook, "42", "f.png", "Al"), network(User::SocialNetworkNone, "9")},
                    {});
    EXPECT_EQ(user.toString(), "id: acc, social profile: Facebook 42, name: Al, avatarUrl: f.png, social profile:  9, "
                               "name: , avatarUrl: ");
}

TEST(IdentityUserProfile, AvatarFilesBySizeFallBackToTheDefaultAndAreNotCopied)
{
    UserProfile profile;
    EXPECT_EQ(profile.getAvatarUrl(64), kDefaultAvatar);
    profile.setAvatarUrl(32, "/files/32.png");
    profile.setAvatarUrl(128, "/files/128.png");
    EXPECT_EQ(profile.getAvatarUrl(64), "/files/128.png");
    EXPECT_EQ(profile.getAvatarUrl(32), "/files/32.png");
    EXPECT_EQ(profile.getAvatarUrl(129), kDefaultAvatar);
    const UserProfile copy(profile);
    EXPECT_EQ(copy.getAvatarUrl(64), kDefaultAvatar);

    // Assignment copies too; a swap exchanges everything.
    UserProfile assigned;
    assigned = profile;
    EXPECT_EQ(assigned.getAvatarUrl(64), kDefaultAvatar);
    assigned.swap(profile);
    EXPECT_EQ(assigned.getAvatarUrl(64), "/files/128.png");
}

TEST(IdentityUserProfile, TheCurrentNetworkJoinsTheListOnce)
{
    const auto make = [](const std::vector<User::SocialNetworkProfile>& list, const User::SocialNetworkProfile& current) {
        return UserProfile("a", "p", {}, {}, {}, list, {}, current).getSocialNetworkProfiles().size();
    };
    EXPECT_EQ(make({}, network(User::Facebook, "7")), 1u);
    EXPECT_EQ(make({network(User::Facebook, "7")}, network(User::Facebook, "7")), 1u);
    EXPECT_EQ(make({network(User::Facebook, "7")}, network(User::Weibo, "7")), 2u);
    EXPECT_EQ(make({}, network(User::SocialNetworkNone, "7")), 0u);
    EXPECT_EQ(make({}, network(User::Facebook, "")), 0u);

    UserProfile profile("a", "p", {{"nickName", "N"}, {"email", "e@x"}}, {}, {}, {}, {}, network(User::Facebook, "7"));
    EXPECT_EQ(profile.getNickName(), "N");
    EXPECT_EQ(profile.getEmail(), "e@x");
    EXPECT_EQ(profile.getAttribute("missing"), "");
    profile.setAttribute("nickName", "M");
    EXPECT_EQ(profile.getNickName(), "M");
}

TEST(IdentityConversions, NetworksProvidersServicesAndLoginMethods)
{
    const struct
    {
        User::SocialNetwork network;
        const char* provider;
        svc::Social::Service service;
        const char* serviceName;
    } rows[] = {
        {User::Facebook, "facebook", svc::Social::FACEBOOK, "Facebook"},
        {User::Weibo, "sinaweibo", svc::Social::WEIBO, "Weibo"},
        {User::GameCenter, "gamecenter", svc::Social::PLATFORM, "Platform"},
        {User::KakaoTalk, "kakaotalk", svc::Social::KAKAOTALK, "KakaoTalk"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(svc::providerNameForNetwork(row.network), row.provider);
        EXPECT_EQ(svc::networkForProviderName(row.provider), row.network);
        EXPECT_EQ(svc::socialServiceForNetwork(row.network), row.service);
        EXPECT_EQ(svc::networkForSocialService(row.service), row.network);
        EXPECT_EQ(svc::socialServiceNameForNetwork(row.network), row.serviceName);
    }
    EXPECT_EQ(svc::networkForProviderName("Facebook"), User::SocialNetworkNone);
    EXPECT_EQ(svc::providerNameForNetwork(static_cast<User::SocialNetwork>(9)), "");
    EXPECT_EQ(svc::socialServiceForNetwork(User::SocialNetworkNone), svc::Social::NONE);
    EXPECT_EQ(svc::networkForSocialService(svc::Social::TWITTER), User::SocialNetworkNone);
    EXPECT_EQ(svc::networkForSocialService(static_cast<svc::Social::Service>(9)), User::SocialNetworkNone);
    EXPECT_EQ(svc::socialServiceNameForNetwork(User::SocialNetworkNone), "");
    const svc::Social::Service byMethod[] = {svc::Social::NONE,     svc::Social::NONE,     svc::Social::KAKAOTALK,
                                             svc::Social::FACEBOOK, svc::Social::PLATFORM, svc::Social::WEIBO,
                                             svc::Social::NONE};
    for (int32_t method = 0; method < 7; ++method)
        EXPECT_EQ(svc::socialServiceForLoginMethod(method), byMethod[method]) << method;
}

TEST(IdentityConversions, PlayerRecordsInJson)
{
    const User bare("acc", "Nick", {}, {});
    const util::JSON json = svc::userToJson(bare);
    EXPECT_EQ(json.getObject().size(), 2u);
    EXPECT_TRUE(svc::userFromJson(json).getSocialNetworkProfiles().empty());

    const User full("acc", "", {network(User::Weibo, "7", "w.png", "Bo")}, {asset(50)});
    const User back = svc::userFromJson(svc::userToJson(full));
    EXPECT_EQ(back.getAccountId(), "acc");
    EXPECT_EQ(back.getNickName(), "");
    ASSERT_EQ(back.getSocialNetworkProfiles().size(), 1u);
    EXPECT_EQ(back.getSocialNetworkProfiles()[0].socialNetwork, User::Weibo);
    EXPECT_EQ(back.getSocialNetworkProfiles()[0].name, "Bo");
    EXPECT_TRUE(back.getAvatarAssets().empty());

    util::JSON odd;
    odd.parse("{\"accountId\":5,\"nickName\":\"n\",\"socialNetworkProfiles\":[{\"socialNetwork\":\"1\",\"uid\":2},"
              "{\"socialNetwork\":2,\"uid\":\"u\"}],\"extra\":true}");
    const User tolerant = svc::userFromJson(odd);
    EXPECT_EQ(tolerant.getAccountId(), "");
    EXPECT_EQ(tolerant.getNickName(), "n");
    ASSERT_EQ(tolerant.getSocialNetworkProfiles().size(), 2u);
    EXPECT_EQ(tolerant.getSocialNetworkProfiles()[0].socialNetwork, User::SocialNetworkNone);
    EXPECT_EQ(tolerant.getSocialNetworkProfiles()[0].userId, "");
    EXPECT_EQ(tolerant.getSocialNetworkProfiles()[1].userId, "u");
}

TEST(IdentityFriends, PictureAddressesByNetwork)
{
    EXPECT_EQ(svc::Friends::getAvatarUrl(User::Facebook, "12"),
              std::string(svc::FacebookPictureBase) + "12/picture?type=normal");
    EXPECT_EQ(svc::Friends::getAvatarUrl(User::Weibo, "a b"), std::string(svc::WeiboAvatarBase) + "a b/180/0/1");
    EXPECT_EQ(svc::Friends::getAvatarUrl(User::KakaoTalk, "12"), "");
    EXPECT_EQ(svc::Friends::getAvatarUrl(User::GameCenter, "12"), "");
}
