#pragma once
// PartIndicator: one icon of the part legend: the part kind and variant (button index) it stands
// for, its order in the legend, and how many parts of them the running contraption holds.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PartIndicator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PartIndicator, ZelvoEngine::MonoBehaviour)
public:
    int32_t partKind = 0;
    int32_t variant = 0;
    float order = 0;
    float orderOffset = 0;
    int32_t count = 0;

    // Counts the director's contraption's parts of its kind and variant; 0 without one.
    void Refresh();
};
}  // namespace Game
