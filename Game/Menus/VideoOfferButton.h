#pragma once
// VideoOfferButton: the level-complete bar's extra button, shown while the bar's video offer is
// available. A press opens the video offer dialog; a video watched to its end pays the timed reward
// panel's reward for this run once: the dialog and the button go away and the panel's object (the
// coin counter) shows.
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

    void OnPressed();
    void OnVideoWatched();
};
}  // namespace Game
