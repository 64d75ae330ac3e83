// The marshalling form of the game-facing delegate types: a type with a binding-class parameter
// cannot stand for a native function and names that class; one of numbers, enumerations and texts
// gives the plain function a delegate stands for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Bindings/generated/script/ByteList.h"
#include "Bindings/generated/script/Leaderboard.h"
#include "Bindings/generated/script/LeaderboardResults.h"
#include "Bindings/generated/script/ServiceAds.h"
#include "Bindings/generated/script/ServiceAssets.h"
#include "Bindings/generated/script/ServiceFriends.h"
#include "Bindings/generated/script/ServiceIdentity.h"
#include "Bindings/generated/script/ServiceLeaderboard.h"
#include "Bindings/generated/script/ServiceMessaging.h"
#include "Bindings/generated/script/ServiceStorage.h"
#include "Bindings/script/Flow.h"
#include "Platform/Managed/DelegateMarshalling.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/ManagedExceptions.h"

namespace marshallingform {

template <class Handler>
std::function<void()> Marshals() {
    // Asks with a null delegate, so the answer depends on the handler's type alone and no instance
    // has to be made. The call is wrapped in a function so that the test decides when it throws.
    return [] { managed::GetFunctionPointerForDelegate(managed::Ref<Handler>()); };
}

// Has exactly the signature of the ads state handler, so its address can be compared with what the
// marshalling returns.
void StateChanged(managed::Ref<managed::String>, Svc::Ads_State) {}

TEST(MarshallingForm, DelegateTypesWithABindingClassParameterCannotStandForANativeFunction) {
    // `type` only labels a failed check. `message` is the full text expected, in which a nested
    // class follows its outer one after a slash, as in Svc.Flow/Response for Flow_Response.
    struct Case {
        const char* type;
        std::function<void()> marshal;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"RenderContentHandler", Marshals<Svc::ServiceAds::RenderContentHandler>(), "Cannot marshal type 'Svc.ByteList'."},
        {"Flow ResponseHandler", Marshals<Svc::Flow_ResponseHandler>(), "Cannot marshal type 'Svc.Flow/Response'."},
        {"Flow MessageHandler", Marshals<Svc::Flow_MessageHandler>(), "Cannot marshal type 'Svc.ByteList'."},
        {"Flow ParticipantHandler", Marshals<Svc::Flow_ParticipantHandler>(), "Cannot marshal type 'Svc.Flow/Participant'."},
        {"GetFromAccountsSucceeded", Marshals<Svc::ServiceStorage::GetFromAccountsSucceededHandler>(),
         "Cannot marshal type 'Svc.StringDict'."},
        {"InfoReceived", Marshals<Svc::ServiceAssets_InfoReceivedHandler>(), "Cannot marshal type 'Svc.AssetsInfoDict'."},
        {"LoadFailed", Marshals<Svc::ServiceAssets_LoadFailedHandler>(), "Cannot marshal type 'Svc.StringList'."},
        {"Connected", Marshals<Svc::ServiceFriends_ConnectedHandler>(), "Cannot marshal type 'Svc.User/SocialNetworkProfile'."},
        {"FriendsReceived", Marshals<Svc::ServiceFriends_FriendsReceivedHandler>(), "Cannot marshal type 'Svc.Users'."},
        {"UserProfilesReceived", Marshals<Svc::ServiceIdentity_UserProfilesReceivedHandler>(), "Cannot marshal type 'Svc.Users'."},
        {"ResultsReceived", Marshals<Svc::ServiceLeaderboard_ResultsReceivedHandler>(),
         "Cannot marshal type 'Svc.LeaderboardResults'."},
        {"MessageSent", Marshals<Svc::ServiceMessaging_MessageSentHandler>(), "Cannot marshal type 'Svc.Message'."},
        {"ActorCreated", Marshals<Svc::ServiceMessaging_ActorCreatedHandler>(), "Cannot marshal type 'Svc.Messaging/ActorHandle'."},
    };
    for (const Case& c : cases) {
        // `marshal` runs twice for each case, first for the exception's type and then for its
        // text, so the refusal has to be repeatable.
        EXPECT_MANAGED_THROW(c.marshal(), managed::NotSupportedException) << c.type;
        EXPECT_EQ(testsupport::ThrownMessage(c.marshal), c.message) << c.type;
    }
}

TEST(MarshallingForm, DelegateTypesOfNumbersEnumerationsAndTextsGiveTheirPlainFunction) {
    auto plain = Svc::ServiceAds::StateChangedHandler::FromFunction(&StateChanged);
    // The very function given to FromFunction comes back, with no wrapper around it.
    EXPECT_EQ(managed::GetFunctionPointerForDelegate(plain), &StateChanged);
    // The lambda captures nothing and has the right signature, but a delegate made by FromCallable
    // still has no native form. The result is null and not an exception, since the type itself can
    // be marshalled.
    auto callable = Svc::ServiceAds::StateChangedHandler::FromCallable(&plain, [](managed::Ref<managed::String>, Svc::Ads_State) {});
    EXPECT_EQ(managed::GetFunctionPointerForDelegate(callable), nullptr) << "only a plain function has a native form";
    // A null delegate of a type that can be marshalled gives a null pointer. The null delegates in
    // the test above throw only because of their types.
    EXPECT_EQ(managed::GetFunctionPointerForDelegate(managed::Ref<Svc::ServiceIdentity::LoginFailedHandler>()), nullptr);
}

}  // namespace marshallingform
