/*
 * Start records the original scale before it fits, and Fit changes only y so that the texture's
 * proportions suit the current screen shape.
 */
#include "Game/Contraption/GuiTextureAspectFit.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GUIElements.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::GuiTextureAspectFit, Game::kGameImage, "", "GuiTextureAspectFit")
{
    MANAGED_FIELD(baseScale);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Refit);
}

namespace Game
{
void GuiTextureAspectFit::Start()
{
    baseScale = get_transform()->get_localScale();
    Fit();
}

// A GUITexture's scale is a fraction of the screen. For baseY 0.5, a 1920 by 1080 screen and a
// square texture the result is about 0.889, or 960 pixels, equal to half the width. If a size is
// zero or less, baseY comes back unchanged.
float GuiTextureAspectFit::FittedY(float baseY, float sw, float sh, float tw, float th)
{
    if (!(sw > 0 && sh > 0 && tw > 0 && th > 0))
        return baseY;
    return baseY * (sw / sh) / (tw / th);
}

void GuiTextureAspectFit::Fit()
{
    managed::Ref<ZelvoEngine::GUITexture> element = GetComponent<ZelvoEngine::GUITexture>();
    managed::Ref<ZelvoEngine::Texture> texture =
        element ? managed::As<ZelvoEngine::Texture>(element->get_texture()) : nullptr;
    if (!texture)
        return;
    // Working from baseScale, not the current scale, keeps repeated fits from compounding.
    const float y = FittedY(baseScale.y, static_cast<float>(ZelvoEngine::Screen::get_width()),
                            static_cast<float>(ZelvoEngine::Screen::get_height()),
                            static_cast<float>(texture->get_width()), static_cast<float>(texture->get_height()));
    get_transform()->set_localScale(ZelvoEngine::Vector3(baseScale.x, y, baseScale.z));
}
}  // namespace Game
