#pragma once
// IndicatorTarget: a scene object that off-screen indicators follow. Its kind names the art of its
// indicator; the ring of the indicator shows a fraction grown from its ring value.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class IndicatorTarget : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(IndicatorTarget, ZelvoEngine::MonoBehaviour)
public:
    enum Kind : int32_t
    {
        Goal = 0,
        Item = 1,
        Part = 2,
    };

    int32_t kind = Goal;
    bool artSwitch = false;
    float ringValue = 0;
    bool finished = false;

    int32_t get_Kind() const { return kind; }
    // The kind's name; "Goal" for a number outside the kinds.
    managed::Ref<managed::String> get_KindName() const;
    bool get_ArtSwitch() const { return artSwitch; }
    // (ring value / 2.5) ^ 0.75.
    float get_RingFraction() const;
    bool get_IsFinished() const { return finished; }
};
}  // namespace Game
