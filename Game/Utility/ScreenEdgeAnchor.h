#pragma once
// ScreenEdgeAnchor: keeps its object a fixed number of reference pixels (of the 1024 x 768 layout)
// from the left (side 0) or right (side 1) edge of the screen whatever the screen's aspect; any
// other side leaves it where it is.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ScreenEdgeAnchor : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ScreenEdgeAnchor, ZelvoEngine::MonoBehaviour)
public:
    // Whether the screen is narrower than a / b (by more than 0.01).
    static bool IsNarrowerThan(float a, float b);
    void Place();

    void Start() { Place(); }
    void Update();
    void RefreshInEditor();

    int32_t side = 0;
    float edgeOffset = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};
}  // namespace Game
