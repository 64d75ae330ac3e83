#include "Game/Menus/VideoOfferButton.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/TimedRewardPanel.h"
#include "Game/MenusTwo/VideoOfferDialog.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/GameTimer.h"
#include "Game/Services/ServerTimeRequest.h"
#include "Game/Services/VideoOfferAvailable.h"

MANAGED_REGISTER(Game::VideoOfferButton, Game::kGameImage, "", "VideoOfferButton")
{
    MANAGED_FIELD(dialog);
    MANAGED_FIELD(rewardPanel);
    MANAGED_FIELD(paid).Private();
    MANAGED_FIELD(cooldownChecked).Private();
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnPressed);
    MANAGED_METHOD(OnVideoWatched);
    MANAGED_METHOD(OnServerTime);
    MANAGED_METHOD(OnClaimTime);
    MANAGED_METHOD(CooldownSeconds);
}

namespace Game
{
using managed::Ref;
using TimeCallback = ServerTimeRequest::OnceCallback;

int32_t VideoOfferButton::CooldownSeconds()
{
    return GameTimer::ConfiguredCooldownSeconds();
}

void VideoOfferButton::OnEnable()
{
    if (GameTimer::IsRunning())
    {
        get_gameObject()->SetActive(false);
        return;
    }
    if (cooldownChecked)
        return;
    if (GameTimer::ReadClaimTime() < 0)
    {
        cooldownChecked = true;
        return;
    }
    // A claim of an earlier start: the button waits, hidden, for the server's time to say whether
    // its cooldown still runs.
    get_gameObject()->SetActive(false);
    ServerTimeRequest::RequestOnce(TimeCallback::FromMethod(Ref<VideoOfferButton>(this), &VideoOfferButton::OnServerTime));
}

void VideoOfferButton::OnServerTime(bool success, int64_t serverTime)
{
    cooldownChecked = true;
    // Without the server's time the claim cannot be weighed: no offer rather than a second payment.
    // The answer may also come after the results screen is gone.
    if (!success || !IsAliveForScript())
        return;
    const int64_t remaining = GameTimer::CooldownLeftAt(serverTime, CooldownSeconds());
    if (remaining > 0)
        GameTimer::RunFor(static_cast<double>(remaining));
    else
        get_gameObject()->SetActive(true);
}

void VideoOfferButton::OnPressed()
{
    if (paid || !dialog || GameTimer::IsRunning())
        return;
    dialog->onConfirm = ConfirmDialog::Action::FromMethod(Ref<VideoOfferButton>(this), &VideoOfferButton::OnVideoWatched);
    dialog->Show();
}

void VideoOfferButton::OnVideoWatched()
{
    // The ads service may report a verified view more than once; the run's reward is paid once,
    // and not while the cooldown of an earlier one runs.
    if (paid || GameTimer::IsRunning())
        return;
    paid = true;
    if (dialog)
    {
        dialog->onConfirm = nullptr;
        dialog->Hide();
    }
    get_gameObject()->SetActive(false);
    GameTimer::RunFor(CooldownSeconds());
    ServerTimeRequest::RequestOnce(TimeCallback::FromMethod(Ref<VideoOfferButton>(this), &VideoOfferButton::OnClaimTime));
    // The watched ad is used up: a new one is asked for, so that a results screen after the
    // cooldown can offer the video again.
    AdPlacements::RefreshPlacement(VideoOfferAvailable::Placement());
    if (!rewardPanel)
        return;
    // The panel's object holds the coin counter that the paid coins fly into.
    rewardPanel->get_gameObject()->SetActive(true);
    rewardPanel->OnRewarded();
}

void VideoOfferButton::OnClaimTime(bool success, int64_t serverTime)
{
    if (success)
        GameTimer::WriteClaimTime(serverTime);
}
}  // namespace Game
