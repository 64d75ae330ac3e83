/*
 * Scales the object's width by the screen's aspect ratio relative to 4:3. Awake records the
 * authored scale and Start applies the factor once, so later changes of screen size are not
 * followed.
 */
#include "Game/Menus/AspectWidthScaler.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::AspectWidthScaler, Game::kGameImage, "", "AspectWidthScaler")
{
    MANAGED_FIELD(baseScale);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
}

namespace Game
{
using ZelvoEngine::Vector3;

// With base x 1, 1024x768 gives 1 and 1920x1080 gives 1.778 / 1.333 = 1.333; a screen narrower
// than 4:3 shrinks x. The height must not be zero.
Vector3 AspectWidthScaler::ScaleFor(Vector3 base, int32_t screenWidth, int32_t screenHeight)
{
    return Vector3(base.x * static_cast<float>(screenWidth) / static_cast<float>(screenHeight) / kBaseAspect, base.y, base.z);
}

void AspectWidthScaler::Awake() { baseScale = get_transform()->get_localScale(); }

void AspectWidthScaler::Start()
{
    get_transform()->set_localScale(ScaleFor(baseScale, ZelvoEngine::Screen::get_width(), ZelvoEngine::Screen::get_height()));
}
}  // namespace Game
