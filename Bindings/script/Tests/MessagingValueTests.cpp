// The messaging values at the script level: actor handles, permissions and their level view, actor
// information and the fetch records, through the generated proxies.
#include <gtest/gtest.h>

#include <string>

#include "Bindings/generated/script/Messages.h"
#include "Bindings/generated/script/Messaging.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;
namespace ct = containertest;

using Actor = Svc::Messaging_ActorHandle;
using Permissions = Svc::Messaging_ActorPermissions;

// A null reference becomes "<null>", so an expectation of "" fails on null text instead of
// dereferencing it.
std::string MessagingText(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

class MessagingValues : public ct::ContainerTest {};

TEST_F(MessagingValues, ActorHandlesReadBackAndCopiesAreIndependent) {
    Ref<Actor> user = New<Actor>(ct::Text("u"));
    EXPECT_EQ(MessagingText(user->getType()), "u");
    EXPECT_EQ(MessagingText(user->getId()), "");
    // The copy is taken while the id is still empty, so setting "42" on the source afterwards
    // shows whether the two share state: the copy must go on reading "".
    Ref<Actor> copy = New<Actor>(user);
    user->setId(ct::Text("42"));
    EXPECT_EQ(MessagingText(user->getId()), "42");
    EXPECT_EQ(MessagingText(copy->getId()), "");
    Ref<Actor> both = New<Actor>(ct::Text("game"), ct::Text("7"));
    EXPECT_EQ(MessagingText(both->getType()) + "/" + MessagingText(both->getId()), "game/7");
    EXPECT_EQ(MessagingText(New<Actor>()->getType()), "");

    // A null type and id: "null string" once, and nothing is made.
    Ref<Actor> none;
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { none = New<Actor>(Ref<String>(), Ref<String>()); }), "null string"));
    // Two null arguments in one call must not leave a second exception behind, since a later call
    // on this thread would find it pending.
    EXPECT_EQ(Svc::PendingExceptionStore::GetPendingCount(), 0);
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { New<Actor>(Ref<Actor>()); }),
                                   "svc::Messaging::ActorHandle const & type is null"));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { user->setId(Ref<String>()); }), "null string"));
    // The refused null left the earlier id in place.
    EXPECT_EQ(MessagingText(user->getId()), "42");
    // The source goes first, so the copy can read "u" only from storage of its own.
    user->Dispose();
    EXPECT_EQ(MessagingText(copy->getType()), "u");
}

TEST_F(MessagingValues, APermissionOnceSetIsKeptUntilRemovedAndBadInputIsRefused) {
    Ref<Permissions> permissions = New<Permissions>();
    // This view is taken before any permission is set and is used throughout, so the reads below
    // also show that it follows later changes and is no snapshot.
    Ref<Svc::Messaging_PermissionLevels> levels = permissions->getPermissions();
    permissions->setPermission(ct::Text("a"), 1);
    // Setting a name that is already stored is ignored without an exception: level 1 stays
    // although 3 was asked for. Only after the removal does the same call store 3.
    permissions->setPermission(ct::Text("a"), 3);
    EXPECT_EQ(levels->get_Item(ct::Text("a")), 1);
    permissions->removePermission(ct::Text("a"));
    permissions->setPermission(ct::Text("a"), 3);
    EXPECT_EQ(levels->get_Item(ct::Text("a")), 3);
    // Removing a name that isn't stored is no error, and "a" remains as the one entry.
    permissions->removePermission(ct::Text("absent"));
    EXPECT_EQ(levels->get_Count(), 1);

    // The client's refusals arrive as exceptions of the call, with nothing stored.
    for (const auto& bad : {std::make_pair(std::string(""), 1), std::make_pair(std::string("b"), 4)}) {
        // Each pair has just one bad half: an empty name with the valid level 1, then the valid
        // name "b" with level 4, one above the top. Either check alone must therefore refuse the
        // call.
        Ref<managed::Exception> refused = ct::Thrown([&] { permissions->setPermission(ct::Text(bad.first), bad.second); });
        EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(refused)) << bad.first;
        // Searching with rfind from position 0 matches only at the start, so the wording after the
        // prefix may differ between the two cases.
        EXPECT_EQ(ct::MessageOf(refused).rfind("ActorPermission::setPermission: Invalid", 0), 0u) << ct::MessageOf(refused);
    }
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { permissions->removePermission(ct::Text("")); })));
    // A null name is reported as a null argument, unlike the empty name, which gives an
    // InvalidOperationException.
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { permissions->setPermission(Ref<String>(), 1); }), "null string"));
    EXPECT_EQ(levels->get_Count(), 1);

    // The level view checks as the setter does: 0 to 3, and a stored level stays.
    for (int32_t level : {-1, 4}) {
        // The levels -1 and 4 lie just outside the range. The view raises ArgumentException for
        // them, where setPermission raises InvalidOperationException.
        EXPECT_TRUE(ct::IsExactly<managed::ArgumentException>(ct::Thrown([&] { levels->set_Item(ct::Text("c"), level); }))) << level;
        EXPECT_TRUE(ct::IsExactly<managed::ArgumentException>(ct::Thrown([&] { levels->Add(ct::Text("c"), level); }))) << level;
    }
    // Level 0 is in range, so this refusal comes from "a" being stored already. The view raises
    // here, while setPermission silently keeps the old level.
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentException>(ct::Thrown([&] { levels->set_Item(ct::Text("a"), 0); })));
    EXPECT_EQ(levels->get_Item(ct::Text("a")), 3);
    EXPECT_FALSE(levels->ContainsKey(ct::Text("c")));
    levels->set_Item(ct::Text("c"), 2);
    // The lowest level, 0, is accepted for a new name, which makes three entries: "a", "c" and
    // "d".
    levels->Add(ct::Text("d"), 0);
    EXPECT_EQ(levels->get_Count(), 3);

    // A copy is its own; disposing the view frees nothing of the permissions.
    Ref<Permissions> copy = New<Permissions>(permissions);
    // The older view is not used after this; the reads below ask for new ones.
    levels->Dispose();
    EXPECT_EQ(copy->getPermissions()->get_Count(), 3);
    EXPECT_EQ(permissions->getPermissions()->get_Item(ct::Text("c")), 2);
}

TEST_F(MessagingValues, ActorInformationHoldsCopiesAndItsViewsDeleteNothing) {
    Ref<Svc::StringDict> relations = New<Svc::StringDict>();
    relations->Add(ct::Text("friend"), ct::Text("p1"));
    Ref<Svc::StringDict> properties = New<Svc::StringDict>();
    Ref<Permissions> permissions = New<Permissions>();
    permissions->setPermission(ct::Text("p2"), 2);
    Ref<Svc::Messaging_ActorInfo> info =
        New<Svc::Messaging_ActorInfo>(ct::Text("owner"), relations, properties, permissions, ct::Text("meta"), -5);
    // Emptying the source dictionary after construction must not reach the information, where
    // "friend" still reads "p1".
    relations->Clear();
    EXPECT_EQ(MessagingText(info->getOwnerAccountId()), "owner");
    EXPECT_EQ(MessagingText(info->getRelations()->get_Item(ct::Text("friend"))), "p1");
    // An empty dictionary is a valid argument; only a null one is refused, as shown further down.
    EXPECT_EQ(info->getProperties()->get_Count(), 0);
    EXPECT_EQ(MessagingText(info->getMetadata()), "meta");
    // A negative size comes back unchanged, with no clamping to zero.
    EXPECT_EQ(info->getEntitySize(), -5);
    Ref<Permissions> view = info->getPermissions();
    // The view doesn't own the native permissions, so disposing it must leave them alive: a fresh
    // view still finds level 2 for "p2".
    EXPECT_FALSE(view->OwnsNative());
    view->Dispose();
    EXPECT_EQ(info->getPermissions()->getPermissions()->get_Item(ct::Text("p2")), 2);
    EXPECT_EQ(MessagingText(New<Svc::Messaging_ActorInfo>(info)->getMetadata()), "meta");
    EXPECT_EQ(New<Svc::Messaging_ActorInfo>()->getEntitySize(), 0);

    // Only the first missing argument is reported.
    EXPECT_TRUE(ct::IsNullArgument(
        ct::Thrown([&] { New<Svc::Messaging_ActorInfo>(ct::Text("o"), relations, properties, Ref<Permissions>(), Ref<String>(), 0); }),
        "svc::Messaging::ActorPermissions const & type is null"));
    EXPECT_TRUE(ct::IsNullArgument(
        ct::Thrown([&] { New<Svc::Messaging_ActorInfo>(ct::Text("o"), Ref<Svc::StringDict>(), properties, permissions, ct::Text("m"), 0); }),
        "std::map< std::string,std::string,std::less< std::string > > const & type is null"));
    EXPECT_EQ(Svc::PendingExceptionStore::GetPendingCount(), 0);
}

TEST_F(MessagingValues, FetchRecordsLendTheirOwnActor) {
    Ref<Actor> actor = New<Actor>(ct::Text("u"), ct::Text("1"));
    Ref<Svc::Messaging_FetchRequest> request = New<Svc::Messaging_FetchRequest>(actor, ct::Text("c9"), 1, 25u);
    // Writing through one returned actor is seen through the next, because both refer to the actor
    // inside the request. The actor given to the constructor keeps its id "1", as the request
    // copied it.
    request->getActor()->setId(ct::Text("2"));
    EXPECT_EQ(MessagingText(request->getActor()->getId()), "2");
    EXPECT_EQ(MessagingText(actor->getId()), "1");
    EXPECT_EQ(MessagingText(request->getCursor()), "c9");
    EXPECT_EQ(request->getDirection(), 1);
    EXPECT_EQ(request->getAmount(), 25u);
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { New<Svc::Messaging_FetchRequest>(actor, Ref<String>(), 0, 0u); }), "null string"));

    Ref<Svc::Messages> messages = New<Svc::Messages>();
    Ref<Svc::Messaging_FetchResponse> response = New<Svc::Messaging_FetchResponse>(actor, messages, ct::Text("E1"));
    EXPECT_EQ(MessagingText(response->getErrorCode()), "E1");
    EXPECT_EQ(response->getMessages()->get_Count(), 0);
    EXPECT_EQ(MessagingText(response->getActor()->getType()), "u");
    // Actor and messages are both null here, and the report names the actor, the earlier argument.
    // With a valid actor, the next call gets as far as the messages.
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { New<Svc::Messaging_FetchResponse>(Ref<Actor>(), Ref<Svc::Messages>(), ct::Text("")); }),
                                   "svc::Messaging::ActorHandle const & type is null"));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { New<Svc::Messaging_FetchResponse>(actor, Ref<Svc::Messages>(), ct::Text("")); }),
                                   "std::vector< svc::Message > const & type is null"));
}

}  // namespace
