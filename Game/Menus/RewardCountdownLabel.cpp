/*
 * Runs a coroutine that asks the reward manager for the remaining time at each step and writes it
 * to the labels. Enabling starts the coroutine and disabling stops it, so turning the object off
 * and on does not leave two running. When no time is left, or there is no manager, it deactivates
 * its own object.
 */
#include "Game/Menus/RewardCountdownLabel.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Services/TimedRewardManager.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::RewardCountdownLabel, Game::kGameImage, "", "RewardCountdownLabel")
{
    MANAGED_STATIC_FIELD(instance);
    MANAGED_FIELD(labels);
    MANAGED_METHOD(get_Instance);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Countdown);
    MANAGED_METHOD(FormatRemaining);
}

namespace Game
{
using managed::Ref;

Ref<RewardCountdownLabel> RewardCountdownLabel::instance;

void RewardCountdownLabel::Awake()
{
    if (instance && instance.Get() != this)
    {
        // The first instance keeps the slot, and a later one destroys its own object.
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    instance = Ref<RewardCountdownLabel>(this);
}

void RewardCountdownLabel::OnEnable() { StartCoroutine(Countdown()); }

void RewardCountdownLabel::OnDisable() { StopAllCoroutines(); }

void RewardCountdownLabel::OnDestroy()
{
    // The check keeps a duplicate that is being destroyed from clearing the slot of the instance
    // in use.
    if (instance.Get() == this)
        instance = nullptr;
}

Ref<managed::String> RewardCountdownLabel::FormatRemaining(double seconds)
{
    // Negative time counts as 0 and fractions are cut off: 3725.9 becomes 3725 and reads 1:02:05,
    // 125 reads 2:05 and 45.9 reads 45.
    const int64_t whole = static_cast<int64_t>(std::floor(std::max(0.0, seconds)));
    const int32_t hours = static_cast<int32_t>(std::min<int64_t>(whole / 3600, INT32_MAX));
    const int32_t minutes = static_cast<int32_t>(whole / 60 % 60);
    const int32_t secs = static_cast<int32_t>(whole % 60);
    if (hours > 0)
        return managed::Format(kHoursFormat, hours, minutes, secs);
    if (minutes <= 0)
        return managed::Format(kSecondsFormat, secs);
    return managed::Format(kMinutesFormat, minutes, secs);
}

managed::IEnumerator RewardCountdownLabel::Countdown()
{
    // This reference is held in the coroutine's frame, so the object stays referenced while the
    // countdown is suspended.
    Ref<RewardCountdownLabel> self(this);
    while (get_enabled())
    {
        Ref<TimedRewardManager> manager = TimedRewardManager::get_Instance();
        const double remaining = manager ? manager->GetRemainingSeconds() : 0;
        if (remaining <= 0)
        {
            get_gameObject()->SetActive(false);
            co_return;
        }
        const Ref<managed::String> text = FormatRemaining(remaining);
        for (int32_t i = 0; labels && i < labels->GetLength(); ++i)
            if (const Ref<ZelvoEngine::TextMesh>& label = labels->Data()[i])
                label->set_text(text);
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(kStepSeconds);
    }
}
}  // namespace Game
