/*
 * Wraps the engine's application queries as static functions, so that callers need not use
 * Application themselves.
 */
#include "Game/Utility/PlatformUtil.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::PlatformUtil, Game::kGameImage, "", "PlatformUtil")
{
    // Abstract and sealed together mark a static class in managed metadata.
    builder.Abstract().Sealed();
    MANAGED_METHOD(PersistentDataPath);
    MANAGED_METHOD(IsNotEditor);
    MANAGED_METHOD(IsSecondaryPlatform);
}

namespace Game
{
managed::Ref<managed::String> PlatformUtil::PersistentDataPath() { return ZelvoEngine::Application::get_persistentDataPath(); }

bool PlatformUtil::IsNotEditor() { return !ZelvoEngine::Application::get_isEditor(); }
}  // namespace Game
