#pragma once
// VideoOfferButton: the level-complete bar's extra button, shown while the bar's video offer is
// available. A press opens the video offer dialog; a video watched to its end pays the timed reward
// panel's reward for this run once: the dialog and the button go away, the panel's object (the
// coin counter) shows, a new ad is asked for and the timed reward's cooldown starts. The claim is
// kept in the save at the server's time, so the button stays away while the cooldown runs, also
// after a restart (until the server's time has answered, a button with a claim stays hidden).
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TimedRewardPanel;
class VideoOfferDialog;

class VideoOfferButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(VideoOfferButton, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<VideoOfferDialog> dialog;
    managed::Ref<TimedRewardPanel> rewardPanel;
    bool paid = false;
    // The cooldown of a claim kept in the save was weighed against the server's time.
    bool cooldownChecked = false;

    void OnEnable();
    void OnPressed();
    void OnVideoWatched();
    void OnServerTime(bool success, int64_t serverTime);
    void OnClaimTime(bool success, int64_t serverTime);
    // The cooldown's length in seconds: the timed reward's configured one.
    static int32_t CooldownSeconds();
};
}  // namespace Game
