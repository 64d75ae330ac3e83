/*
 * Registers the two player classes with the script runtime and builds their objects. InitDefaults
 * is the shared starting point: both Construct methods run it, and LocalPlayer then adds its own
 * empty state. PlayerProfile::New goes round it and takes every field from the caller. Signing in
 * is not done here; LocalPlayer hands itself to the service behind SocialFacade.
 */
#include "ScriptApi/Platform/PlayerProfile.h"

#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Platform/LocalPlayer.h"
#include "ScriptApi/Platform/SocialFacade.h"
#include "ScriptApi/Rendering/Texture2D.h"

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::PlayerProfile, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "PlayerProfile")
{
    builder.template Implements<ZelvoEngine::SocialPlatforms::IPlayerProfile>();
    MANAGED_FIELD(alias).Private();
    MANAGED_FIELD(playerId).Private();
    MANAGED_FIELD(isFriend).Private();
    MANAGED_FIELD(presence).Private();
    MANAGED_FIELD(photo).Private();
    MANAGED_METHOD(Construct);
    MANAGED_METHOD(New);
    MANAGED_METHOD(get_alias);
    MANAGED_METHOD(get_playerId);
    MANAGED_METHOD(get_isFriend);
    MANAGED_METHOD(get_presence);
    MANAGED_METHOD(get_photo);
    MANAGED_METHOD(SetAlias);
    MANAGED_METHOD(SetPlayerId);
    MANAGED_METHOD(SetPhoto);
    MANAGED_METHOD(ToString).Virtual();
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::LocalPlayer, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "LocalPlayer")
{
    builder.Sealed();
    // Only the local player's own interface is named here; IPlayerProfile comes with it and also
    // with the PlayerProfile base.
    builder.template Implements<ZelvoEngine::SocialPlatforms::ILocalPlayer>();
    MANAGED_FIELD(friends).Private();
    MANAGED_FIELD(isAuthenticated).Private();
    MANAGED_FIELD(isUnderage).Private();
    MANAGED_METHOD(Construct);
    MANAGED_METHOD(Authenticate);
    MANAGED_METHOD(get_isAuthenticated);
    MANAGED_METHOD(get_friends);
    MANAGED_METHOD(get_isUnderage);
    MANAGED_METHOD(SetFriendList);
    MANAGED_METHOD(SetAuthenticated);
    MANAGED_METHOD(SetUnderage);
}

namespace ZelvoEngine::SocialPlatforms
{
void PlayerProfile::InitDefaults()
{
    alias = managed::String::FromUtf8(kDefaultAlias);
    playerId = managed::String::FromUtf8(kDefaultPlayerId);
    isFriend = false;
    presence = kPresence;
    // RGBA32: the GL ES devices have no ARGB32 and would convert (and warn about) the blank stand-in
    // photo every time a player is made.
    photo = Texture2D::CreateWithFormat(32, 32, TextureFormat::RGBA32, true);
}

void PlayerProfile::Construct() { InitDefaults(); }

// Stores the arguments as they come, nulls included, and puts no default in place of a missing
// one.
managed::Ref<PlayerProfile> PlayerProfile::New(managed::Ref<managed::String> alias, managed::Ref<managed::String> playerId,
                                               bool isFriend, int32_t presence, managed::Ref<Texture2D> photo)
{
    // The Unfilled constructor skips the defaults, so no placeholder texture is created only to be
    // replaced by the caller's photo.
    managed::Ref<PlayerProfile> profile = managed::New<PlayerProfile>(Unfilled{});
    profile->alias = std::move(alias);
    profile->playerId = std::move(playerId);
    profile->isFriend = isFriend;
    profile->presence = presence;
    profile->photo = std::move(photo);
    return profile;
}

// The identifier comes before the alias, the reverse of the order in New. A default profile's text
// starts with "(no player) - Uninitialized" and ends with presence 3.
managed::Ref<managed::String> PlayerProfile::ToString()
{
    return managed::Format("{0} - {1} - {2} - {3}", playerId, alias, isFriend, presence);
}

void LocalPlayer::Construct()
{
    InitDefaults();
    // A zero-length array lets callers walk get_friends before any friends have been loaded,
    // without a null check.
    friends = RecordArray<PlayerProfile>::New(0);
    isAuthenticated = false;
    isUnderage = false;
}

void LocalPlayer::Authenticate(managed::Ref<CompletionCallback> callback)
{
    // The conversion to ILocalPlayer is spelled out because the service takes that interface. The
    // outcome comes through the callback; this method does not set isAuthenticated.
    SocialFacade::get_service()->Authenticate(managed::Ref<ILocalPlayer>(this), std::move(callback));
}
}  // namespace ZelvoEngine::SocialPlatforms
