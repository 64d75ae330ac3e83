// One typed test over every list family's generated operation set: each family gives its
// wrappers, a sample element and its two null texts, and the same cases run on all of them.
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/generated/native/ByteList.h"
#include "Bindings/generated/native/Flow.h"
#include "Bindings/generated/native/FlowParticipants.h"
#include "Bindings/generated/native/Leaderboard.h"
#include "Bindings/generated/native/LeaderboardResults.h"
#include "Bindings/generated/native/LeaderboardScores.h"
#include "Bindings/generated/native/Message.h"
#include "Bindings/generated/native/Messages.h"
#include "Bindings/generated/native/Messaging.h"
#include "Bindings/generated/native/MessagingFetchRequests.h"
#include "Bindings/generated/native/MessagingFetchResponses.h"
#include "Bindings/generated/native/SocialServices.h"
#include "Bindings/generated/native/SocialSharingResponses.h"
#include "Bindings/generated/native/SocialUsers.h"
#include "Bindings/generated/native/SocialValues.h"
#include "Bindings/generated/native/StringList.h"
#include "Bindings/generated/native/User.h"
#include "Bindings/generated/native/UserAvatarAssets.h"
#include "Bindings/generated/native/UserSocialNetworkProfiles.h"
#include "Bindings/generated/native/UserSocialNetworks.h"
#include "Bindings/generated/native/Users.h"
#include "Bindings/native/CallbackRegistry.h"
#include "Client/flow/Flow.h"
#include "Client/identity/User.h"
#include "Client/leaderboard/Leaderboard.h"
#include "Client/messaging/Message.h"
#include "Client/messaging/Messaging.h"
#include "Client/social/Social.h"
#include "TestSupport/BindingProbe/RecordingCallbacks.h"

using testsupport::NativeReport;
using testsupport::RecordingCallbacks;

namespace listfamilies {

// How one kind of element crosses: records by address, texts as UTF-8, values as numbers. Each
// gives the stored type, a sample made from a number and the number back (to compare lists).
template <class T>
struct RecordKind {
    using Stored = T;
    using In = void*;
    using Out = void*;
    static constexpr bool kNullable = true;
    // Records handed in stay alive for the test.
    static In in(std::deque<T>& keep, const T& value) { return &keep.emplace_back(value); }
    static In null() { return nullptr; }
};

struct TextKind {
    using Stored = std::string;
    using In = const char*;
    using Out = char*;
    static constexpr bool kNullable = true;
    static In in(std::deque<std::string>& keep, const std::string& value) { return keep.emplace_back(value).c_str(); }
    static In null() { return nullptr; }
};

template <class T>
struct NumberKind {
    using Stored = T;
    using In = int32_t;
    using Out = int32_t;
    static constexpr bool kNullable = false;
    static In in(std::deque<T>&, T value) { return static_cast<In>(value); }
    static In null() { return 0; }
};

// The 22 wrappers of one family by their names, its element kind, samples and texts.
#define LIST_WRAPPERS(Name)                                         \
    static constexpr auto Clear = &svcbind_##Name##_Clear;          \
    static constexpr auto Add = &svcbind_##Name##_Add;              \
    static constexpr auto Size = &svcbind_##Name##_size;            \
    static constexpr auto Capacity = &svcbind_##Name##_capacity;    \
    static constexpr auto Reserve = &svcbind_##Name##_reserve;      \
    static constexpr auto New = &svcbind_new_##Name;                \
    static constexpr auto NewCopy = &svcbind_new_##Name##_copy;     \
    static constexpr auto NewCapacity = &svcbind_new_##Name##_capacity; \
    static constexpr auto GetItemCopy = &svcbind_##Name##_getitemcopy;  \
    static constexpr auto GetItem = &svcbind_##Name##_getitem;      \
    static constexpr auto SetItem = &svcbind_##Name##_setitem;      \
    static constexpr auto AddRange = &svcbind_##Name##_AddRange;    \
    static constexpr auto GetRange = &svcbind_##Name##_GetRange;    \
    static constexpr auto Insert = &svcbind_##Name##_Insert;        \
    static constexpr auto InsertRange = &svcbind_##Name##_InsertRange; \
    static constexpr auto RemoveAt = &svcbind_##Name##_RemoveAt;    \
    static constexpr auto RemoveRange = &svcbind_##Name##_RemoveRange; \
    static constexpr auto Repeat = &svcbind_##Name##_Repeat;        \
    static constexpr auto Reverse = &svcbind_##Name##_Reverse;      \
    static constexpr auto ReverseRange = &svcbind_##Name##_Reverse_range; \
    static constexpr auto SetRange = &svcbind_##Name##_SetRange;    \
    static constexpr auto Delete = &svcbind_delete_##Name;

// A record family: the record's delete wrapper frees its copies; `number` reads a sample back.
#define RECORD_FAMILY(Name, Record, DeleteRecord, ElementText)                                              \
    struct Name##Family : RecordKind<Record> {                                                \
        LIST_WRAPPERS(Name)                                                                   \
        static constexpr const char* kElementText = ElementText " const & type is null";      \
        static constexpr const char* kListText = "std::vector< " ElementText " > const & type is null"; \
        static constexpr const char* kSelfText = "Attempt to dereference null std::vector< " ElementText " >"; \
        static Record sample(int n);                                                          \
        static int number(const Record& record);                                              \
        static int read(void* out) { return number(*static_cast<Record*>(out)); }             \
        static int readCopy(void* out) {                                                      \
            int n = read(out);                                                                \
            DeleteRecord(out);                                                                \
            return n;                                                                         \
        }                                                                                     \
    };

using Profile = svc::User::SocialNetworkProfile;
using Asset = svc::User::AvatarAsset;
using Participant = svc::Flow::Participant;
using Score = svc::Leaderboard::Score;
using Result = svc::Leaderboard::Result;
using Request = svc::Messaging::FetchRequest;
using Response = svc::Messaging::FetchResponse;
using User = svc::User;
using Message = svc::Message;
using SocialUser = svc::Social::User;
using Sharing = svc::Social::SharingResponse;

RECORD_FAMILY(Users, User, svcbind_delete_User, "svc::User")
RECORD_FAMILY(UserSocialNetworkProfiles, Profile, svcbind_delete_User_SocialNetworkProfile, "svc::User::SocialNetworkProfile")
RECORD_FAMILY(UserAvatarAssets, Asset, svcbind_delete_User_AvatarAsset, "svc::User::AvatarAsset")
RECORD_FAMILY(FlowParticipants, Participant, svcbind_delete_Flow_Participant, "svc::Flow::Participant")
RECORD_FAMILY(LeaderboardScores, Score, svcbind_delete_Leaderboard_Score, "svc::Leaderboard::Score")
RECORD_FAMILY(LeaderboardResults, Result, svcbind_delete_Leaderboard_Result, "svc::Leaderboard::Result")
RECORD_FAMILY(Messages, Message, svcbind_delete_Message, "svc::Message")
RECORD_FAMILY(MessagingFetchRequests, Request, svcbind_delete_Messaging_FetchRequest, "svc::Messaging::FetchRequest")
RECORD_FAMILY(MessagingFetchResponses, Response, svcbind_delete_Messaging_FetchResponse, "svc::Messaging::FetchResponse")
RECORD_FAMILY(SocialUsers, SocialUser, svcbind_delete_Social_User, "svc::Social::User")
RECORD_FAMILY(SocialSharingResponses, Sharing, svcbind_delete_Social_SharingResponse, "svc::Social::SharingResponse")

// Every sample carries its number in a text member (or in its points), with the other members
// filled so that a copy that dropped one would show.
std::string Digits(int n) { return std::to_string(n); }
User UsersFamily::sample(int n) {
    return User(Digits(n), "nick", {Profile{svc::User::Facebook, "fb", "", "name"}}, {Asset{"a", "u", "h", 5, 64}});
}
int UsersFamily::number(const User& user) {
    EXPECT_EQ(user.getSocialNetworkProfiles().size(), 1u);
    EXPECT_EQ(user.getAvatarAssets().at(0).dimension, 64);
    return std::stoi(user.getAccountId());
}
Profile UserSocialNetworkProfilesFamily::sample(int n) { return Profile{svc::User::Weibo, Digits(n), "url", "name"}; }
int UserSocialNetworkProfilesFamily::number(const Profile& profile) { return std::stoi(profile.userId); }
Asset UserAvatarAssetsFamily::sample(int n) { return Asset{Digits(n), "url", "hash", 1LL << 40, 128}; }
int UserAvatarAssetsFamily::number(const Asset& asset) {
    EXPECT_EQ(asset.size, 1LL << 40);
    return std::stoi(asset.avatarId);
}
Participant FlowParticipantsFamily::sample(int n) { return Participant{Digits(n), 2}; }
int FlowParticipantsFamily::number(const Participant& participant) { return std::stoi(participant.accountId); }
Score LeaderboardScoresFamily::sample(int n) {
    Score score("level", "account");
    score.setPoints(n);
    score.setProperty("key", "value");
    return score;
}
int LeaderboardScoresFamily::number(const Score& score) {
    EXPECT_EQ(score.getProperty("key"), "value");
    return static_cast<int>(score.getPoints());
}
Result LeaderboardResultsFamily::sample(int n) { return Result(n, LeaderboardScoresFamily::sample(n)); }
int LeaderboardResultsFamily::number(const Result& result) {
    EXPECT_EQ(result.getScore().getPoints(), result.getRank());
    return static_cast<int>(result.getRank());
}
Message MessagesFamily::sample(int n) { return Message("class", "id", "cursor", "sender", "from", Digits(n), 7, {{"k", "v"}}); }
int MessagesFamily::number(const Message& message) {
    EXPECT_EQ(message.getAttribute("k"), "v");
    return std::stoi(message.getContent());
}
Request MessagingFetchRequestsFamily::sample(int n) {
    return Request(svc::Messaging::ActorHandle("u", "id"), Digits(n), svc::Messaging::FetchDirection(1), 9);
}
int MessagingFetchRequestsFamily::number(const Request& request) {
    EXPECT_EQ(request.getActor().getId(), "id");
    return std::stoi(request.getCursor());
}
Response MessagingFetchResponsesFamily::sample(int n) {
    return Response(svc::Messaging::ActorHandle("u", "id"), {MessagesFamily::sample(n)}, Digits(n));
}
int MessagingFetchResponsesFamily::number(const Response& response) {
    EXPECT_EQ(response.getMessages().size(), 1u);
    return std::stoi(response.getErrorCode());
}

SocialUser SocialUsersFamily::sample(int n) {
    SocialUser user;
    user.userId = Digits(n);
    user.customParams = {{"k", "v"}};
    return user;
}
int SocialUsersFamily::number(const SocialUser& user) {
    EXPECT_EQ(user.customParams.at("k"), "v");
    return std::stoi(user.userId);
}
Sharing SocialSharingResponsesFamily::sample(int n) {
    Sharing response;
    response.result = svc::Social::Response::SUCCESS;
    response.socialNetworkMessage = "message";
    response.sharedPostId = Digits(n);
    return response;
}
int SocialSharingResponsesFamily::number(const Sharing& response) {
    EXPECT_EQ(response.socialNetworkMessage, "message");
    return std::stoi(response.sharedPostId);
}

struct StringListFamily : TextKind {
    LIST_WRAPPERS(StringList)
    static constexpr const char* kElementText = "null string";
    static constexpr const char* kListText = "std::vector< std::string > const & type is null";
    static constexpr const char* kSelfText = "Attempt to dereference null std::vector< std::string >";
    static std::string sample(int n) { return Digits(n); }
    static int read(char* out) { return std::stoi(*RecordingCallbacks::take(out)); }
    static int readCopy(char* out) { return read(out); }
};

struct ByteListFamily : NumberKind<uint8_t> {
    LIST_WRAPPERS(ByteList)
    static constexpr const char* kElementText = "";
    static constexpr const char* kListText = "std::vector< unsigned char > const & type is null";
    static constexpr const char* kSelfText = "Attempt to dereference null std::vector< unsigned char >";
    static uint8_t sample(int n) { return static_cast<uint8_t>(n); }
    static int read(int32_t out) { return out; }
    static int readCopy(int32_t out) { return out; }
};

struct SocialServicesFamily : NumberKind<svc::Social::Service> {
    LIST_WRAPPERS(SocialServices)
    static constexpr const char* kElementText = "";
    static constexpr const char* kListText = "std::vector< svc::Social::Service > const & type is null";
    static constexpr const char* kSelfText = "Attempt to dereference null std::vector< svc::Social::Service >";
    static svc::Social::Service sample(int n) { return static_cast<svc::Social::Service>(n); }
    static int read(int32_t out) { return out; }
    static int readCopy(int32_t out) { return out; }
};

struct UserSocialNetworksFamily : NumberKind<svc::User::SocialNetwork> {
    LIST_WRAPPERS(UserSocialNetworks)
    static constexpr const char* kElementText = "";
    static constexpr const char* kListText = "std::vector< svc::User::SocialNetwork > const & type is null";
    static constexpr const char* kSelfText = "Attempt to dereference null std::vector< svc::User::SocialNetwork >";
    static svc::User::SocialNetwork sample(int n) { return static_cast<svc::User::SocialNetwork>(n); }
    static int read(int32_t out) { return out; }
    static int readCopy(int32_t out) { return out; }
};

}  // namespace listfamilies

using namespace listfamilies;

template <class Family>
class ListFamily : public ::testing::Test {
protected:
    using Stored = typename Family::Stored;

    ~ListFamily() override {
        for (void* list : m_Lists) Family::Delete(list);
    }

    // A new native list of the samples with these numbers, freed with the fixture.
    void* listOf(const std::vector<int>& numbers) {
        void* list = keep(Family::New());
        for (int n : numbers) Family::Add(list, in(n));
        return list;
    }
    void* keep(void* list) {
        if (list != nullptr) m_Lists.push_back(list);
        return list;
    }
    typename Family::In in(int n) { return Family::in(m_Elements, Family::sample(n)); }
    // The numbers of a list's samples, read through getitem.
    std::vector<int> numbers(void* list) {
        std::vector<int> read;
        for (uint32_t i = 0; i < static_cast<uint32_t>(Family::Size(list)); ++i)
            read.push_back(Family::read(Family::GetItem(list, static_cast<int32_t>(i))));
        return read;
    }

    NativeReport report() {
        NativeReport single = m_Callbacks.single();
        m_Callbacks.clear();
        return single;
    }
    void expectOutOfRange(const std::string& paramName) {
        NativeReport r = report();
        EXPECT_EQ(r.code, svc::bind::kArgumentOutOfRangeException);
        EXPECT_EQ(r.message, std::nullopt);
        EXPECT_EQ(r.paramName, paramName);
    }
    void expectInvalidRange() {
        NativeReport r = report();
        EXPECT_EQ(r.code, svc::bind::kArgumentException);
        EXPECT_EQ(r.message, "invalid range");
        EXPECT_EQ(r.paramName, std::optional<std::string>("")) << "empty, not absent";
    }
    void expectNull(const char* text) {
        NativeReport r = report();
        EXPECT_EQ(r.code, svc::bind::kArgumentNullException);
        EXPECT_EQ(r.message, text);
        EXPECT_EQ(r.paramName, std::nullopt);
    }
    bool quiet() const { return m_Callbacks.reports().empty(); }

    RecordingCallbacks m_Callbacks;
    std::deque<Stored> m_Elements;
    std::vector<void*> m_Lists;
};

using Families = ::testing::Types<UsersFamily, UserSocialNetworkProfilesFamily, UserAvatarAssetsFamily, FlowParticipantsFamily,
                                  LeaderboardScoresFamily, LeaderboardResultsFamily, MessagesFamily,
                                  MessagingFetchRequestsFamily, MessagingFetchResponsesFamily, StringListFamily, ByteListFamily,
                                  UserSocialNetworksFamily, SocialUsersFamily, SocialSharingResponsesFamily, SocialServicesFamily>;
TYPED_TEST_SUITE(ListFamily, Families);

TYPED_TEST(ListFamily, OnAnEmptyListEveryElementAccessReportsTheIndexWhileInsertAtZeroAppends)
{
    using F = TypeParam;
    void* list = this->listOf({});
    EXPECT_EQ(F::GetItem(list, 0), typename F::Out{});
    this->expectOutOfRange("index");
    EXPECT_EQ(F::GetItemCopy(list, 0), typename F::Out{});
    this->expectOutOfRange("index");
    F::SetItem(list, 0, this->in(1));
    this->expectOutOfRange("index");
    F::RemoveAt(list, 0);
    this->expectOutOfRange("index");
    F::Insert(list, 0, this->in(1));
    EXPECT_EQ(this->numbers(list), std::vector<int>{1});
    EXPECT_TRUE(this->quiet());
}

TYPED_TEST(ListFamily, InsertionsAtTheSizeAppendAndOnePastItReportTheIndex)
{
    using F = TypeParam;
    void* list = this->listOf({1, 2});
    F::Insert(list, 2, this->in(3));
    F::InsertRange(list, 3, this->listOf({4}));
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 2, 3, 4}));
    F::Insert(list, 5, this->in(9));
    this->expectOutOfRange("index");
    F::InsertRange(list, 5, this->listOf({9}));
    this->expectOutOfRange("index");
    F::Insert(list, -1, this->in(9));
    this->expectOutOfRange("index");
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 2, 3, 4}));
}

TYPED_TEST(ListFamily, RangesFollowTheRangeRuleWithoutOverflow)
{
    using F = TypeParam;
    void* list = this->listOf({1, 2, 3});
    void* empty = this->keep(F::GetRange(list, 3, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(F::Size(empty), 0u);
    F::RemoveRange(list, 3, 0);
    F::ReverseRange(list, 3, 0);
    EXPECT_TRUE(this->quiet());

    EXPECT_EQ(F::GetRange(list, 4, 0), nullptr);
    this->expectInvalidRange();
    F::RemoveRange(list, 4, 0);
    this->expectInvalidRange();
    F::ReverseRange(list, 4, 0);
    this->expectInvalidRange();
    EXPECT_EQ(F::GetRange(list, -1, -1), nullptr);
    this->expectOutOfRange("index");
    F::RemoveRange(list, 0, -1);
    this->expectOutOfRange("count");
    // 1 + 2,147,483,647 overflows 32 bits: an invalid range that touches nothing.
    EXPECT_EQ(F::GetRange(list, 1, INT_MAX), nullptr);
    this->expectInvalidRange();
    F::RemoveRange(list, 1, INT_MAX);
    this->expectInvalidRange();
    F::ReverseRange(list, 1, INT_MAX);
    this->expectInvalidRange();
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(this->numbers(this->keep(F::GetRange(list, 1, 2))), (std::vector<int>{2, 3}));
    F::ReverseRange(list, 0, 2);
    EXPECT_EQ(this->numbers(list), (std::vector<int>{2, 1, 3}));
    F::RemoveRange(list, 1, 2);
    EXPECT_EQ(this->numbers(list), std::vector<int>{2});
}

TYPED_TEST(ListFamily, RangesOfAListIntoItselfReadItAsItWas)
{
    using F = TypeParam;
    void* list = this->listOf({1, 2, 3});
    F::InsertRange(list, 1, list);
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 1, 2, 3, 2, 3}));
    void* pair = this->listOf({1, 2});
    F::AddRange(pair, pair);
    EXPECT_EQ(this->numbers(pair), (std::vector<int>{1, 2, 1, 2}));
    F::SetRange(pair, 2, pair);
    EXPECT_EQ(this->numbers(pair), (std::vector<int>{1, 2, 1, 2})) << "a source reaching past the end writes nothing";
    this->expectOutOfRange("index");
    F::SetRange(pair, 4, this->listOf({}));
    F::SetRange(pair, 1, this->listOf({7, 8}));
    EXPECT_EQ(this->numbers(pair), (std::vector<int>{1, 7, 8, 2}));
    EXPECT_TRUE(this->quiet());
}

TYPED_TEST(ListFamily, NullArgumentsAreReportedWithTheFamilysTextsBeforeAnyNumber)
{
    using F = TypeParam;
    void* list = this->listOf({1});
    F::AddRange(list, nullptr);
    this->expectNull(F::kListText);
    F::InsertRange(list, 9, nullptr);
    this->expectNull(F::kListText);
    F::SetRange(list, -1, nullptr);
    this->expectNull(F::kListText);
    EXPECT_EQ(F::NewCopy(nullptr), nullptr);
    this->expectNull(F::kListText);
    F::Clear(nullptr);
    this->expectNull(F::kSelfText);
    if constexpr (F::kNullable) {
        F::Add(list, F::null());
        this->expectNull(F::kElementText);
        F::SetItem(list, 9, F::null());
        this->expectNull(F::kElementText);
        F::Insert(list, 9, F::null());
        this->expectNull(F::kElementText);
        EXPECT_EQ(F::Repeat(F::null(), -1), nullptr);
        this->expectNull(F::kElementText);
    }
    EXPECT_EQ(this->numbers(list), std::vector<int>{1});
}

TYPED_TEST(ListFamily, CapacitiesCountsAndCopies)
{
    using F = TypeParam;
    EXPECT_EQ(F::NewCapacity(-1), nullptr);
    this->expectOutOfRange("capacity");
    void* reserved = this->keep(F::NewCapacity(8));
    EXPECT_GE(F::Capacity(reserved), 8u);
    EXPECT_EQ(this->numbers(this->keep(F::Repeat(this->in(4), 2))), (std::vector<int>{4, 4}));
    EXPECT_EQ(F::Size(this->keep(F::Repeat(this->in(4), 0))), 0u);
    EXPECT_EQ(F::Repeat(this->in(4), -1), nullptr);
    this->expectOutOfRange("count");

    void* list = this->listOf({1, 2, 3});
    F::Reserve(list, 64);
    std::size_t capacity = F::Capacity(list);
    EXPECT_GE(capacity, 64u);
    void* copy = this->keep(F::NewCopy(list));
    F::SetItem(list, 0, this->in(9));
    F::Reverse(list);
    EXPECT_EQ(this->numbers(list), (std::vector<int>{3, 2, 9}));
    EXPECT_EQ(this->numbers(copy), (std::vector<int>{1, 2, 3})) << "a copy shares nothing";
    EXPECT_EQ(F::readCopy(F::GetItemCopy(list, 2)), 9);
    F::RemoveAt(list, 1);
    EXPECT_EQ(this->numbers(list), (std::vector<int>{3, 9}));
    F::Clear(list);
    EXPECT_EQ(F::Size(list), 0u);
    EXPECT_EQ(F::Capacity(list), capacity) << "clearing keeps the capacity";
    F::Delete(nullptr);
    EXPECT_TRUE(this->quiet());
}

// Records: getitem is the element itself, getitemcopy a new record of the caller's.
using RecordFamilies = ::testing::Types<UsersFamily, UserSocialNetworkProfilesFamily, UserAvatarAssetsFamily,
                                        FlowParticipantsFamily, LeaderboardScoresFamily, LeaderboardResultsFamily, MessagesFamily,
                                        MessagingFetchRequestsFamily, MessagingFetchResponsesFamily, SocialUsersFamily,
                                        SocialSharingResponsesFamily>;
template <class Family>
class RecordListFamily : public ListFamily<Family> {};
TYPED_TEST_SUITE(RecordListFamily, RecordFamilies);

TYPED_TEST(RecordListFamily, GetItemIsAnAddressInsideTheListAndGetItemCopyAnIndependentRecord)
{
    using F = TypeParam;
    using Record = typename F::Stored;
    void* list = this->listOf({1, 2});
    auto* elements = static_cast<std::vector<Record>*>(list);
    EXPECT_EQ(F::GetItem(list, 1), &(*elements)[1]);
    void* copy = F::GetItemCopy(list, 1);
    EXPECT_NE(copy, &(*elements)[1]);
    *static_cast<Record*>(F::GetItem(list, 1)) = F::sample(5);
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 5})) << "a change through the address is the list's";
    EXPECT_EQ(F::readCopy(copy), 2) << "the copy kept its value";

    // An element of the list itself given back to Add is copied before the storage grows.
    F::Add(list, F::GetItem(list, 0));
    F::Add(list, F::GetItem(list, 2));
    EXPECT_EQ(this->numbers(list), (std::vector<int>{1, 5, 1, 1}));
    EXPECT_TRUE(this->quiet());
}

// The value lists' own cases: bytes keep their low 8 bits, strings their null checks, and the
// searches compare values.
class ValueLists : public ListFamily<StringListFamily> {};

TEST_F(ValueLists, BytesKeepTheirLowEightBitsAndSearchAsBytes)
{
    std::unique_ptr<void, void (*)(void*)> owner(svcbind_new_ByteList(), &svcbind_delete_ByteList);
    void* bytes = owner.get();
    svcbind_ByteList_Add(bytes, 300);
    EXPECT_EQ(svcbind_ByteList_getitem(bytes, 0), 44);
    EXPECT_EQ(svcbind_ByteList_IndexOf(bytes, 44 + 256), 0) << "the argument is taken as a byte too";
    svcbind_ByteList_Clear(bytes);
    EXPECT_EQ(svcbind_ByteList_IndexOf(bytes, 1), -1);
    EXPECT_EQ(svcbind_ByteList_Remove(bytes, 1), 0);
    for (int32_t value : {1, 2, 1}) svcbind_ByteList_Add(bytes, value);
    EXPECT_EQ(svcbind_ByteList_IndexOf(bytes, 1), 0);
    EXPECT_EQ(svcbind_ByteList_LastIndexOf(bytes, 1), 2);
    EXPECT_EQ(svcbind_ByteList_Contains(bytes, 2), 1);
    EXPECT_EQ(svcbind_ByteList_Remove(bytes, 1), 1);
    EXPECT_EQ(svcbind_ByteList_getitem(bytes, 0), 2);
    EXPECT_EQ(svcbind_ByteList_getitem(bytes, 1), 1);
    EXPECT_TRUE(quiet());
}

TEST_F(ValueLists, StringSearchesCompareBytesAndReportANullValueFirst)
{
    void* list = listOf({});
    for (const char* text : {"a", "b", "a"}) svcbind_StringList_Add(list, text);
    EXPECT_EQ(svcbind_StringList_IndexOf(list, "a"), 0);
    EXPECT_EQ(svcbind_StringList_LastIndexOf(list, "a"), 2);
    EXPECT_EQ(svcbind_StringList_Contains(list, ""), 0);
    EXPECT_EQ(svcbind_StringList_Remove(list, "a"), 1);
    EXPECT_EQ(*static_cast<std::vector<std::string>*>(list), (std::vector<std::string>{"b", "a"}));
    svcbind_StringList_Add(list, "");
    EXPECT_EQ(svcbind_StringList_Contains(list, ""), 1);
    EXPECT_EQ(svcbind_StringList_IndexOf(list, nullptr), 0) << "the neutral result, not -1";
    expectNull("null string");
    EXPECT_EQ(svcbind_StringList_Contains(list, nullptr), 0);
    expectNull("null string");

    // Two reads of one index are two separate copies.
    char* first = svcbind_StringList_getitem(list, 0);
    char* second = svcbind_StringList_getitem(list, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(RecordingCallbacks::take(first), "b");
    EXPECT_EQ(RecordingCallbacks::take(second), "b");
}
