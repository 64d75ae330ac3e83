#pragma once
// MainMenuScreen: the title menu. Play leads to the episode choice; the menu opens its sub-panels
// (more options, information, side panel, extra panel, quit dialog), reaches the platform's game
// services and the gameplay-video recorder, follows the maker's links, gives the first-run gifts and
// shows a stored message and a pending shared reward. The back key closes the topmost open panel,
// or asks whether to quit; Return quits while that question shows.
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MainMenuScreen : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MainMenuScreen, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kFlagAObject = "FlagAButton";
    static constexpr const char* kStoreObject = "RateButton";
    static constexpr const char16_t* kStoreFirst = u"store-a";
    static constexpr const char16_t* kStoreSecond = u"store-b";
    static constexpr const char16_t* kStoreExceptions[3] = {u"store-c", u"store-d", u"store-e"};
    static constexpr const char* kBadgeSeenKey = "menu_badge_seen";
    // The UI command that starts the menus' music.
    static constexpr int32_t kMenuMusicCommand = 6;
    static constexpr const char* kServicesButton = "ServicesButton";
    static constexpr const char* kButtonStack = "ButtonStack";
    static constexpr const char* kServiceButtons[2] = {"ServicesButton", "BoardsButton"};
    static constexpr const char* kFlagBObject = "NewsButton";
    static constexpr const char* kFirstRunKey = "menu_first_run_done";
    static constexpr const char* kGiftSource = "first_run";
    static constexpr const char* kMessagePopupName = "StoredMessage";
    // Keys of the demo's texts: the message pop-up shows their words in the player's language.
    static constexpr const char* kMessageTexts[3] = {"message.version", "message.news", "message.waiting"};
    static constexpr const char* kIdleTarget = "PlayButton";
    static constexpr const char* kBadge = "Badge";
    static constexpr const char* kBadgeText = "BadgeText";
    static constexpr const char* kBadgeShadow = "BadgeShadow";
    static constexpr const char* kToggleFirst = "ToggleArm";
    static constexpr const char* kToggleSecond = "ToggleTray";
    static constexpr const char* kToggleClip = "Toggle";
    static constexpr const char* kToggleChild = "Tray";
    static constexpr const char* kToggleGrandchild = "Handle";
    static constexpr const char* kServicesHighlight = "ServicesHighlight";
    static constexpr const char* kInfoCloseMessage = "PlayCloseAnimation";
    static constexpr const char* kQuitCloseMessage = "Close";
    static constexpr const char* kPlayMethod = "OnPlayPressed";
    static constexpr const char* kPlayEvent = "menu_play";
    static constexpr const char* kInfoEvent = "menu_info";
    static constexpr const char* kInfoEventKey = "store";
    static constexpr const char* kReplayEvent = "menu_replay";
    // The device generation whose recordings take the capture settings below.
    static constexpr int32_t kSlowRecordingGeneration = 3;
    static constexpr int32_t kSlowRecordingFramesPerSecond = 20;
    static constexpr int32_t kSlowRecordingReducedSize = 1;
    static constexpr const char* kFixedUrl = "https://zelvo.example/";
    static constexpr const char* kResourcePrefab = "Menu/SpecialOffer";
    static constexpr const char* kMessagePanelText = "Watch a video for a gift?";
    static constexpr float kRewardPopupDepth = -20.0f;

    managed::Ref<ZelvoEngine::GameObject> mainPanel;
    managed::Ref<ZelvoEngine::GameObject> morePanel;
    managed::Ref<ZelvoEngine::GameObject> extraPanel;
    managed::Ref<ZelvoEngine::GameObject> quitDialog;
    managed::Ref<ZelvoEngine::GameObject> messagePanel;
    managed::Ref<ZelvoEngine::GameObject> sidePanel;
    managed::Ref<ZelvoEngine::GameObject> rewardPopupPrefab;
    managed::Ref<ZelvoEngine::GameObject> infoPanel;
    managed::Ref<UiWidget> playWidget;
    managed::Ref<ZelvoEngine::GameObject> servicesButton;
    managed::Ref<ZelvoEngine::GameObject> flagAObject;
    managed::Ref<ZelvoEngine::GameObject> recordingButton;
    bool toggleOpen = false;
    bool animateServicesButton = false;
    managed::Ref<ZelvoEngine::GameObject> toggleRoot;
    managed::Ref<ZelvoEngine::GameObject> flagABadge;

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void OnApplicationPause(bool paused);

    void OnKey(int32_t code);
    bool IsMenuIdle();
    void SetPlayReceiver(managed::Ref<ZelvoEngine::Component> receiver);
    void ResetToggle();
    void OnRewardMessage(managed::Ref<managed::String> text);
    void SetBadgeCount(int32_t count);
    void RefreshButtons(int32_t state);
    void UpdateServicesButton(bool signedIn);

    // Button handlers, bound by name in the scene.
    void OnPlayPressed();
    void OnSpecialScenePressed();
    void ShowMainPanel();
    void ShowMorePanel();
    void ShowMainPanelOnly();
    void OpenSidePanel();
    void CloseSidePanel();
    void OpenExtraPanels();
    void ShowInfoPanel();
    void ShowQuitDialog();
    void OpenLinkKind0();
    void OpenLinkKind1();
    void OpenLinkKind2();
    void OpenLinkKind3();
    void OpenLinkKind4();
    void OpenLinkKind5();
    void OpenFixedUrl();
    void SpawnResourcePrefab();
    void ShowMessagePanelEmpty();
    void ShowMessagePanelText();
    void ShowAchievements();
    void ShowPlatformUI();
    void OnServicesPressed();
    void ToggleFullScreen();
    void ToggleAnimation();
    void OnReplayPressed();
    void OnReloadPressed();
    void OnReloaded();
    void OnMessageDismissed();
    void OnMessageConfirmed();

private:
    void GiveFirstRunGifts();
    void HideServiceButtons();
    void ShowStoredMessage();
    static bool IsActive(const managed::Ref<ZelvoEngine::GameObject>& panel);
    static void SetShown(const managed::Ref<ZelvoEngine::GameObject>& panel, bool shown);
    static void ShowOverlay(bool shown);
    managed::Ref<ZelvoEngine::GameObject> Replace(const managed::Ref<ZelvoEngine::GameObject>& prefab);
};
}  // namespace Game
