#pragma once
// ZelvoEngine.SocialPlatforms.LocalPlayer: the player of this device, with the friends last loaded
// (never null) and the sign-in and age state the service reported.
#include "ScriptApi/Platform/PlayerProfile.h"

namespace ZelvoEngine::SocialPlatforms
{
// The local player's interface extends the profile's, which PlayerProfile implements on its own, so
// a LocalPlayer holds the profile interface twice: it is reached through ILocalPlayer or as a
// PlayerProfile, never straight from the object (the compiler's warning says just that).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"
class LocalPlayer final : public PlayerProfile, public ILocalPlayer
{
    MANAGED_CLASS(LocalPlayer, PlayerProfile)
public:
    managed::Ref<RecordArray<PlayerProfile>> friends;
    bool isAuthenticated = false;
    bool isUnderage = false;

    void Construct();

    // Through the facade's service.
    void Authenticate(managed::Ref<CompletionCallback> callback) override;
    bool get_isAuthenticated() override { return isAuthenticated; }
    managed::Ref<RecordArray<PlayerProfile>> get_friends() { return friends; }
    bool get_isUnderage() { return isUnderage; }

    void SetFriendList(managed::Ref<RecordArray<PlayerProfile>> value) { friends = std::move(value); }
    void SetAuthenticated(bool value) { isAuthenticated = value; }
    void SetUnderage(bool value) { isUnderage = value; }

    // The profile's members, for the profile that the local player's interface extends.
    managed::Ref<managed::String> get_alias() override { return PlayerProfile::get_alias(); }
    managed::Ref<managed::String> get_playerId() override { return PlayerProfile::get_playerId(); }
    bool get_isFriend() override { return PlayerProfile::get_isFriend(); }
    int32_t get_presence() override { return PlayerProfile::get_presence(); }
};
#pragma GCC diagnostic pop
}  // namespace ZelvoEngine::SocialPlatforms
