#pragma once
// RandomBlink: selects the blink animation of its sprite animator at random intervals.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class RandomBlink : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RandomBlink, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kBlinkAnimation = "Blink";

    float MinInterval = 2;
    float MaxInterval = 5;
    float Timer = 0;

    void Start();
    void Update();
};
}  // namespace Game
