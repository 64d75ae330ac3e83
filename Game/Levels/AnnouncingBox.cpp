/*
 * Gives a part box its visible look on Awake and handles its collection. Collect runs once per
 * box: it plays the presentation, marks the box collected, then sends LevelObjectTriggered and,
 * through OnCollected, BoxAnnouncement.
 */
#include "Game/Levels/AnnouncingBox.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::AnnouncingBox, Game::kGameImage, "", "AnnouncingBox")
{
    MANAGED_FIELD(lookPrefab);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Collect).Virtual();
    MANAGED_METHOD(OnCollected).Virtual();
    MANAGED_METHOD(GetBoxKey).Virtual();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;

void AnnouncingBox::Awake()
{
    Ref<Transform> transform = get_transform();
    // An existing child counts as the look, so no second one is added.
    if (!lookPrefab || transform->get_childCount() > 0)
        return;
    Ref<Transform> prefab = lookPrefab->get_transform();
    // The prefab's offset is added unrotated: a box at (10, 2, 0) with offset (0, 1, 0) puts the
    // look at (10, 3, 0), however the box is turned.
    Ref<ZelvoEngine::GameObject> look = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(
        lookPrefab.Get(), transform->get_position() + prefab->get_localPosition(),
        prefab->get_localRotation() * transform->get_rotation()));
    if (look)
        look->get_transform()->set_parent(transform);
}

void AnnouncingBox::Collect()
{
    if (isCollected)
        return;
    PlayCollectPresentation(true);
    // Set before the events go out, so a handler that calls Collect again returns at the guard.
    isCollected = true;
    SetCollected(true);
    TypedEventHub<LevelObjectTriggered>::Send(LevelObjectTriggered());
    OnCollected();
}

void AnnouncingBox::OnCollected() { TypedEventHub<BoxAnnouncement>::Send(BoxAnnouncement(Ref<PartBox>(this))); }

Ref<managed::String> AnnouncingBox::GetBoxKey() { return managed::String::Empty(); }
}  // namespace Game
