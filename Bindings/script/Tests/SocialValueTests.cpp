// The social facade's values at the script level: defaults and text forms (the token masked),
// derived responses over their base, record and container fields as copies in and views out, and
// the argument errors of their setters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Bindings/generated/script/SocialUsers.h"
#include "Bindings/generated/script/SocialValues.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"

namespace socialvalues {

using containertest::Text;
using containertest::Thrown;
using managed::New;
using managed::Ref;

std::string TextOf(const Ref<managed::String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

Ref<Svc::Social_User> UserNamed(const std::string& id, const std::string& name) {
    Ref<Svc::Social_User> user = New<Svc::Social_User>();
    user->set_userId(Text(id));
    user->set_name(Text(name));
    return user;
}

class SocialValues : public containertest::ContainerTest {};

TEST_F(SocialValues, NewRecordsHoldTheDefaultsAndTheirTexts) {
    Ref<Svc::Social_Response> response = New<Svc::Social_Response>();
    EXPECT_EQ(response->get_result(), 0);
    EXPECT_EQ(response->get_service(), 0);
    EXPECT_EQ(response->get_socialNetworkReturnCode(), -32767);
    EXPECT_EQ(SvcNative::kNoSocialNetworkReturnCode_get(), -32767);
    EXPECT_EQ(TextOf(response->get_socialNetworkMessage()), "");
    EXPECT_EQ(TextOf(response->toString()), "");
    EXPECT_EQ(TextOf(New<Svc::Social_SharingResponse>()->toString()), "sharedPostId: ");

    Ref<Svc::Social_User> user = New<Svc::Social_User>();
    EXPECT_EQ(TextOf(user->toString()), "userId: , userName: , name: , profileImageURL: ");
    user->get_customParams()->set_Item(Text("level"), Text("3"));
    EXPECT_EQ(TextOf(user->toString()), "userId: , userName: , name: , profileImageURL: , customParams: {\"level\":\"3\"}");

    Ref<Svc::Social_AppLinkData> link = New<Svc::Social_AppLinkData>();
    EXPECT_EQ(link->get_sharingType(), 0);
    EXPECT_EQ(TextOf(link->get_targetUrl()), "");
}

TEST_F(SocialValues, AFriendsPageListsEachFriendInBracesThenTheCursor) {
    Ref<Svc::Social_GetFriendsResponse> page = New<Svc::Social_GetFriendsResponse>();
    page->set_nextPage(Text("c2"));
    EXPECT_EQ(TextOf(page->toString()), "friends: . Next page: c2");
    page->get_friends()->Add(UserNamed("1", "Ann"));
    page->get_friends()->Add(UserNamed("2", "Bo"));
    EXPECT_EQ(TextOf(page->toString()),
              "friends: {userId: 1, userName: , name: Ann, profileImageURL: } "
              "{userId: 2, userName: , name: Bo, profileImageURL: } . Next page: c2");
}

TEST_F(SocialValues, ADerivedResponseIsItsBaseToo) {
    Ref<Svc::Social_SharingResponse> shared = New<Svc::Social_SharingResponse>();
    shared->set_sharedPostId(Text("post-7"));
    shared->set_result(1);
    void* native = Svc::Social_SharingResponse::getNativePtr(shared);
    EXPECT_EQ(TextOf(SvcNative::Social_Response_toString(native)), "sharedPostId: post-7");
    Ref<Svc::Social_Response> asBase = shared;
    EXPECT_EQ(TextOf(asBase->toString()), "sharedPostId: post-7");
    EXPECT_EQ(SvcNative::Social_Response_result_get(SvcNative::Social_SharingResponse_upcast(native)), 1);

    // Disposing twice and then finalising deletes the record once, through its own class.
    shared->Dispose();
    shared->Dispose();
    shared->Finalize();
    EXPECT_EQ(Svc::Social_SharingResponse::getNativePtr(shared), nullptr);
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(Thrown([&] { shared->get_sharedPostId(); })));
}

TEST_F(SocialValues, TheProfileTextMasksTheAccessToken) {
    Ref<Svc::Social_GetUserProfileResponse> profile = New<Svc::Social_GetUserProfileResponse>();
    profile->set_user(UserNamed("42", "Ann"));
    profile->set_appId(Text("app"));
    EXPECT_EQ(TextOf(profile->toString()), "userId: 42, userName: , name: Ann, profileImageURL: , accessToken: , appId: app");
    profile->set_accessToken(Text("secret-token"));
    EXPECT_EQ(TextOf(profile->get_accessToken()), "secret-token");
    EXPECT_EQ(TextOf(profile->toString()).find("secret-token"), std::string::npos);
}

TEST_F(SocialValues, RecordFieldsAreSetAsCopiesAndReadAsViews) {
    Ref<Svc::Social_GetUserProfileResponse> profile = New<Svc::Social_GetUserProfileResponse>();
    Ref<Svc::Social_User> made = UserNamed("1", "Ann");
    made->get_customParams()->set_Item(Text("k"), Text("v"));
    profile->set_user(made);
    made->set_name(Text("changed"));
    EXPECT_EQ(TextOf(profile->get_user()->get_name()), "Ann") << "the response holds a copy";
    EXPECT_EQ(TextOf(profile->get_user()->get_customParams()->get_Item(Text("k"))), "v");

    Ref<Svc::Social_User> user = New<Svc::Social_User>();
    Ref<Svc::StringDict> first = user->get_customParams();
    Ref<Svc::StringDict> second = user->get_customParams();
    EXPECT_NE(first.Get(), second.Get());
    first->set_Item(Text("seen"), Text("yes"));
    EXPECT_EQ(TextOf(second->get_Item(Text("seen"))), "yes");

    Ref<Svc::Social_AppRequest> request = New<Svc::Social_AppRequest>();
    Ref<Svc::StringList> ids = New<Svc::StringList>();
    ids->Add(Text("u1"));
    request->set_userIds(ids);
    ids->Add(Text("u2"));
    EXPECT_EQ(request->get_userIds()->get_Count(), 1);
}

TEST_F(SocialValues, NullArgumentsOfSettersRaiseAndKeepTheField) {
    Ref<Svc::Social_SharingRequest> request = New<Svc::Social_SharingRequest>();
    request->set_title(Text("old"));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { request->set_title({}); }), "null string"));
    EXPECT_EQ(TextOf(request->get_title()), "old");
    request->set_title(Text(""));
    EXPECT_EQ(TextOf(request->get_title()), "");

    struct Case {
        const char* text;
        std::function<void()> set;
    };
    Ref<Svc::Social_GetUserProfileResponse> profile = New<Svc::Social_GetUserProfileResponse>();
    Ref<Svc::Social_GetFriendsResponse> page = New<Svc::Social_GetFriendsResponse>();
    Ref<Svc::Social_AppRequest> app = New<Svc::Social_AppRequest>();
    Ref<Svc::Social_User> user = New<Svc::Social_User>();
    const Case cases[] = {
        {"svc::Social::User const & type is null", [&] { profile->set_user({}); }},
        {"std::vector< svc::Social::User > const & type is null", [&] { page->set_friends({}); }},
        {"std::vector< std::string > const & type is null", [&] { app->set_userIds({}); }},
        {"std::map< std::string,std::string,std::less< std::string > > const & type is null", [&] { user->set_customParams({}); }},
    };
    for (const Case& c : cases) EXPECT_TRUE(containertest::IsNullArgument(Thrown(c.set), c.text)) << c.text;
    // A record made by script code and deleted behind it is not reached: setters skip a null record.
    SvcNative::Social_SharingRequest_title_set(nullptr, Text("nowhere"));
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
}

}  // namespace socialvalues
