/*
 * Finds a game object's renderer and transform and maps the renderer's world box back into the
 * object's own space.
 */
#include "Runtime/Camera/RendererLocalBounds.h"

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

bool GetLocalRendererBounds(GameObject& gameObject, AABB& localBounds)
{
    Renderer* renderer = static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(kRendererClassID));
    Transform* transform = static_cast<Transform*>(gameObject.QueryTransform());
    // On this return localBounds is left untouched, so callers must test the result before using
    // it.
    if (renderer == nullptr || transform == nullptr || !gameObject.IsActiveInHierarchy() || !renderer->GetEnabled())
        return false;
    AABB world;
    renderer->GetWorldAABB(world);
    TransformAABBSlow(world, transform->GetWorldToLocalMatrix(), localBounds);
    return true;
}
