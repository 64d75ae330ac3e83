#pragma once
// Small behaviours of the menu objects: a slide back and forth along x (PingPongSlide), an
// animation that goes on from where it stopped when its object comes back (AnimationResume), and a
// label that shows the count sent for its counter id and swaps its button's icon material between
// the counted and the empty look, or the alternative set's looks for an alternative icon (CounterLabel).
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class PingPongSlide : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PingPongSlide, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kReach = 14.0f;

    void Update();
    // x for the time: 0 to 14 and back in 28 s.
    static float SlideX(float time);
};

class AnimationResume : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AnimationResume, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Animation> anim;
    float savedTime = 0;

    void OnEnable();
    void OnDisable();
};

class CounterLabel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CounterLabel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char16_t* kFirstStore = u"store-a";
    static constexpr const char16_t* kSecondStore = u"store-b";
    static constexpr int32_t kWideScreen = 1024;
    static constexpr const char* kWideShader = "Unlit/Transparent";
    // An icon whose material name starts so takes its looks from the alternative material set.
    static constexpr const char* kAltMaterialPrefix = "alt_";

    int32_t counterId = 0;
    managed::Ref<ZelvoEngine::TextMesh> text;

    void OnEnable();
    void OnDisable();
    void OnCounter(CounterValueChanged value);

private:
    void SwapIcon(int32_t count);
};
}  // namespace Game
