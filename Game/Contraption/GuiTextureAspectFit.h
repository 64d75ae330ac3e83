#pragma once
// GuiTextureAspectFit: stretches a screen texture's height so that the texture keeps its aspect
// ratio on any screen.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class GuiTextureAspectFit : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(GuiTextureAspectFit, ZelvoEngine::MonoBehaviour)
public:
    ZelvoEngine::Vector3 baseScale;

    void Start();
    // The second message: fits again (after a change of screen).
    void Refit() { Fit(); }
    void Fit();
    // The y scale for a texture tw x th on a screen sw x sh; the base scale when a size is zero.
    static float FittedY(float baseY, float sw, float sh, float tw, float th);
};
}  // namespace Game
