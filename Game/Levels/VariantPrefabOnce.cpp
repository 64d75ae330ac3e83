/*
 * Checks every frame whether start-up has finished, then loads one of two prefabs by a path built
 * from the configuration flag and clones it.
 */
#include "Game/Levels/VariantPrefabOnce.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/StartupSpawner.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::VariantPrefabOnce, Game::kGameImage, "", "VariantPrefabOnce")
{
    MANAGED_FIELD(spawned).Private();
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Spawn);
}

namespace Game
{
void VariantPrefabOnce::Update()
{
    if (spawned || !StartupSpawner::IsStarted())
        return;
    // Set before spawning, so an exception thrown by Spawn does not bring another attempt next
    // frame.
    spawned = true;
    Spawn();
}

void VariantPrefabOnce::Spawn()
{
    const char* variant = GameConfig::get_FlagB() ? kVariantB : kVariantA;
    // With the flag set the path is "Variants/PrefabB", otherwise "Variants/PrefabA".
    managed::Ref<ZelvoEngine::Object> prefab = ZelvoEngine::Resources::Load(
        managed::Format(kPathFormat, variant), managed::TypeObjectOf<ZelvoEngine::GameObject>());
    ZelvoEngine::Object::Instantiate(prefab.Get());
}
}  // namespace Game
