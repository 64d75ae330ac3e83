// The user records at the script level: Svc.User, its two value records and Svc.UserProfile,
// over native records the tests build.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/User.h"
#include "Bindings/generated/script/UserAvatarAssets.h"
#include "Bindings/generated/script/UserSocialNetworkProfiles.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/identity/User.h"
#include "Client/identity/UserProfile.h"

namespace {

using managed::New;
using managed::Ref;

std::string Utf8(const Ref<managed::String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

svc::User::SocialNetworkProfile NetworkProfile(svc::User::SocialNetwork network, const std::string& id,
                                               const std::string& name) {
    svc::User::SocialNetworkProfile profile;
    profile.socialNetwork = network;
    profile.userId = id;
    profile.name = name;
    return profile;
}

svc::User::AvatarAsset Asset(const std::string& id, int32_t dimension) {
    svc::User::AvatarAsset asset;
    asset.avatarId = id;
    asset.url = "http://127.0.0.1/" + id;
    asset.dimension = dimension;
    return asset;
}

// An owning proxy over a native user with a nickname, one network profile and two assets.
Ref<Svc::User> SomeUser() {
    auto* user = new svc::User("account-1", "Nick", {NetworkProfile(svc::User::Facebook, "fb-7", "Fb Name")},
                               {Asset("a", 64), Asset("b", 128)});
    return New<Svc::User>(user, true);
}

TEST(UserRecords, NewValueRecordsReadEmptyAndKeepWideSizes) {
    Ref<Svc::User_SocialNetworkProfile> profile = New<Svc::User_SocialNetworkProfile>();
    // An empty network name, a blank and an empty id.
    EXPECT_EQ(Utf8(profile->toString()), " ");
    EXPECT_EQ(profile->get_network(), 0);
    EXPECT_EQ(Utf8(profile->get_id()), "");
    profile->set_network(2);
    profile->set_id(containertest::Text("w-1"));
    EXPECT_EQ(Utf8(profile->toString()), "Weibo w-1");

    Ref<Svc::User_AvatarAsset> asset = New<Svc::User_AvatarAsset>();
    EXPECT_EQ(asset->get_size(), 0);
    EXPECT_EQ(asset->get_dimension(), 0);
    for (const Ref<managed::String>& text : {asset->get_avatarId(), asset->get_url(), asset->get_hash()})
        EXPECT_EQ(Utf8(text), "");
    asset->set_size(int64_t{1} << 40);
    EXPECT_EQ(asset->get_size(), int64_t{1} << 40);
}

TEST(UserRecords, ANullTextRaisesNullStringAndKeepsTheField) {
    Ref<Svc::User_SocialNetworkProfile> profile = New<Svc::User_SocialNetworkProfile>();
    profile->set_name(containertest::Text("kept"));
    Ref<managed::Exception> thrown = containertest::Thrown([&] { profile->set_name({}); });
    EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(thrown));
    EXPECT_EQ(containertest::MessageOf(thrown), "null string");
    EXPECT_EQ(Utf8(profile->get_name()), "kept");

    Ref<Svc::User_AvatarAsset> asset = New<Svc::User_AvatarAsset>();
    asset->set_hash(containertest::Text("h"));
    EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(containertest::Thrown([&] { asset->set_hash({}); })));
    EXPECT_EQ(Utf8(asset->get_hash()), "h");
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
}

TEST(UserRecords, AUsersNamesAvatarsAndCopies) {
    Ref<Svc::User> user = SomeUser();
    EXPECT_EQ(Utf8(user->getAccountId()), "account-1");
    EXPECT_EQ(Utf8(user->getName(0)), "Nick");
    EXPECT_EQ(Utf8(user->getName(1)), "Fb Name");
    EXPECT_EQ(Utf8(user->getName(2)), "");  // no such preference

    // Two reads are two independent copies: a change to one reaches neither the other nor the user.
    Ref<Svc::UserSocialNetworkProfiles> first = user->getSocialNetworkProfiles();
    Ref<Svc::UserSocialNetworkProfiles> second = user->getSocialNetworkProfiles();
    ASSERT_EQ(first->get_Count(), 1);
    first->get_Item(0)->set_name(containertest::Text("changed"));
    first->Clear();
    EXPECT_EQ(second->get_Count(), 1);
    EXPECT_EQ(Utf8(second->get_Item(0)->get_name()), "Fb Name");
    EXPECT_EQ(Utf8(user->getName(1)), "Fb Name");
}

TEST(UserRecords, SetAvatarAssetsReplacesEmptiesOrRefusesNull) {
    Ref<Svc::User> user = SomeUser();
    Ref<managed::Exception> thrown = containertest::Thrown([&] { user->setAvatarAssets({}); });
    EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(thrown));
    EXPECT_EQ(containertest::MessageOf(thrown), "std::vector< svc::User::AvatarAsset > const & type is null");
    EXPECT_EQ(user->getAvatarAssets()->get_Count(), 2);

    user->setAvatarAssets(New<Svc::UserAvatarAssets>());
    EXPECT_EQ(user->getAvatarAssets()->get_Count(), 0);
}

TEST(UserRecords, ADisposedProxyRefusesItsMembers) {
    Ref<Svc::User> user = SomeUser();
    user->Dispose();
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { user->getAccountId(); })));
    Ref<Svc::User_AvatarAsset> asset = New<Svc::User_AvatarAsset>();
    asset->Dispose();
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { asset->set_size(1); })));
}

class UserProfileProxy : public ::testing::Test {
protected:
    UserProfileProxy()
        : native("account-1", "public-1", {{"nickName", "Nick"}, {"email", "n@127.0.0.1"}}, {{"mobile", "555"}}, {},
                 {NetworkProfile(svc::User::Weibo, "w-1", "Wb")}, {Asset("a", 64)},
                 NetworkProfile(svc::User::Weibo, "w-1", "Wb")),
          profile(New<Svc::UserProfile>(&native, false)) {}

    svc::UserProfile native;
    Ref<Svc::UserProfile> profile;
};

TEST_F(UserProfileProxy, ReadsTheProfileAndItsDefaults) {
    EXPECT_EQ(Utf8(Svc::UserProfile::get_FIRST_NAME()), "firstName");
    EXPECT_EQ(Utf8(Svc::UserProfile::get_LAST_NAME()), "lastName");
    EXPECT_EQ(Utf8(Svc::UserProfile::get_BIRTHDAY()), "birthday");
    EXPECT_EQ(Utf8(profile->getAccountId()), "account-1");
    EXPECT_EQ(Utf8(profile->getPublicAccountId()), "public-1");
    EXPECT_EQ(Utf8(profile->getNickName()), "Nick");
    EXPECT_EQ(Utf8(profile->getEmail()), "n@127.0.0.1");
    EXPECT_EQ(Utf8(profile->getAttribute(Svc::UserProfile::get_FIRST_NAME())), "");
    // No avatar downloaded: the bundled default.
    EXPECT_EQ(Utf8(profile->getAvatarPath(64)), "vantordata/common/avatar/default_avatar.png");
    profile->setAvatarPath(64, containertest::Text("/tmp/a.png"));
    EXPECT_EQ(Utf8(profile->getAvatarPath(64)), "/tmp/a.png");
    EXPECT_EQ(profile->getAvatarAssets()->get_Count(), 1);
}

TEST_F(UserProfileProxy, TheMapsAreViewsOfTheProfile) {
    Ref<Svc::StringDict> attributes = profile->getAttributes();
    attributes->set_Item(containertest::Text("firstName"), containertest::Text("Ann"));
    EXPECT_EQ(Utf8(profile->getAttribute(containertest::Text("firstName"))), "Ann");
    attributes->Dispose();  // a view: disposing it deletes nothing
    EXPECT_EQ(Utf8(profile->getAttribute(containertest::Text("firstName"))), "Ann");
    EXPECT_EQ(profile->getAttributes()->get_Count(), 3);

    profile->setPhoneNumberAttribute(containertest::Text("home"), containertest::Text("777"));
    EXPECT_EQ(profile->getPhoneNumberAttributes()->get_Count(), 2);
    EXPECT_EQ(profile->getFacebookAttributes()->get_Count(), 0);
}

TEST_F(UserProfileProxy, NullTextsRaiseAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"getAttribute", [&] { profile->getAttribute({}); }},
        {"setAttribute key", [&] { profile->setAttribute({}, containertest::Text("v")); }},
        {"setAttribute value", [&] { profile->setAttribute(containertest::Text("nickName"), {}); }},
        {"setPhoneNumberAttribute", [&] { profile->setPhoneNumberAttribute(containertest::Text("mobile"), {}); }},
        {"setAvatarPath", [&] { profile->setAvatarPath(64, {}); }},
    };
    for (const Case& c : cases) {
        Ref<managed::Exception> thrown = containertest::Thrown(c.call);
        EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(thrown)) << c.what;
        EXPECT_EQ(containertest::MessageOf(thrown), "null string") << c.what;
    }
    EXPECT_EQ(native.getAttribute("nickName"), "Nick");
    EXPECT_EQ(native.getPhoneNumberAttributes().at("mobile"), "555");
    EXPECT_EQ(native.getAvatarUrl(64), "vantordata/common/avatar/default_avatar.png");
}

TEST_F(UserProfileProxy, TheOwnNetworkProfileComesAsIndependentCopies) {
    Ref<Svc::User_SocialNetworkProfile> first = profile->getSocialNetworkProfile();
    Ref<Svc::User_SocialNetworkProfile> second = profile->getSocialNetworkProfile();
    ASSERT_FALSE(first.IsNull());
    EXPECT_TRUE(first->OwnsNative());
    first->set_id(containertest::Text("other"));
    first->Dispose();
    EXPECT_EQ(Utf8(second->get_id()), "w-1");
    EXPECT_EQ(native.getSocialNetworkProfile().userId, "w-1");
    EXPECT_EQ(profile->getSocialNetworkProfiles()->get_Count(), 1);
}

}  // namespace
