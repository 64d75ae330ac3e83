#pragma once
// LevelButton: one level of an episode's level-select screen. At start it decides once whether its
// level is open, offers a closed level for currency after the level before it was opened, opens it
// by itself (from the next visit on) once the level before has stars, shows the stars in two looks
// and the best time, and plays the one-time reveal of a newly opened level. Pressed, it hands its
// level key to the screen.
#include "Game/MenusTwo/ConfirmDialog.h"
#include "Game/MenusTwo/LevelSelectScreen.h"
#include "Game/Utility/UiWidget.h"

namespace Game
{
// A closed level's offer: the can-afford test and the confirm action of its dialog.
class LevelUnlockOffer final : public managed::Object
{
    MANAGED_CLASS(LevelUnlockOffer, managed::Object)
public:
    managed::Ref<managed::String> levelKey;
    int32_t cost = 0;
    managed::Ref<ConfirmDialog> dialog;

    bool CanAfford();
    // Spends the currency, opens the level and reloads the scene; otherwise only hides the dialog.
    void Confirm();
};

class LevelButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelButton, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kRevealChild = "Reveal";
    static constexpr const char* kDecorationChildA = "Decoration";
    static constexpr const char* kDecorationChildB = "DecorationShadow";
    static constexpr const char* kBestTimeChild = "BestTime";
    static constexpr const char* kBestTimeBackChild = "BestTimeBack";
    static constexpr const char* kStarChildPrefix = "Star";
    static constexpr const char* kPriceMarkerChild = "PriceMarker";
    // The reveal marker's key of a level: this followed by the level key.
    static constexpr const char* kMarkerPrefix = "levelmarker_";
    static constexpr const char* kOfferOpenedSuffix = "_offeropened";
    static constexpr const char* kPriceRow = "LevelUnlock";
    static constexpr const char* kPriceColumn = "price";
    static constexpr const char* kPriceFormat = "Open this level for {0}?";
    static constexpr const char* kBestTimeFormat = "{0:00}:{1:00}:{2:00}";
    static constexpr const char* kShowDialogMessage = "ShowDialog";
    static constexpr float kLongestShownTime = 3599.99f;

    managed::Ref<managed::String> levelKey;
    int32_t levelIndex = 0;
    managed::Ref<LevelSelectScreen> screen;

    void Start();
    managed::IEnumerator MarkSeen();
    void SetupUnlockOffer(managed::Ref<UiWidget> widget, managed::Ref<managed::String> key, int32_t cost,
                          managed::Ref<ConfirmDialog::Check> canAfford);
    static void ReloadScene();
    // A widget made at run time has no binding record until one is given.
    static managed::Ref<UiBinding> BindingOf(const managed::Ref<UiWidget>& widget);
    // The sound of a level opened for currency.
    static void PlayUnlockSound();

    // The stored values the button reads, under the names of the level selection.
    static int32_t GetStars(managed::Ref<managed::String> sceneName);
    static bool GetAllLevelsOpen();
    static bool IsLevelOpenedByOffer(managed::Ref<managed::String> key);
    static void SetLevelOpenedByOffer(managed::Ref<managed::String> key);
    static managed::Ref<managed::String> MarkerKey(managed::Ref<managed::String> key);
    // The unlock price; -1 when the value table lacks it.
    static int32_t GetUnlockPrice();
    // Minutes, seconds and hundredths of a best time, clamped to 59:59:99.
    static managed::Ref<managed::String> FormatBestTime(float seconds);

private:
    managed::Ref<ZelvoEngine::GameObject> Child(const char* name);
    void SetChildActive(const char* name, bool active);
    void ShowStars();
    void ShowBestTime();
};
}  // namespace Game
