/*
 * Replays the idle animations of two child parts at a fixed interval and makes one of them blink
 * at random moments. Start looks up the parts, and Update runs two independent countdowns. The
 * helpers accept a missing part, so the other one still animates.
 */
#include "Game/MenusTwo/TwoPartIdleAnimator.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/RandomBlink.h"
#include "Game/Utility/SpriteAnimator.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::TwoPartIdleAnimator, Game::kGameImage, "", "TwoPartIdleAnimator")
{
    MANAGED_FIELD(Interval);
    MANAGED_FIELD(MinBlink);
    MANAGED_FIELD(MaxBlink);
    MANAGED_FIELD(Timer);
    MANAGED_FIELD(BlinkTimer);
    MANAGED_FIELD(PartA);
    MANAGED_FIELD(Blinker);
    MANAGED_FIELD(PartB);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(SetTime);
    MANAGED_METHOD(PlayBoth);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// A missing child gives a null reference, which PlayDefault and SetStateTime both check for.
Ref<ZelvoEngine::GameObject> IdleChild(const Ref<ZelvoEngine::Transform>& root, const char* name)
{
    Ref<ZelvoEngine::Transform> child = root->Find(String::FromUtf8(name));
    return child ? child->get_gameObject() : Ref<ZelvoEngine::GameObject>();
}

void PlayDefault(const Ref<ZelvoEngine::GameObject>& part)
{
    if (part)
        if (Ref<ZelvoEngine::Animation> animation = part->get_animation())
            animation->Play();
}

// Sets the time on the state of a named clip, while PlayDefault starts the component's default
// clip. A missing component or state is skipped.
void SetStateTime(const Ref<ZelvoEngine::GameObject>& part, const char* clip, float t)
{
    if (!part)
        return;
    if (Ref<ZelvoEngine::Animation> animation = part->get_animation())
        if (Ref<ZelvoEngine::AnimationState> state = animation->get_Item(String::FromUtf8(clip)))
            state->set_time(t);
}
}  // namespace

void TwoPartIdleAnimator::Start()
{
    Timer = ZelvoEngine::Random::Range(Interval, Interval);
    BlinkTimer = ZelvoEngine::Random::Range(MinBlink, MaxBlink);
    PartA = IdleChild(get_transform(), kPartAName);
    Blinker = PartA ? PartA->GetComponent<SpriteAnimator>() : Ref<SpriteAnimator>();
    PartB = IdleChild(get_transform(), kPartBName);
}

void TwoPartIdleAnimator::Update()
{
    const float dt = ZelvoEngine::Time::get_deltaTime();
    Timer -= dt;
    BlinkTimer -= dt;
    if (Timer <= 0)
    {
        PlayBoth();
        // The countdown restarts from the full interval, so time overshot by a long frame is
        // dropped, not made up with a second play.
        Timer = Interval;
    }
    if (BlinkTimer <= 0)
    {
        // Drawn anew each time, so the gaps vary between MinBlink and MaxBlink. The countdown goes
        // on even without a Blinker.
        BlinkTimer = ZelvoEngine::Random::Range(MinBlink, MaxBlink);
        if (Blinker)
            Blinker->Play(String::FromUtf8(RandomBlink::kBlinkAnimation));
    }
}

// Gives both clips the same time, which puts the two parts in step with each other.
void TwoPartIdleAnimator::SetTime(float t)
{
    SetStateTime(PartB, kPartBClip, t);
    SetStateTime(PartA, kPartAClip, t);
}

void TwoPartIdleAnimator::PlayBoth()
{
    PlayDefault(PartB);
    PlayDefault(PartA);
}
}  // namespace Game
