#pragma once
// RatePrompt: every fifteenth launch, until the player has answered, asks with the shell's alert
// whether to rate the game; the rate button opens the store's rating page. Any answer ends the
// asking for good. The counter and the answered flag live in the local progress store.
#include "Game/Framework/SingletonBehaviour.h"

namespace Game
{
class RatePrompt : public SingletonBehaviour<RatePrompt>
{
    MANAGED_CLASS(RatePrompt, SingletonBehaviour<RatePrompt>)
public:
    static constexpr const char* kAnsweredKey = "rate_prompt_answered";
    static constexpr const char* kLaunchCounterKey = "rate_prompt_launches";
    static constexpr int32_t kLaunchesBeforePrompt = 14;
    static constexpr float kPromptDelay = 1.0f;
    static constexpr const char* kTitleKey = "RATE_TITLE";
    static constexpr const char* kMessageKey = "RATE_MESSAGE";
    static constexpr const char* kRateButtonKey = "RATE_BUTTON";
    static constexpr const char* kLaterButtonKey = "RATE_LATER";
    // The rate button's index as the shell sends it.
    static constexpr const char* kRateButtonIndex = "1";

    void Awake();
    static void ShowNativePrompt(managed::Ref<managed::String> title, managed::Ref<managed::String> message,
                                 managed::Ref<managed::String> rateButton, managed::Ref<managed::String> laterButton);
    void OnButtonPressed(managed::Ref<managed::String> buttonIndex);

    static managed::IEnumerator RatePromptRoutine();
};
}  // namespace Game
