#pragma once
// AspectWidthScaler: widens its object with the screen: the x scale is the authored one at 4:3 and
// grows in proportion to wider screens.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class AspectWidthScaler : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AspectWidthScaler, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kBaseAspect = 1.3333334f;

    ZelvoEngine::Vector3 baseScale;

    void Awake();
    void Start();
    // The scale for a screen of that size.
    static ZelvoEngine::Vector3 ScaleFor(ZelvoEngine::Vector3 base, int32_t screenWidth, int32_t screenHeight);
};
}  // namespace Game
