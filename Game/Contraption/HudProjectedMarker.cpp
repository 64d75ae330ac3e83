/*
 * Moves a marker from one camera's view to another's in every frame. Update first has Attach look
 * up both cameras and the marker by name and switch the renderers, then projects two points of the
 * scene to get the marker's place and scale. Nothing is kept from frame to frame, so replaced
 * cameras are picked up by the next Update.
 */
#include "Game/Contraption/HudProjectedMarker.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/DebugUtil.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"

MANAGED_REGISTER(Game::HudProjectedMarker, Game::kGameImage, "", "HudProjectedMarker")
{
    MANAGED_FIELD(sceneCamera).Private().NotSerialized();
    MANAGED_FIELD(interfaceCamera).Private().NotSerialized();
    MANAGED_FIELD(anchor).Private().NotSerialized();
    MANAGED_FIELD(marker).Private().NotSerialized();
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
Ref<ZelvoEngine::Camera> MarkerCameraOf(const char* name)
{
    Ref<GameObject> object = GameObject::Find(managed::String::FromUtf8(name));
    return object ? object->GetComponent<ZelvoEngine::Camera>() : nullptr;
}
}  // namespace

bool HudProjectedMarker::Attach()
{
    Ref<GameObject> interfaceObject = GameObject::Find(managed::String::FromUtf8(kInterfaceCameraName));
    if (!interfaceObject)
    {
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
        // False makes Update stop at once, before it uses cameras that were not looked up in this
        // call.
        return false;
    }
    sceneCamera = MarkerCameraOf(kSceneCameraName);
    interfaceCamera = interfaceObject->GetComponent<ZelvoEngine::Camera>();
    DebugUtil::AssertNotNull(sceneCamera, managed::String::FromUtf8("HudProjectedMarker: no scene camera"));
    DebugUtil::AssertNotNull(interfaceCamera, managed::String::FromUtf8("HudProjectedMarker: no interface camera"));
    anchor = get_transform();
    marker = anchor->Find(managed::String::FromUtf8(kMarkerName));
    Ref<ZelvoEngine::Renderer> own = GetComponentInChildren<ZelvoEngine::Renderer>();
    Ref<ZelvoEngine::Renderer> shown = marker ? marker->GetComponentInChildren<ZelvoEngine::Renderer>() : nullptr;
    if (marker && own && shown)
    {
        // The order matters: if the object has no renderer of its own, both references can name
        // the marker's renderer, and enabling last leaves it visible.
        own->set_enabled(false);
        shown->set_enabled(true);
    }
    return true;
}

Vector3 HudProjectedMarker::Project(Vector3 world)
{
    // The screen point carries its depth in z, so the result lies as far from the interface camera
    // as the object does from the scene camera.
    return interfaceCamera->ScreenToWorldPoint(sceneCamera->WorldToScreenPoint(world));
}

void HudProjectedMarker::Update()
{
    if (!Attach() || !sceneCamera || !interfaceCamera || !marker)
        return;
    const Vector3 at = anchor->get_position();
    const Vector3 placed = Project(at);
    // A second point, one world unit along x, measures how large a unit appears: if the two
    // projections lie 2.5 apart, the scale is 0.25 on all three axes.
    const Vector3 side = Project(at + Vector3(1, 0, 0));
    const float s = 0.1f * (side - placed).get_magnitude();
    marker->set_position(placed);
    marker->set_localScale(Vector3(s, s, s));
}
}  // namespace Game
