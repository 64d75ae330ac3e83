#pragma once
// VideoOfferDialog: the confirmation dialog that offers the level-complete bar's rewarded video.
// Its placement slot reports loading, ready and unavailable, which switch the dialog's panels (a
// loading text animates while a video is asked for); a video watched to its end runs the dialog's
// confirm action, where the reward lies. Without a video its button opens the no-video dialog. A
// video watched to its end whose reward the service did not confirm (it could not be reached) pays
// nothing, and the unavailable panel says why in unconfirmedWords instead of its noVideoWords.
// Shown, the slot is refreshed; hidden, it is cancelled; destroyed, disposed.
#include "Game/MenusTwo/ConfirmDialog.h"
#include "Platform/Managed/Enumerator.h"

namespace Game
{
class RewardedVideoSlot;
class UiWidget;

class VideoOfferDialog : public ConfirmDialog
{
    MANAGED_CLASS(VideoOfferDialog, ConfirmDialog)
public:
    static constexpr const char* kOfferMessage = "OnOfferButton";
    static constexpr float kLoadingStepSeconds = 0.6f;
    static constexpr const char* kLoadingTexts[3] = {".", "..", "..."};

    managed::Ref<ZelvoEngine::GameObject> readyPanel;
    managed::Ref<ZelvoEngine::GameObject> unavailablePanel;
    managed::Ref<UiWidget> watchButton;
    managed::Ref<UiWidget> unavailableButton;
    managed::Ref<ZelvoEngine::Component> readyMark;
    managed::Ref<ZelvoEngine::TextMesh> loadingText;
    managed::Ref<ConfirmDialog> noVideoDialog;
    managed::Ref<RewardedVideoSlot> placement;
    // The unavailable panel's two lines (editor-set, each may be none).
    managed::Ref<ZelvoEngine::GameObject> noVideoWords;
    managed::Ref<ZelvoEngine::GameObject> unconfirmedWords;
    bool loading = false;
    bool ready = false;
    bool rewardUnconfirmed = false;

    void Awake();
    void OnDestroy();
    void ShowLoading();
    void ShowReady();
    void ShowUnavailable();
    void ClearLoading() { loading = false; }
    void ConfirmAndClearLoading();
    void OnOfferButton();
    void OnHidden();
    void OnAdEvent(managed::Ref<managed::String> placementName, int32_t kind, managed::Ref<managed::String> text);
    managed::IEnumerator AnimateLoadingText();

protected:
    void OnShown() override;

private:
    void BindButton(const managed::Ref<UiWidget>& button, bool bound);
    bool LoadingTextShowing();
};
}  // namespace Game
