#pragma once
// TwoPartIdleAnimator: replays the default clips of two child parts every interval and blinks the
// first part's sprite animator at random.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SpriteAnimator;

class TwoPartIdleAnimator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TwoPartIdleAnimator, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPartAName = "Head";
    static constexpr const char* kPartBName = "Body";
    static constexpr const char* kPartAClip = "HeadIdle";
    static constexpr const char* kPartBClip = "BodyIdle";

    float Interval = 4;
    float MinBlink = 2;
    float MaxBlink = 5;
    float Timer = 0;
    float BlinkTimer = 0;
    managed::Ref<ZelvoEngine::GameObject> PartA;
    managed::Ref<SpriteAnimator> Blinker;
    managed::Ref<ZelvoEngine::GameObject> PartB;

    void Start();
    void Update();
    void SetTime(float t);
    void PlayBoth();
};
}  // namespace Game
