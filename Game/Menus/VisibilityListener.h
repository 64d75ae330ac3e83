#pragma once
// VisibilityListener: shows or hides its object's renderer, collider and the renderers of its
// direct children as one feature slot (FeatureSlot) turns true or false, optionally the other way
// round, and can deactivate the object once it is hidden (it never activates it again).
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class VisibilityListener : public BaseBehaviour
{
    MANAGED_CLASS(VisibilityListener, BaseBehaviour)
public:
    int32_t Slot = 0;
    bool Invert = false;
    bool DeactivateWhenHidden = false;
    managed::Ref<ZelvoEngine::Renderer> CachedRenderer;
    managed::Ref<ZelvoEngine::Collider> CachedCollider;
    managed::Ref<ZelvoEngine::Transform> CachedTransform;

    // A slot outside 0 to 32 is reported as an error and the listener stays unregistered.
    void Start();
    void OnDestroy();
    void Refresh();
    void Apply(bool value);
};
}  // namespace Game
