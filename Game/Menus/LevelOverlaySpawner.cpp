/*
 * Clones the overlay prefab once at start, then names, parents and textures the clone. Each step
 * needs the one before, so a missing registry, prefab, director or texture ends the work at that
 * point and keeps what is already done.
 */
#include "Game/Menus/LevelOverlaySpawner.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/StartPoint.h"
#include "ScriptApi/Core/GUIElements.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::LevelOverlaySpawner, Game::kGameImage, "", "LevelOverlaySpawner")
{
    MANAGED_METHOD(Start);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

void LevelOverlaySpawner::Start()
{
    Ref<StartPoint> start = ZelvoEngine::Object::FindObjectOfType<StartPoint>();
    // A level without a start marker gets its overlay at the origin.
    const Vector3 position = start ? start->get_transform()->get_position() : Vector3();
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    if (!registry || !registry->overlayPrefab)
        return;
    Ref<ZelvoEngine::Transform> overlay = registry->overlayPrefab->get_transform();
    // Cloning a Transform clones its whole object and returns the clone's Transform, hence the
    // cast.
    Ref<ZelvoEngine::Transform> instance = managed::Cast<ZelvoEngine::Transform>(
        ZelvoEngine::Object::Instantiate(overlay.Get(), position, ZelvoEngine::Quaternion::get_identity()));
    instance->get_gameObject()->set_name(managed::String::FromUtf8(kOverlayName));
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a director the overlay stays in the scene, unparented and with the prefab's own
    // texture.
    if (!director)
        return;
    instance->set_parent(director->get_transform());
    if (!director->overlayTexture)
        return;
    if (Ref<ZelvoEngine::GUITexture> gui = instance->get_gameObject()->GetComponent<ZelvoEngine::GUITexture>())
        gui->set_texture(director->overlayTexture);
}
}  // namespace Game
