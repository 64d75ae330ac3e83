/*
 * Ties a behaviour on a camera's game object to the flare manager: adding it gives that camera a
 * brightness list, removing it drops the list, and a camera without a list draws no flares.
 */
#include "Runtime/RenderLoop/FlareLayer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/RenderLoop/FlareManager.h"

namespace flarelayer_detail
{
// Null without a game object, or when it has no component of the camera class itself; both callers
// then do nothing.
Camera* FlareLayerCamera(FlareLayer& layer)
{
    GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentExactClass(kCameraClassID))
                                 : nullptr;
}

void RegisterFlareLayerRecord()
{
    // The parent class is registered first, since the next call names it by ID.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kFlareLayerClassID, kBehaviourClassID, "FlareLayer", sizeof(FlareLayer),
                          ProduceObject<FlareLayer>, false);
}
} // namespace flarelayer_detail

using namespace flarelayer_detail;

// A new layer is enabled, as every behaviour starts.
FlareLayer::FlareLayer(MemoryLabel label) : Behaviour(label) {}

void FlareLayer::AddToManager()
{
    if (Camera* camera = FlareLayerCamera(*this))
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = FlareLayerCamera(*this))
        GetFlareManager().RemoveCamera(*camera);
}

void RegisterFlareLayerClass()
{
    RegisterClassCallbacks(kFlareLayerClassID, RegisterFlareLayerRecord, nullptr, nullptr, nullptr);
}
