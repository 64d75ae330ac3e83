/*
 * Compares the current screen's shape with a given one in floating point: 1280 x 1024 gives 1.25,
 * which is below 4:3 less 0.01 (1.323), so the answer is true.
 */
#include "Game/Utility/ScreenUtil.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::ScreenUtil, Game::kGameImage, "", "ScreenUtil")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(IsAspectBelow);
}

namespace Game
{
bool ScreenUtil::IsAspectBelow(int32_t a, int32_t b)
{
    const float aspect = static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
    return aspect < static_cast<float>(a) / static_cast<float>(b) - 0.01f;
}
}  // namespace Game
