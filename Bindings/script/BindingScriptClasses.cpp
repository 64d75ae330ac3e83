/*
 * Gathers the class objects of the script-level bindings into one list that is built on the first
 * call and shared by later ones. Each entry is an explicit call, either to a type's own
 * StaticClass() or to managed::ClassOf for an enumeration, and those calls name the classes in C++
 * code. The includes supply the declarations the calls need, from the generated headers and from
 * the handwritten ones beside this file. The entries are grouped by service, with the shared
 * records, lists and dictionaries ahead of the services. The list is kept by hand: the compiler
 * does not notice an included class that has no entry.
 */
#include "Bindings/script/BindingScriptClasses.h"

#include "Bindings/generated/script/AssetsInfoDict.h"
#include "Bindings/generated/script/ByteList.h"
#include "Bindings/generated/script/Cloud.h"
#include "Bindings/generated/script/Flow.h"
#include "Bindings/generated/script/FlowParticipants.h"
#include "Bindings/generated/script/IntDict.h"
#include "Bindings/generated/script/Leaderboard.h"
#include "Bindings/generated/script/LeaderboardResults.h"
#include "Bindings/generated/script/LeaderboardScores.h"
#include "Bindings/generated/script/Message.h"
#include "Bindings/generated/script/Messages.h"
#include "Bindings/generated/script/Messaging.h"
#include "Bindings/generated/script/MessagingFetchRequests.h"
#include "Bindings/generated/script/MessagingFetchResponses.h"
#include "Bindings/generated/script/ServiceAds.h"
#include "Bindings/generated/script/ServiceAnalytics.h"
#include "Bindings/generated/script/ServiceAppTrack.h"
#include "Bindings/generated/script/ServiceAssets.h"
#include "Bindings/generated/script/ServiceFriends.h"
#include "Bindings/generated/script/ServiceFriendsCache.h"
#include "Bindings/generated/script/ServiceMailbox.h"
#include "Bindings/generated/script/ServiceMessaging.h"
#include "Bindings/generated/script/ServiceIdentity.h"
#include "Bindings/generated/script/ServiceLeaderboard.h"
#include "Bindings/generated/script/ServiceManager.h"
#include "Bindings/generated/script/ServiceNetworkTime.h"
#include "Bindings/generated/script/ServiceOfflineMatchmaker.h"
#include "Bindings/generated/script/ServiceOnlineMatchmaker.h"
#include "Bindings/generated/script/ServiceStorage.h"
#include "Bindings/generated/script/ServiceNotifications.h"
#include "Bindings/generated/script/ServiceTime.h"
#include "Bindings/generated/script/SocialServices.h"
#include "Bindings/generated/script/SocialSharingResponses.h"
#include "Bindings/generated/script/SocialUsers.h"
#include "Bindings/generated/script/SocialValues.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/generated/script/User.h"
#include "Bindings/generated/script/UserAvatarAssets.h"
#include "Bindings/generated/script/UserSocialNetworkProfiles.h"
#include "Bindings/generated/script/UserSocialNetworks.h"
#include "Bindings/generated/script/Users.h"
#include "Bindings/generated/script/Variant.h"
#include "Bindings/generated/script/VariantDict.h"
#include "Bindings/generated/script/VersionInfo.h"
#include "Bindings/script/AgeGenderQuery.h"
#include "Bindings/script/Channel.h"
#include "Bindings/script/CloudLog.h"
#include "Bindings/script/Flow.h"
#include "Bindings/script/Proxy.h"
#include "Bindings/script/SdkGlobals.h"
#include "Bindings/script/Social.h"
#include "Bindings/script/TestDevice.h"

// The work happens while the local static is initialised, so the first call runs through the
// entries and a later call just hands back the finished vector. If two threads make the first call
// together, one builds the list and the other waits for it. If an entry throws, the vector counts
// as not built and the next call starts again from the first entry. Code reached from an entry
// must not call this function on the same thread, because re-entering the initialisation of a
// local static is undefined behaviour in C++.
const std::vector<managed::Class*>& RegisterBindingScriptClasses() {
    // An enumeration cannot have a static member function, so it goes through managed::ClassOf,
    // while class and delegate types use StaticClass(). A delegate type is a class of its own and
    // needs its own entry; listing the class that uses it does not bring it in. Channel, for
    // example, takes seven entries: its parameters, two enumerations, the channel itself and three
    // handlers. Braced entries are evaluated from top to bottom, so Proxy's class is asked for
    // before those of the proxies below it. The vector does not filter duplicates: a class entered
    // twice would be returned twice.
    static const std::vector<managed::Class*> s_Classes = {
        Svc::Proxy::StaticClass(),
        Svc::SdkGlobals::StaticClass(),
        Svc::VersionInfo::StaticClass(),
        Svc::Cloud::StaticClass(),
        Svc::CloudLog::StaticClass(),
        Svc::CloudLog_LogCallback::StaticClass(),
        Svc::ServiceManager_Params::StaticClass(),
        Svc::ServiceManager::StaticClass(),
        // The records that the lists hold, and the variant.
        Svc::User::StaticClass(),
        Svc::User_SocialNetworkProfile::StaticClass(),
        Svc::User_AvatarAsset::StaticClass(),
        managed::ClassOf<Svc::User_SocialNetwork>(),
        Svc::UserProfile::StaticClass(),
        Svc::Flow_Participant::StaticClass(),
        Svc::Leaderboard_Score::StaticClass(),
        Svc::Leaderboard_Result::StaticClass(),
        Svc::Message::StaticClass(),
        Svc::Messaging_ActorHandle::StaticClass(),
        Svc::Messaging_ActorPermissions::StaticClass(),
        Svc::Messaging_PermissionLevels::StaticClass(),
        Svc::Messaging_PermissionLevelsEnumerator::StaticClass(),
        Svc::Messaging_ActorInfo::StaticClass(),
        Svc::Messaging_FetchRequest::StaticClass(),
        Svc::Messaging_FetchResponse::StaticClass(),
        Svc::Variant::StaticClass(),
        // The lists and dictionaries with their walks.
        Svc::StringList::StaticClass(),
        Svc::StringListEnumerator::StaticClass(),
        Svc::ByteList::StaticClass(),
        Svc::ByteListEnumerator::StaticClass(),
        Svc::Users::StaticClass(),
        Svc::UsersEnumerator::StaticClass(),
        Svc::UserSocialNetworkProfiles::StaticClass(),
        Svc::UserSocialNetworkProfilesEnumerator::StaticClass(),
        Svc::UserAvatarAssets::StaticClass(),
        Svc::UserAvatarAssetsEnumerator::StaticClass(),
        Svc::UserSocialNetworks::StaticClass(),
        Svc::UserSocialNetworksEnumerator::StaticClass(),
        Svc::FlowParticipants::StaticClass(),
        Svc::FlowParticipantsEnumerator::StaticClass(),
        Svc::LeaderboardScores::StaticClass(),
        Svc::LeaderboardScoresEnumerator::StaticClass(),
        Svc::LeaderboardResults::StaticClass(),
        Svc::LeaderboardResultsEnumerator::StaticClass(),
        Svc::Messages::StaticClass(),
        Svc::MessagesEnumerator::StaticClass(),
        Svc::MessagingFetchRequests::StaticClass(),
        Svc::MessagingFetchRequestsEnumerator::StaticClass(),
        Svc::MessagingFetchResponses::StaticClass(),
        Svc::MessagingFetchResponsesEnumerator::StaticClass(),
        Svc::StringDict::StaticClass(),
        Svc::StringDictEnumerator::StaticClass(),
        Svc::VariantDict::StaticClass(),
        Svc::VariantDictEnumerator::StaticClass(),
        Svc::IntDict::StaticClass(),
        Svc::IntDictEnumerator::StaticClass(),
        // The clocks and push notifications, their bridges and the bridges' delegate types.
        Svc::Time::StaticClass(),
        Svc::ServiceTime::StaticClass(),
        Svc::ServiceTime_GetFailedHandler::StaticClass(),
        Svc::ServiceTime_GetSucceededHandler::StaticClass(),
        Svc::NetworkTime::StaticClass(),
        Svc::ServiceNetworkTime::StaticClass(),
        Svc::ServiceNetworkTime_TimeSyncedHandler::StaticClass(),
        Svc::ServiceNetworkTime_SyncFailedHandler::StaticClass(),
        Svc::NotificationServiceInfo::StaticClass(),
        Svc::Notifications::StaticClass(),
        Svc::ServiceNotifications::StaticClass(),
        Svc::ServiceNotifications_RequestSucceededHandler::StaticClass(),
        Svc::ServiceNotifications_RequestFailedHandler::StaticClass(),
        // The identity, its parameters and its bridge with the bridge's delegate types.
        Svc::Identity_Params::StaticClass(),
        managed::ClassOf<Svc::Identity_LoginMethod>(),
        managed::ClassOf<Svc::Identity_LoginView>(),
        managed::ClassOf<Svc::Identity_ErrorCode>(),
        Svc::Identity::StaticClass(),
        Svc::ServiceIdentity::StaticClass(),
        Svc::ServiceIdentity_NicknameValidationFailedHandler::StaticClass(),
        Svc::ServiceIdentity_UserProfilesReceivedHandler::StaticClass(),
        Svc::ServiceIdentity_AccessTokenReceivedHandler::StaticClass(),
        Svc::ServiceIdentity_UserProfilesFailedHandler::StaticClass(),
        Svc::ServiceIdentity_LoginFailedHandler::StaticClass(),
        Svc::ServiceIdentity_UnregisteredHandler::StaticClass(),
        Svc::ServiceIdentity_AccessTokenFailedHandler::StaticClass(),
        Svc::ServiceIdentity_UnregisterFailedHandler::StaticClass(),
        Svc::ServiceIdentity_LoggedInHandler::StaticClass(),
        Svc::ServiceIdentity_NicknameValidatedHandler::StaticClass(),
        // The friends and the friends cache, their bridges and the bridges' delegate types.
        managed::ClassOf<Svc::Friends_ConnectError>(),
        managed::ClassOf<Svc::Friends_IsConnectedError>(),
        managed::ClassOf<Svc::Friends_GetFriendsError>(),
        Svc::Friends::StaticClass(),
        Svc::ServiceFriends::StaticClass(),
        Svc::ServiceFriends_ConnectedHandler::StaticClass(),
        Svc::ServiceFriends_IsConnectedResultHandler::StaticClass(),
        Svc::ServiceFriends_IsConnectedFailedHandler::StaticClass(),
        Svc::ServiceFriends_GetFriendsFailedHandler::StaticClass(),
        Svc::ServiceFriends_DisconnectedHandler::StaticClass(),
        Svc::ServiceFriends_FriendsReceivedHandler::StaticClass(),
        Svc::ServiceFriends_DisconnectFailedHandler::StaticClass(),
        Svc::ServiceFriends_ConnectFailedHandler::StaticClass(),
        Svc::FriendsCache::StaticClass(),
        Svc::ServiceFriendsCache::StaticClass(),
        Svc::ServiceFriendsCache_UpdatedHandler::StaticClass(),
        // The mailbox, its bridge, states and error codes, and the bridge's delegate types.
        managed::ClassOf<Svc::Mailbox_StateType>(),
        managed::ClassOf<Svc::Mailbox_ErrorCode>(),
        Svc::Mailbox::StaticClass(),
        Svc::ServiceMailbox::StaticClass(),
        Svc::ServiceMailbox_SendFailedHandler::StaticClass(),
        Svc::ServiceMailbox_ErasedHandler::StaticClass(),
        Svc::ServiceMailbox_StateChangedHandler::StaticClass(),
        Svc::ServiceMailbox_SentHandler::StaticClass(),
        Svc::ServiceMailbox_MessagesReceivedHandler::StaticClass(),
        Svc::ServiceMailbox_EraseFailedHandler::StaticClass(),
        // The messaging service, its bridge and error codes, and the bridge's delegate types.
        managed::ClassOf<Svc::Messaging_ErrorCode>(),
        Svc::Messaging::StaticClass(),
        Svc::ServiceMessaging::StaticClass(),
        Svc::ServiceMessaging_MessageSentHandler::StaticClass(),
        Svc::ServiceMessaging_MessagesReceivedHandler::StaticClass(),
        Svc::ServiceMessaging_ActorDeletedHandler::StaticClass(),
        Svc::ServiceMessaging_FetchResponsesReceivedHandler::StaticClass(),
        Svc::ServiceMessaging_ReplyReceivedHandler::StaticClass(),
        Svc::ServiceMessaging_RepliesReceivedHandler::StaticClass(),
        Svc::ServiceMessaging_MessagesSentHandler::StaticClass(),
        Svc::ServiceMessaging_PermissionsModifiedHandler::StaticClass(),
        Svc::ServiceMessaging_ActorInfoReceivedHandler::StaticClass(),
        Svc::ServiceMessaging_ActorCreatedHandler::StaticClass(),
        Svc::ServiceMessaging_RequestFailedHandler::StaticClass(),
        Svc::ServiceMessaging_MessageDeletedHandler::StaticClass(),
        // The two matchmakers, their bridges, the offline result codes, the online response and the
        // bridges' delegate types.
        managed::ClassOf<Svc::OfflineMatchmaker_ResultCode>(),
        Svc::OfflineMatchmaker::StaticClass(),
        Svc::ServiceOfflineMatchmaker::StaticClass(),
        Svc::ServiceOfflineMatchmaker_UsersMatchedHandler::StaticClass(),
        Svc::ServiceOfflineMatchmaker_AttributesSetHandler::StaticClass(),
        Svc::ServiceOfflineMatchmaker_AttributesReceivedHandler::StaticClass(),
        Svc::OnlineMatchmaker_Response::StaticClass(),
        Svc::OnlineMatchmaker::StaticClass(),
        Svc::ServiceOnlineMatchmaker::StaticClass(),
        Svc::ServiceOnlineMatchmaker_LobbyLeftHandler::StaticClass(),
        Svc::ServiceOnlineMatchmaker_LobbiesReceivedHandler::StaticClass(),
        Svc::ServiceOnlineMatchmaker_LobbyJoinedHandler::StaticClass(),
        // The test device and its result delegate.
        Svc::TestDevice::StaticClass(),
        Svc::TestDevice_ResultCallback::StaticClass(),
        // The flow, its result records and states, and the game's delegates of its results.
        Svc::Flow::StaticClass(),
        Svc::Flow_Response::StaticClass(),
        managed::ClassOf<Svc::Flow_ConnectionStateType>(),
        Svc::Flow_ResponseHandler::StaticClass(),
        Svc::Flow_ConnectionStateHandler::StaticClass(),
        Svc::Flow_CreateResponseHandler::StaticClass(),
        Svc::Flow_MessageHandler::StaticClass(),
        Svc::Flow_ParticipantHandler::StaticClass(),
        Svc::Flow_FlagHandler::StaticClass(),
        // The analytics log and app tracking with its parameters and event tokens.
        Svc::Analytics::StaticClass(),
        Svc::AppTrack_Params::StaticClass(),
        managed::ClassOf<Svc::AppTrack_Event>(),
        Svc::AppTrack_EventTokens::StaticClass(),
        Svc::AppTrack_EventTokensEnumerator::StaticClass(),
        Svc::AppTrack::StaticClass(),
        Svc::ServiceAnalytics::StaticClass(),
        Svc::ServiceAppTrack::StaticClass(),
        // The assets, their information records and dictionary, the bridge and its delegate types.
        Svc::Assets_Info::StaticClass(),
        Svc::AssetsInfoDict::StaticClass(),
        Svc::AssetsInfoDictEnumerator::StaticClass(),
        managed::ClassOf<Svc::Assets_ErrorCode>(),
        Svc::Assets::StaticClass(),
        Svc::ServiceAssets::StaticClass(),
        Svc::ServiceAssets_LoadSucceededHandler::StaticClass(),
        Svc::ServiceAssets_LoadProgressHandler::StaticClass(),
        Svc::ServiceAssets_InfoReceivedHandler::StaticClass(),
        Svc::ServiceAssets_LoadFailedHandler::StaticClass(),
        // The age and gender query with its colour and delegate types.
        Svc::AgeGenderQuery_Color::StaticClass(),
        Svc::AgeGenderQuery::StaticClass(),
        Svc::AgeGenderQuery_CancelledHandler::StaticClass(),
        Svc::AgeGenderQuery_CompletedHandler::StaticClass(),
        // The video channel with its parameters, enumerations and delegate types.
        Svc::Channel_Params::StaticClass(),
        managed::ClassOf<Svc::Channel_AudioAction>(),
        managed::ClassOf<Svc::Channel_LoadResult>(),
        Svc::Channel::StaticClass(),
        Svc::Channel_AudioActionHandler::StaticClass(),
        Svc::Channel_LoadResultHandler::StaticClass(),
        Svc::Channel_ContentUpdatedHandler::StaticClass(),
        // The ads with their enumerations, the bridge and its delegate types.
        managed::ClassOf<Svc::Ads_State>(),
        managed::ClassOf<Svc::Ads_RewardResult>(),
        Svc::Ads::StaticClass(),
        Svc::ServiceAds::StaticClass(),
        Svc::ServiceAds_StateChangedHandler::StaticClass(),
        Svc::ServiceAds_LinkActionHandler::StaticClass(),
        Svc::ServiceAds_RewardResultHandler::StaticClass(),
        Svc::ServiceAds_RenderContentHandler::StaticClass(),
        Svc::ServiceAds_ViewEventHandler::StaticClass(),
        // The social facade with its values, lists and delegate types.
        managed::ClassOf<Svc::Social_Service>(),
        Svc::Social_User::StaticClass(),
        Svc::Social_Response::StaticClass(),
        Svc::Social_GetUserProfileResponse::StaticClass(),
        Svc::Social_SharingResponse::StaticClass(),
        Svc::Social_GetFriendsResponse::StaticClass(),
        Svc::Social_SharingRequest::StaticClass(),
        Svc::Social_GetFriendsRequest::StaticClass(),
        Svc::Social_AppRequest::StaticClass(),
        Svc::Social_AppInviteRequest::StaticClass(),
        Svc::Social_AppLinkData::StaticClass(),
        Svc::SocialUsers::StaticClass(),
        Svc::SocialUsersEnumerator::StaticClass(),
        Svc::SocialServices::StaticClass(),
        Svc::SocialServicesEnumerator::StaticClass(),
        Svc::SocialSharingResponses::StaticClass(),
        Svc::SocialSharingResponsesEnumerator::StaticClass(),
        Svc::Social::StaticClass(),
        Svc::Social_LoginResultHandler::StaticClass(),
        Svc::Social_RequestResultHandler::StaticClass(),
        Svc::Social_NotifiedHandler::StaticClass(),
        Svc::Social_GetFriendsResultHandler::StaticClass(),
        Svc::Social_ShareResultHandler::StaticClass(),
        Svc::Social_SharingResponsesReceivedHandler::StaticClass(),
        Svc::Social_GetUserProfileResultHandler::StaticClass(),
        // The leaderboard, its error codes, its bridge and the bridge's delegate types.
        managed::ClassOf<Svc::Leaderboard_ErrorCode>(),
        Svc::Leaderboard::StaticClass(),
        Svc::ServiceLeaderboard::StaticClass(),
        Svc::ServiceLeaderboard_ResultsReceivedHandler::StaticClass(),
        Svc::ServiceLeaderboard_SubmittedHandler::StaticClass(),
        Svc::ServiceLeaderboard_ResultReceivedHandler::StaticClass(),
        Svc::ServiceLeaderboard_FailedHandler::StaticClass(),
        // The cloud storage, its error codes, its bridge and the bridge's delegate types.
        managed::ClassOf<Svc::Storage_ErrorCode>(),
        Svc::Storage::StaticClass(),
        Svc::ServiceStorage::StaticClass(),
        Svc::ServiceStorage_GetFailedHandler::StaticClass(),
        Svc::ServiceStorage_GetFromAccountsSucceededHandler::StaticClass(),
        Svc::ServiceStorage_ResolveConflictHandler::StaticClass(),
        Svc::ServiceStorage_GetSucceededHandler::StaticClass(),
        Svc::ServiceStorage_SetFailedHandler::StaticClass(),
        Svc::ServiceStorage_SetSucceededHandler::StaticClass(),
        Svc::ServiceStorage_SetFailedWithValuesHandler::StaticClass(),
    };
    // The reference points at the static vector itself, so no copy is made and each caller sees
    // the same list in the same order. It stays valid until static objects are destroyed at
    // program exit, so it must not be used from destructors that run after that. The const covers
    // the list and its pointers, not the class objects: a caller cannot add or replace an entry,
    // but can still reach a non-const managed::Class through it.
    return s_Classes;
}
