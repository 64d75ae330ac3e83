// The list proxy pattern over every list family (one typed test), and what its record lists,
// value lists, walks and views add.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Bindings/generated/script/ByteList.h"
#include "Bindings/generated/script/FlowParticipants.h"
#include "Bindings/generated/script/LeaderboardResults.h"
#include "Bindings/generated/script/LeaderboardScores.h"
#include "Bindings/generated/script/Messages.h"
#include "Bindings/generated/script/MessagingFetchRequests.h"
#include "Bindings/generated/script/MessagingFetchResponses.h"
#include "Bindings/generated/script/SocialServices.h"
#include "Bindings/generated/script/SocialSharingResponses.h"
#include "Bindings/generated/script/SocialUsers.h"
#include "Bindings/generated/script/SocialValues.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/generated/script/UserAvatarAssets.h"
#include "Bindings/generated/script/UserSocialNetworkProfiles.h"
#include "Bindings/generated/script/UserSocialNetworks.h"
#include "Bindings/generated/script/Users.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/flow/Flow.h"
#include "Client/identity/User.h"
#include "Client/leaderboard/Leaderboard.h"
#include "Client/messaging/Message.h"
#include "Client/messaging/Messaging.h"
#include "Client/social/Social.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/List.h"

using managed::Ref;
namespace ct = containertest;

namespace listproxies {

// Samples of every record carry a number (read back to compare lists), with their other members
// filled so that a lost member shows.
svc::User Sample(svc::User*, int n) {
    return svc::User(std::to_string(n), "nick", {{svc::User::Weibo, "w", "", "name"}}, {{"a", "u", "h", 5, 64}});
}
int Number(const svc::User& user) { return std::stoi(user.getAccountId()); }
svc::User::SocialNetworkProfile Sample(svc::User::SocialNetworkProfile*, int n) {
    return {svc::User::Facebook, std::to_string(n), "url", "name"};
}
int Number(const svc::User::SocialNetworkProfile& profile) { return std::stoi(profile.userId); }
svc::User::AvatarAsset Sample(svc::User::AvatarAsset*, int n) { return {std::to_string(n), "url", "hash", 10, 64}; }
int Number(const svc::User::AvatarAsset& asset) { return std::stoi(asset.avatarId); }
svc::Flow::Participant Sample(svc::Flow::Participant*, int n) { return {std::to_string(n), 2}; }
int Number(const svc::Flow::Participant& participant) { return std::stoi(participant.accountId); }
svc::Leaderboard::Score Sample(svc::Leaderboard::Score*, int n) {
    svc::Leaderboard::Score score("level", "account");
    score.setPoints(n);
    return score;
}
int Number(const svc::Leaderboard::Score& score) { return static_cast<int>(score.getPoints()); }
svc::Leaderboard::Result Sample(svc::Leaderboard::Result*, int n) { return {n, Sample(static_cast<svc::Leaderboard::Score*>(nullptr), n)}; }
int Number(const svc::Leaderboard::Result& result) { return static_cast<int>(result.getRank()); }
svc::Message Sample(svc::Message*, int n) { return svc::Message("c", "id", "", "s", "f", std::to_string(n), 1, {}); }
int Number(const svc::Message& message) { return std::stoi(message.getContent()); }
svc::Messaging::FetchRequest Sample(svc::Messaging::FetchRequest*, int n) {
    return {svc::Messaging::ActorHandle("u", "id"), std::to_string(n), svc::Messaging::FetchDirection(0), 3};
}
int Number(const svc::Messaging::FetchRequest& request) { return std::stoi(request.getCursor()); }
svc::Messaging::FetchResponse Sample(svc::Messaging::FetchResponse*, int n) {
    return {svc::Messaging::ActorHandle("u", "id"), {}, std::to_string(n)};
}
int Number(const svc::Messaging::FetchResponse& response) { return std::stoi(response.getErrorCode()); }
svc::Social::User Sample(svc::Social::User*, int n) {
    svc::Social::User user;
    user.userId = std::to_string(n);
    user.name = "name";
    user.customParams = {{"k", "v"}};
    return user;
}
int Number(const svc::Social::User& user) { return std::stoi(user.userId); }
svc::Social::SharingResponse Sample(svc::Social::SharingResponse*, int n) {
    svc::Social::SharingResponse response;
    response.result = svc::Social::Response::SUCCESS;
    response.socialNetworkMessage = "message";
    response.sharedPostId = std::to_string(n);
    return response;
}
int Number(const svc::Social::SharingResponse& response) { return std::stoi(response.sharedPostId); }

// A list family: its list class, how its elements are made and read, and its null texts.
template <class ListT, class Record, class Element, const char* ElementText>
struct RecordFamily {
    using List = ListT;
    using Value = Ref<Element>;
    static constexpr bool kNullable = true;
    static constexpr bool kRecords = true;
    static constexpr const char* kElementText = ElementText;
    static Value Make(int n) { return managed::New<Element>(new Record(Sample(static_cast<Record*>(nullptr), n)), true); }
    static int Read(const Value& value) { return Number(*static_cast<Record*>(Element::getNativePtr(value))); }
    static Value Null() { return {}; }
};

constexpr char kUserText[] = "svc::User const & type is null";
constexpr char kProfileText[] = "svc::User::SocialNetworkProfile const & type is null";
constexpr char kAssetText[] = "svc::User::AvatarAsset const & type is null";
constexpr char kParticipantText[] = "svc::Flow::Participant const & type is null";
constexpr char kScoreText[] = "svc::Leaderboard::Score const & type is null";
constexpr char kResultText[] = "svc::Leaderboard::Result const & type is null";
constexpr char kMessageText[] = "svc::Message const & type is null";
constexpr char kRequestText[] = "svc::Messaging::FetchRequest const & type is null";
constexpr char kResponseText[] = "svc::Messaging::FetchResponse const & type is null";
constexpr char kSocialUserText[] = "svc::Social::User const & type is null";
constexpr char kSharingText[] = "svc::Social::SharingResponse const & type is null";

using UsersFamily = RecordFamily<Svc::Users, svc::User, Svc::User, kUserText>;
using ProfilesFamily = RecordFamily<Svc::UserSocialNetworkProfiles, svc::User::SocialNetworkProfile, Svc::User_SocialNetworkProfile, kProfileText>;
using AssetsFamily = RecordFamily<Svc::UserAvatarAssets, svc::User::AvatarAsset, Svc::User_AvatarAsset, kAssetText>;
using ParticipantsFamily = RecordFamily<Svc::FlowParticipants, svc::Flow::Participant, Svc::Flow_Participant, kParticipantText>;
using ScoresFamily = RecordFamily<Svc::LeaderboardScores, svc::Leaderboard::Score, Svc::Leaderboard_Score, kScoreText>;
using ResultsFamily = RecordFamily<Svc::LeaderboardResults, svc::Leaderboard::Result, Svc::Leaderboard_Result, kResultText>;
using MessagesFamily = RecordFamily<Svc::Messages, svc::Message, Svc::Message, kMessageText>;
using RequestsFamily = RecordFamily<Svc::MessagingFetchRequests, svc::Messaging::FetchRequest, Svc::Messaging_FetchRequest, kRequestText>;
using ResponsesFamily = RecordFamily<Svc::MessagingFetchResponses, svc::Messaging::FetchResponse, Svc::Messaging_FetchResponse, kResponseText>;
using SocialUsersFamily = RecordFamily<Svc::SocialUsers, svc::Social::User, Svc::Social_User, kSocialUserText>;
using SharingFamily = RecordFamily<Svc::SocialSharingResponses, svc::Social::SharingResponse, Svc::Social_SharingResponse, kSharingText>;

struct StringsFamily {
    using List = Svc::StringList;
    using Value = Ref<managed::String>;
    static constexpr bool kNullable = true;
    static constexpr bool kRecords = false;
    static constexpr const char* kElementText = "null string";
    static Value Make(int n) { return ct::Text(std::to_string(n)); }
    static int Read(const Value& value) { return std::stoi(value->ToUtf8()); }
    static Value Null() { return {}; }
};

template <class ListT, class T>
struct ValueFamily {
    using List = ListT;
    using Value = T;
    static constexpr bool kNullable = false;
    static constexpr bool kRecords = false;
    static constexpr const char* kElementText = "";
    static Value Make(int n) { return static_cast<T>(n); }
    static int Read(Value value) { return static_cast<int>(value); }
    static Value Null() { return T(); }
};
using BytesFamily = ValueFamily<Svc::ByteList, uint8_t>;
using NetworksFamily = ValueFamily<Svc::UserSocialNetworks, Svc::User_SocialNetwork>;
using SocialServicesFamily = ValueFamily<Svc::SocialServices, Svc::Social_Service>;

}  // namespace listproxies

using namespace listproxies;

template <class Family>
class ListProxies : public ct::ContainerTest {
protected:
    using List = typename Family::List;
    using Value = typename Family::Value;

    static Ref<List> listOf(const std::vector<int>& numbers) {
        Ref<List> list = managed::New<List>();
        for (int n : numbers) list->Add(Family::Make(n));
        return list;
    }
    static std::vector<int> numbers(const Ref<List>& list) {
        std::vector<int> read;
        for (int32_t i = 0; i < list->get_Count(); ++i) read.push_back(Family::Read(list->get_Item(i)));
        return read;
    }
    static std::vector<int> numbers(const Ref<managed::Array<Value>>& array) {
        std::vector<int> read;
        for (const Value& value : *array) read.push_back(Family::Read(value));
        return read;
    }
    // A script-level collection of these items (as objects).
    static Ref<managed::IEnumerable> collectionOf(const std::vector<Ref<managed::Object>>& items) {
        auto collection = managed::New<managed::List<Ref<managed::Object>>>();
        for (const Ref<managed::Object>& item : items) collection->Add(item);
        return collection;
    }
    static Ref<managed::Object> item(int n) { return List::ItemKind::ToObject(Family::Make(n)); }
};

using Families = ::testing::Types<UsersFamily, ProfilesFamily, AssetsFamily, ParticipantsFamily, ScoresFamily, ResultsFamily,
                                  MessagesFamily, RequestsFamily, ResponsesFamily, StringsFamily, BytesFamily, NetworksFamily,
                                  SocialUsersFamily, SharingFamily, SocialServicesFamily>;
TYPED_TEST_SUITE(ListProxies, Families);

TYPED_TEST(ListProxies, IndexesCountsAndRangesThrowTheWrappersReports)
{
    using List = typename TestFixture::List;
    Ref<List> list = this->listOf({});
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { list->get_Item(0); }), "index"));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { list->RemoveAt(0); }), "index"));
    list->Insert(0, TypeParam::Make(1));
    list->Insert(1, TypeParam::Make(2));
    list->Insert(2, TypeParam::Make(3));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { list->Insert(4, TypeParam::Make(9)); }), "index"));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { list->InsertRange(4, this->listOf({9})); }), "index"));

    Ref<List> empty = list->GetRange(3, 0);
    ASSERT_FALSE(empty.IsNull());
    EXPECT_TRUE(empty->OwnsNative());
    EXPECT_EQ(empty->get_Count(), 0);
    EXPECT_TRUE(ct::IsInvalidRange(ct::Thrown([&] { list->GetRange(4, 0); })));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { list->GetRange(-1, 5); }), "index")) << "the index before the count";
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { list->RemoveRange(0, -1); }), "count"));
    EXPECT_TRUE(ct::IsInvalidRange(ct::Thrown([&] { list->Reverse(1, INT_MAX); })));
    EXPECT_TRUE(ct::IsInvalidRange(ct::Thrown([&] { list->RemoveRange(1, INT_MAX); })));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { list->SetRange(2, this->listOf({8, 9})); }), "index"));
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 2, 3})) << "no failed call wrote anything";

    list->InsertRange(1, list);
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 1, 2, 3, 2, 3}));
    list->RemoveRange(0, 3);
    list->Reverse();
    list->SetRange(1, this->listOf({7}));
    EXPECT_EQ(this->numbers(list), (std::vector<int>{3, 7, 3}));
    EXPECT_EQ(this->numbers(list->GetRange(1, 2)), (std::vector<int>{7, 3}));
}

TYPED_TEST(ListProxies, RepeatCapacityAndNullArguments)
{
    using List = typename TestFixture::List;
    EXPECT_EQ(this->numbers(List::Repeat(TypeParam::Make(4), 2)), (std::vector<int>{4, 4}));
    Ref<List> none = List::Repeat(TypeParam::Make(4), 0);
    EXPECT_TRUE(none->OwnsNative());
    EXPECT_EQ(none->get_Count(), 0);
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { List::Repeat(TypeParam::Make(4), -1); }), "count"));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { managed::New<List>(-1); }), "capacity"));
    EXPECT_GE(managed::New<List>(16)->get_Capacity(), 16);

    Ref<List> list = this->listOf({1, 2});
    int32_t capacity = list->get_Capacity();
    auto belowCount = ct::Thrown([&] { list->set_Capacity(1); });
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentOutOfRangeException>(belowCount));
    EXPECT_EQ(ct::ParamNameOf(belowCount), "value");
    EXPECT_EQ(list->get_Capacity(), capacity);
    list->set_Capacity(2);
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentOutOfRangeException>(ct::Thrown([&] { managed::New<List>()->set_Capacity(-1); })));
    list->set_Capacity(40);
    EXPECT_GE(list->get_Capacity(), 40);

    const std::string listText = ct::MessageOf(ct::Thrown([&] { list->AddRange({}); }));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { managed::New<List>(Ref<List>()); }), listText));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { list->SetRange(-1, {}); }), listText)) << "the null list before the index";
    EXPECT_NE(listText.find("std::vector< "), std::string::npos) << listText;
    if constexpr (TypeParam::kNullable) {
        EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { list->Add(TypeParam::Null()); }), TypeParam::kElementText));
        EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { list->set_Item(9, TypeParam::Null()); }), TypeParam::kElementText));
        EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { List::Repeat(TypeParam::Null(), -1); }), TypeParam::kElementText));
    }
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 2}));
}

TYPED_TEST(ListProxies, CopyToChecksEverythingBeforeTheFirstStoreAndStoresCopies)
{
    using Value = typename TestFixture::Value;
    using Array = managed::Array<Value>;
    Ref<typename TestFixture::List> list = this->listOf({1, 2, 3});
    Ref<Array> shortArray = Array::New(2);
    auto tooShort = ct::Thrown([&] { list->CopyTo(shortArray); });
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentException>(tooShort));
    EXPECT_EQ((*shortArray)[0], Value()) << "nothing stored";
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentException>(ct::Thrown([&] { list->CopyTo(1, shortArray, 0, INT_MAX); })))
        << "no overflow in the range check";
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentException>(ct::Thrown([&] { list->CopyTo(0, shortArray, INT_MAX, 2); })));
    auto negative = ct::Thrown([&] { list->CopyTo(0, shortArray, -1, 1); });
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentOutOfRangeException>(negative));
    EXPECT_EQ(ct::ParamNameOf(negative), "arrayIndex");
    auto noArray = ct::Thrown([&] { this->listOf({})->CopyTo(Ref<Array>()); });
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentNullException>(noArray)) << "also on an empty list";
    EXPECT_EQ(ct::ParamNameOf(noArray), "array");

    list->CopyTo(1, shortArray, 0, 2);
    EXPECT_EQ(this->numbers(shortArray), (std::vector<int>{2, 3}));
    Ref<Array> whole = Array::New(4);
    list->CopyTo(whole, 1);
    list->Dispose();
    Ref<Array> tail = Array::New(3);
    for (int32_t i = 0; i < 3; ++i) (*tail)[i] = (*whole)[i + 1];
    EXPECT_EQ(this->numbers(tail), (std::vector<int>{1, 2, 3})) << "the copies outlive the list";
}

TYPED_TEST(ListProxies, TheWalkNoticesAChangeOfTheCountAndNothingElse)
{
    using Walk = typename TestFixture::List::EnumeratorType;
    Ref<typename TestFixture::List> list = this->listOf({1, 2, 3});
    Ref<Walk> walk = managed::New<Walk>(list);
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { walk->get_Current(); }))) << "not started";
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(TypeParam::Read(walk->Current()), 1);
    list->RemoveAt(2);
    list->Add(TypeParam::Make(9));
    ASSERT_TRUE(walk->MoveNext()) << "the same count: the walk goes on";
    EXPECT_EQ(TypeParam::Read(walk->Current()), 2);
    list->set_Item(2, TypeParam::Make(7));
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(TypeParam::Read(walk->Current()), 7) << "a replaced element is read as it is now";
    EXPECT_FALSE(walk->MoveNext());
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { walk->get_Current(); }))) << "past the end";

    Ref<Walk> second = managed::New<Walk>(list);
    ASSERT_TRUE(second->MoveNext());
    list->Add(TypeParam::Make(4));
    EXPECT_FALSE(second->MoveNext());
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { second->get_Current(); })));
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { second->Reset(); })));
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { second->get_Current(); }))) << "reset, not started";
    EXPECT_FALSE(second->MoveNext()) << "the count still differs from the one at the start";

    Ref<Walk> empty = managed::New<Walk>(this->listOf({}));
    EXPECT_FALSE(empty->MoveNext());
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { empty->get_Current(); })));
    EXPECT_TRUE(ct::IsExactly<managed::NullReferenceException>(ct::Thrown([&] { managed::New<Walk>(Ref<typename TestFixture::List>()); })));

    int seen = 0;
    managed::IEnumerator all = list->GetEnumerator();
    while (all->MoveNext()) seen += TypeParam::Read(TestFixture::List::ItemKind::FromObject(all->get_Current()));
    EXPECT_EQ(seen, 1 + 2 + 7 + 4);
}

TYPED_TEST(ListProxies, TheCollectionConstructorAddsEachItemCastToTheElementType)
{
    using List = typename TestFixture::List;
    Ref<List> made = managed::New<List>(this->collectionOf({this->item(3), this->item(1)}));
    EXPECT_TRUE(made->OwnsNative());
    EXPECT_EQ(this->numbers(made), (std::vector<int>{3, 1}));

    EXPECT_TRUE(ct::IsExactly<managed::ArgumentNullException>(ct::Thrown([&] { managed::New<List>(Ref<managed::IEnumerable>()); })));
    auto wrongType = ct::Thrown([&] { managed::New<List>(this->collectionOf({managed::Box<int32_t>(1)})); });
    EXPECT_TRUE(ct::IsExactly<managed::InvalidCastException>(wrongType)) << "a boxed 32-bit integer is not an element";
    auto withNull = ct::Thrown([&] { managed::New<List>(this->collectionOf({this->item(1), {}})); });
    if constexpr (TypeParam::kNullable)
        EXPECT_TRUE(ct::IsNullArgument(withNull, TypeParam::kElementText)) << "Add reports the null element";
    else
        EXPECT_TRUE(ct::IsExactly<managed::NullReferenceException>(withNull));
}

// Record lists: views, copies and what a stale view does.
using RecordFamilies = ::testing::Types<UsersFamily, ProfilesFamily, AssetsFamily, ParticipantsFamily, ScoresFamily,
                                        ResultsFamily, MessagesFamily, RequestsFamily, ResponsesFamily, SocialUsersFamily,
                                        SharingFamily>;
template <class Family>
class RecordListProxies : public ListProxies<Family> {};
TYPED_TEST_SUITE(RecordListProxies, RecordFamilies);

TYPED_TEST(RecordListProxies, AnElementReadIsAViewOfTheListAndAnAddedOneACopy)
{
    using Value = typename TestFixture::Value;
    Ref<typename TestFixture::List> list = this->listOf({1, 2});
    Value added = TypeParam::Make(3);
    list->Add(added);
    added->Dispose();
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 2, 3})) << "the list holds its own copy";

    Value view = list->get_Item(1);
    Value again = list->get_Item(1);
    EXPECT_FALSE(view->OwnsNative());
    EXPECT_NE(view.Get(), again.Get());
    EXPECT_EQ(TestFixture::List::ItemKind::ToWire(view), TestFixture::List::ItemKind::ToWire(again)) << "one element";
    view->Dispose();
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 2, 3})) << "disposing a view deletes nothing";

    Value copy;
    {
        auto array = managed::Array<Value>::New(3);
        list->CopyTo(array);
        copy = (*array)[2];
    }
    EXPECT_TRUE(copy->OwnsNative());
    list->Clear();
    EXPECT_EQ(TypeParam::Read(copy), 3);
}

TYPED_TEST(RecordListProxies, AViewOfAListThatMovedOrDroppedItsElementsThrowsInsteadOfReadingFreedMemory)
{
    using Value = typename TestFixture::Value;
    Ref<typename TestFixture::List> list = this->listOf({1, 2});
    Value view = list->get_Item(0);
    list->set_Item(1, view);
    list->SetRange(0, this->listOf({5}));
    EXPECT_EQ(TypeParam::Read(view), 5) << "assignments in place keep the views";

    for (int i = 0; i < 64; ++i) list->Add(TypeParam::Make(i));  // the storage moves
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { TypeParam::Read(view); })));
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { list->Add(view); })))
        << "a stale view is refused as an argument too";

    Value fresh = list->get_Item(0);
    list->set_Capacity(list->get_Count() + 100);
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { TypeParam::Read(fresh); })));
    Value last = list->get_Item(0);
    list->Dispose();
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { TypeParam::Read(last); })));
}

TEST(ListProxyViews, AViewKeepsItsListAliveAfterTheLastOtherReference)
{
    RegisterBindingScriptClasses();
    Ref<Svc::User> view;
    {
        Ref<Svc::Users> list = managed::New<Svc::Users>();
        list->Add(UsersFamily::Make(8));
        view = list->get_Item(0);
    }
    managed::Finalizers::RunPending();
    EXPECT_EQ(UsersFamily::Read(view), 8) << "the list lives while its view does";
}

// Value lists: texts, bytes and codes.
class ValueListProxies : public ct::ContainerTest {};

TEST_F(ValueListProxies, StringSearchesAndCopies)
{
    Ref<Svc::StringList> list = managed::New<Svc::StringList>();
    for (const char* text : {"a", "b", "a"}) list->Add(ct::Text(text));
    EXPECT_EQ(list->IndexOf(ct::Text("a")), 0);
    EXPECT_EQ(list->LastIndexOf(ct::Text("a")), 2);
    EXPECT_EQ(list->IndexOf(ct::Text("z")), -1);
    EXPECT_FALSE(list->Contains(ct::Text("")));
    EXPECT_TRUE(list->Remove(ct::Text("a")));
    EXPECT_EQ(list->get_Item(0)->ToUtf8(), "b");
    EXPECT_EQ(list->get_Item(1)->ToUtf8(), "a");
    list->Add(ct::Text(""));
    EXPECT_TRUE(list->Contains(ct::Text("")));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { list->Contains({}); }), "null string"));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { list->set_Item(9, {}); }), "null string")) << "before the index";
    EXPECT_NE(list->get_Item(0).Get(), list->get_Item(0).Get()) << "each read is a new string";
    EXPECT_EQ(list->get_Item(0)->ToUtf8(), list->get_Item(0)->ToUtf8());
    Ref<Svc::StringList> unicode = Svc::StringList::Repeat(managed::String::New(u"\u00e9\u4e2d"), 1);
    EXPECT_EQ(unicode->get_Item(0)->View(), std::u16string_view(u"\u00e9\u4e2d"));
}

TEST_F(ValueListProxies, BytesKeepTheirLowBitsAndSearchByValue)
{
    Ref<Svc::ByteList> bytes = managed::New<Svc::ByteList>();
    EXPECT_EQ(bytes->IndexOf(1), -1);
    EXPECT_FALSE(bytes->Remove(1));
    for (uint8_t value : {1, 2, 1}) bytes->Add(value);
    EXPECT_EQ(bytes->IndexOf(1), 0);
    EXPECT_EQ(bytes->LastIndexOf(1), 2);
    EXPECT_EQ(bytes->IndexOf(2), bytes->LastIndexOf(2));
    EXPECT_TRUE(bytes->Remove(1));
    EXPECT_EQ(bytes->get_Item(0), 2);
    EXPECT_EQ(bytes->get_Item(1), 1);

    Ref<managed::List<int32_t>> integers = managed::New<managed::List<int32_t>>();
    integers->Add(1);
    EXPECT_TRUE(ct::IsExactly<managed::InvalidCastException>(ct::Thrown([&] { managed::New<Svc::ByteList>(Ref<managed::IEnumerable>(integers)); })))
        << "32-bit integers are not bytes";
    auto array = managed::Array<uint8_t>::New(2);
    bytes->CopyTo(array);
    EXPECT_EQ((*array)[0], 2);
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentException>(ct::Thrown([&] { bytes->CopyTo(managed::Array<uint8_t>::New(1)); })));
}

TEST_F(ValueListProxies, NetworkCodesWalkBoxedAsTheirEnumeration)
{
    Ref<Svc::UserSocialNetworks> networks = managed::New<Svc::UserSocialNetworks>();
    networks->Add(Svc::User_SocialNetwork::Weibo);
    networks->Add(Svc::User_SocialNetwork::KakaoTalk);
    managed::IEnumerator walk = networks->GetEnumerator();
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(walk->get_Current()->GetClass(), managed::ClassOf<Svc::User_SocialNetwork>());
    EXPECT_EQ(managed::Unbox<Svc::User_SocialNetwork>(walk->get_Current().Get()), Svc::User_SocialNetwork::Weibo);
    EXPECT_EQ(networks->get_Item(1), Svc::User_SocialNetwork::KakaoTalk);
}

TEST_F(ValueListProxies, AListMadeForACallbackLeavesItsVectorAlone)
{
    std::vector<std::string> native{"kept"};
    Ref<Svc::StringList> borrowed = managed::New<Svc::StringList>(&native, false);
    borrowed->Add(ct::Text("added"));
    borrowed->Dispose();
    borrowed = {};
    managed::Finalizers::RunPending();
    EXPECT_EQ(native, (std::vector<std::string>{"kept", "added"}));
}
