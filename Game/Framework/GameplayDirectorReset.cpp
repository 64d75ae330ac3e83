// The gameplay director's reset between runs: fresh clones of the resettable and respawned level
// objects, and the removal of the run's contraption and debris.
#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Levels/PositionRestorer.h"
#include "Game/Levels/RandomVariant.h"
#include "Game/Levels/ResettableObject.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;

namespace
{
// Restores the level's objects by throwing away the used ones and cloning kept templates, which
// themselves stay untouched for the next reset. Resettable objects are cloned from the direct
// children of resetCopyRoot, respawned ones from respawnOriginals, and both record their clones in
// lists the director uses later. A run's own contraption is removed separately, together with
// whatever carries the debris tag.
bool IsChildOf(const Ref<ZelvoEngine::Transform>& node, const Ref<ZelvoEngine::Transform>& root)
{
    return root && node && node->get_parent() && node->get_parent().Get() == root.Get();
}

// Destroy does not act at once, so each object is first switched off to stop it taking part in the
// scene. Clearing the list keeps a second call from touching the same objects.
void DeactivateAndDestroy(const Ref<GameplayDirector::ObjectList>& objects)
{
    for (int32_t i = 0; i < objects->get_Count(); ++i)
        if (Ref<GameObject> object = objects->get_Item(i))
        {
            object->SetActive(false);
            ZelvoEngine::Object::Destroy(object.Get());
        }
    objects->Clear();
}
}  // namespace

void GameplayDirector::ResetResettableObjects()
{
    auto live = ZelvoEngine::Object::FindObjectsOfType<ResettableObject>();
    for (int32_t i = 0; live && i < live->GetLength(); ++i)
    {
        Ref<ResettableObject> object = live->Data()[i];
        // Templates are spared only if they hang directly under the root; a resettable object
        // deeper down would be treated as a live one.
        if (!IsChildOf(object->get_transform(), resetCopyRoot))
            ZelvoEngine::Object::Destroy(object->get_gameObject().Get());
    }
    liveResettables->Clear();
    for (int32_t i = 0; resetCopyRoot && i < resetCopyRoot->get_childCount(); ++i)
    {
        Ref<GameObject> copy = resetCopyRoot->GetChild(i)->get_gameObject();
        Ref<GameObject> clone = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(copy.Get()));
        if (!clone)
            continue;
        clone->SetActive(true);
        // A clone left under the root would pass for a template at the next reset and be cloned
        // again.
        clone->get_transform()->set_parent(nullptr);
        // Instantiate gives the clone a name of its own; the template's name keeps lookups by name
        // working.
        clone->set_name(copy->get_name());
        if (Ref<RandomVariant> group = clone->GetComponentInChildren<RandomVariant>())
            group->ApplySelection();
        // Only clones with the component on their top object can be found by
        // FindResettableByNumber.
        if (Ref<ResettableObject> resettable = clone->GetComponent<ResettableObject>())
            liveResettables->Add(resettable);
    }
    // Comes last so that restorers inside the new clones can be reached too.
    auto restorers = ZelvoEngine::Object::FindObjectsOfType<PositionRestorer>();
    for (int32_t i = 0; restorers && i < restorers->GetLength(); ++i)
        restorers->Data()[i]->ResetPosition();
}

// Repeated calls do not pile up copies: with three originals, a second call removes the three
// earlier copies before making three new ones.
void GameplayDirector::ResetRespawnedObjects()
{
    DeactivateAndDestroy(respawnCopies);
    DeactivateAndDestroy(runSpawnedObjects);
    for (int32_t i = 0; i < respawnOriginals->get_Count(); ++i)
    {
        Ref<GameObject> original = respawnOriginals->get_Item(i);
        if (!original)
            continue;
        Ref<GameObject> clone = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(original.Get()));
        if (!clone)
            continue;
        clone->SetActive(true);
        respawnCopies->Add(clone);
    }
}

void GameplayDirector::DiscardRunContraption()
{
    if (runContraption)
    {
        runContraption->DestroyAllJoints();
        ZelvoEngine::Object::Destroy(runContraption->get_gameObject().Get());
        // Cleared so that a second call skips this block; the debris is searched for either way.
        runContraption = nullptr;
    }
    auto debris = GameObject::FindGameObjectsWithTag(managed::String::FromUtf8(kDebrisTag));
    for (int32_t i = 0; debris && i < debris->GetLength(); ++i)
        ZelvoEngine::Object::Destroy(debris->Data()[i].Get());
}

// With duplicate numbers the first in template order wins; null means no match.
Ref<GameObject> GameplayDirector::FindResettableByNumber(int32_t number)
{
    for (int32_t i = 0; i < liveResettables->get_Count(); ++i)
        if (Ref<ResettableObject> object = liveResettables->get_Item(i); object && object->get_Number() == number)
            return object->get_gameObject();
    return nullptr;
}
}  // namespace Game
