#pragma once
// FadeFromBlack: a cover that fades from opaque black to its target colour in a tenth of a second
// of game time, then removes its object.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"

namespace Game
{
class FadeFromBlack : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FadeFromBlack, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kRate = 10.0f;

    ZelvoEngine::Color targetColor = ZelvoEngine::Color(0, 0, 0, 0);
    float progress = 0;

    void Update();
};
}  // namespace Game
