#pragma once
// HorizontalDrifter: moves its object sideways along its x axis at `speed` units a second and
// keeps it within a band of `bound` either side of its parent: leaving the band ahead of its motion,
// it wraps round to the band's rear edge (clouds that drift past and come round again).
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class HorizontalDrifter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HorizontalDrifter, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kFastest = 1.0e6f;
    static constexpr float kWidestBand = 1.0e7f;

    float speed = 10.0f;
    float bound = 100.0f;

    void Start();
    void Update();

    // The position one step on, wrapped into the band of half-width `bound` around `centre`.
    static float Wrap(float x, float centre, float band, float direction);

protected:
    float Direction() const { return speed < 0 ? -1.0f : 1.0f; }
    // Speed and band from level data, finite and within their ranges.
    void CheckSettings();
};
}  // namespace Game
