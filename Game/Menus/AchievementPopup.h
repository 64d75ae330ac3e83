#pragma once
// AchievementPopup: the banner that announces an unlocked achievement, its icon and localised
// title sliding in and out. It survives scene loads, so one banner serves the whole run. The icon is
// a sprite of the icon sheet (loaded once), or else a texture resource that is released as soon as
// the banner's animation has stopped. Icons are named by the achievement definitions of the
// achievement store.
//
// What the services confirm waits in line: one banner at a time, none while a screen holds the
// banners back (its title stands where the banner would), and none for an achievement reported in
// a scene that has been left since.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace ZelvoEngine
{
class GameObject;
class Renderer;
class SpriteRenderer;
class Sprite;
class TextMesh;
}  // namespace ZelvoEngine

namespace Game
{
class TextLabel;

class AchievementPopup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AchievementPopup, ZelvoEngine::MonoBehaviour)
public:
    using SpriteArray = managed::Array<managed::Ref<ZelvoEngine::Sprite>>;

    static constexpr const char* kPanelName = "Panel";
    static constexpr const char* kIconName = "Icon";
    static constexpr const char* kIconSpriteName = "IconSprite";
    static constexpr const char* kTitleName = "Title";
    static constexpr const char* kSpriteFolder = "AchievementIcons";
    static constexpr const char* kTexturePrefix = "AchievementIcons/";
    static constexpr const char* kSlideClip = "AchievementSlide";
    static constexpr float kUnloadCheckSeconds = 0.5f;
    static constexpr float kShowAllSeconds = 3.0f;

    managed::Ref<ZelvoEngine::GameObject> panel;
    managed::Ref<ZelvoEngine::Renderer> iconRenderer;
    managed::Ref<ZelvoEngine::TextMesh> titleMesh;
    managed::Ref<TextLabel> titleLabel;
    managed::Ref<ZelvoEngine::SpriteRenderer> iconSprite;
    managed::Ref<SpriteArray> sprites;
    managed::Ref<managed::List<managed::Ref<managed::String>>> waiting;

    void Awake();
    void Update();
    void ShowAchievement(managed::Ref<managed::String> id);
    // What the platform services call: the banner in its turn.
    void Show(managed::Ref<managed::String> id);
    // A screen whose title stands where the banner rests holds the banners back while it shows;
    // each hold is released once.
    static void HoldBanners();
    static void ReleaseBanners();

    static managed::IEnumerator UnloadIconWhenDone(managed::Ref<AchievementPopup> popup);
    static managed::IEnumerator ShowAll(managed::Ref<AchievementPopup> popup);
    static int32_t holds;

private:
    void ShowNextWaiting();
    void LoadSprites();
    managed::Ref<ZelvoEngine::Sprite> SpriteNamed(const managed::Ref<managed::String>& name) const;
};
}  // namespace Game
