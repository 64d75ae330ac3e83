#pragma once
// ZelvoEngine.SocialPlatforms.PlayerProfile: one player as the social service describes it. Made
// with no arguments it holds the default texts (DefaultPlayerId is no identifier a real player
// can have), presence 3 and a new 32 x 32 RGBA32 photo.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/SocialInterfaces.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace ZelvoEngine::SocialPlatforms
{
class PlayerProfile : public managed::Object, public IPlayerProfile
{
    MANAGED_CLASS(PlayerProfile, managed::Object)
public:
    static constexpr const char* kDefaultAlias = "Uninitialized";
    static constexpr const char* kDefaultPlayerId = "(no player)";
    static constexpr int32_t kPresence = 3;

    managed::Ref<managed::String> alias;
    managed::Ref<managed::String> playerId;
    bool isFriend = false;
    int32_t presence = 0;
    managed::Ref<Texture2D> photo;

    // Without the script constructor's defaults (the factories fill the fields).
    struct Unfilled
    {
    };
    PlayerProfile() = default;
    explicit PlayerProfile(Unfilled) {}

    void Construct();
    static managed::Ref<PlayerProfile> New(managed::Ref<managed::String> alias, managed::Ref<managed::String> playerId,
                                           bool isFriend, int32_t presence, managed::Ref<Texture2D> photo);

    managed::Ref<managed::String> get_alias() override { return alias; }
    managed::Ref<managed::String> get_playerId() override { return playerId; }
    bool get_isFriend() override { return isFriend; }
    int32_t get_presence() override { return presence; }
    managed::Ref<Texture2D> get_photo() { return photo; }

    void SetAlias(managed::Ref<managed::String> value) { alias = std::move(value); }
    void SetPlayerId(managed::Ref<managed::String> value) { playerId = std::move(value); }
    void SetPhoto(managed::Ref<Texture2D> value) { photo = std::move(value); }

    managed::Ref<managed::String> ToString() override;

protected:
    void InitDefaults();
};
}  // namespace ZelvoEngine::SocialPlatforms
