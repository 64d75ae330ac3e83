#include "Game/Menus/VideoOfferButton.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/TimedRewardPanel.h"
#include "Game/MenusTwo/VideoOfferDialog.h"

MANAGED_REGISTER(Game::VideoOfferButton, Game::kGameImage, "", "VideoOfferButton")
{
    MANAGED_FIELD(dialog);
    MANAGED_FIELD(rewardPanel);
    MANAGED_FIELD(paid).Private();
    MANAGED_METHOD(OnPressed);
    MANAGED_METHOD(OnVideoWatched);
}

namespace Game
{
void VideoOfferButton::OnPressed()
{
    if (paid || !dialog)
        return;
    dialog->onConfirm = ConfirmDialog::Action::FromMethod(managed::Ref<VideoOfferButton>(this), &VideoOfferButton::OnVideoWatched);
    dialog->Show();
}

void VideoOfferButton::OnVideoWatched()
{
    // The ads service may report a verified view more than once; the run's reward is paid once.
    if (paid)
        return;
    paid = true;
    if (dialog)
    {
        dialog->onConfirm = nullptr;
        dialog->Hide();
    }
    get_gameObject()->SetActive(false);
    if (!rewardPanel)
        return;
    // The panel's object holds the coin counter that the paid coins fly into.
    rewardPanel->get_gameObject()->SetActive(true);
    rewardPanel->OnRewarded();
}
}  // namespace Game
