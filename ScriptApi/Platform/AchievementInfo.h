/*
 * Keeps the texts, image, points and hidden flag of an achievement and hands them out through
 * IAchievementInfo, so callers can work with the interface alone. The getters return the public
 * fields as they stand, with no checks or computed values. Records are made with New, and the
 * image can be put in later through SetImage.
 */
#pragma once
// ZelvoEngine.SocialPlatforms.AchievementInfo: the description of one achievement; its image may
// stay null until the service has loaded it.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/SocialInterfaces.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace ZelvoEngine::SocialPlatforms
{
class AchievementInfo final : public managed::Object, public IAchievementInfo
{
    MANAGED_CLASS(AchievementInfo, managed::Object)
public:
    managed::Ref<managed::String> title;
    managed::Ref<Texture2D> image;
    managed::Ref<managed::String> achievedDescription;
    managed::Ref<managed::String> unachievedDescription;
    bool isHidden = false;
    int32_t maximumPoints = 0;
    managed::Ref<managed::String> identifier;

    // The title comes second here but first among the fields. Several neighbouring arguments share
    // the string type, so the compiler would not notice two of them being swapped.
    static managed::Ref<AchievementInfo> New(managed::Ref<managed::String> identifier, managed::Ref<managed::String> title,
                                             managed::Ref<Texture2D> image,
                                             managed::Ref<managed::String> achievedDescription,
                                             managed::Ref<managed::String> unachievedDescription, bool isHidden,
                                             int32_t maximumPoints);

    managed::Ref<managed::String> get_identifier() override { return identifier; }
    void set_identifier(managed::Ref<managed::String> value) override { identifier = std::move(value); }
    managed::Ref<managed::String> get_title() override { return title; }
    managed::Ref<managed::String> get_achievedDescription() override { return achievedDescription; }
    managed::Ref<managed::String> get_unachievedDescription() override { return unachievedDescription; }
    bool get_isHidden() override { return isHidden; }
    int32_t get_maximumPoints() override { return maximumPoints; }
    managed::Ref<Texture2D> get_image() { return image; }
    // GameCenterPlatform::SetAchievementDescriptionImage calls this when a picture arrives after
    // the record was stored.
    void SetImage(managed::Ref<Texture2D> value) { image = std::move(value); }

    managed::Ref<managed::String> ToString() override;
};
}  // namespace ZelvoEngine::SocialPlatforms
