/*
 * Answers the two bounds queries by trying sources in a fixed order and stopping at the first that
 * exists. The world query takes a visible renderer's box as it stands and carries a mesh or sprite
 * box through the game object's transform, while the local query has to bring the renderer's box
 * back into that transform's space. Failing paths end in NotFound, so the output box is written
 * whatever the result.
 */
#include "Runtime/MeshRenderer/GameObjectBounds.h"

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
// Only a renderer that was found visible counts, whatever its enabled switch says: an invisible
// one (a particle renderer with no particles) has no box worth reporting.
Renderer* DrawingRenderer(const GameObject& gameObject)
{
    auto* renderer = static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(kRendererClassID));
    if (renderer == nullptr || !gameObject.IsActiveInHierarchy() || !renderer->IsVisible())
        return nullptr;
    return renderer;
}

Mesh* FilterMesh(const GameObject& gameObject)
{
    auto* filter = static_cast<MeshFilter*>(gameObject.QueryComponentDerivedFrom(kMeshFilterClassID));
    return filter != nullptr ? filter->GetSharedMeshPPtr().Get() : nullptr;
}

Sprite* RendererSprite(const GameObject& gameObject)
{
    auto* sprite = static_cast<SpriteRenderer*>(gameObject.QueryComponentExactClass(kSpriteRendererClassID));
    return sprite != nullptr ? sprite->GetSprite() : nullptr;
}

bool NotFound(AABB& bounds)
{
    // Written even on failure, because the by-value overload ignores the result and returns
    // whatever box is left here.
    bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return false;
}
}  // namespace

bool GetGameObjectWorldBounds(GameObject& gameObject, AABB& bounds)
{
    if (Renderer* renderer = DrawingRenderer(gameObject))
    {
        renderer->GetWorldAABB(bounds);
        return true;
    }
    AABB local;
    if (Mesh* mesh = FilterMesh(gameObject))
        local = mesh->GetBounds();
    else if (Sprite* sprite = RendererSprite(gameObject))
        local = sprite->GetBounds();
    else
        return NotFound(bounds);
    auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
    if (transform == nullptr)
        return NotFound(bounds);
    TransformAABB(local, transform->GetLocalToWorldMatrix(), bounds);
    return true;
}

AABB GetGameObjectWorldBounds(GameObject& gameObject)
{
    AABB bounds;
    GetGameObjectWorldBounds(gameObject, bounds);
    return bounds;
}

bool GetGameObjectLocalBounds(const GameObject& gameObject, AABB& bounds)
{
    if (Renderer* renderer = DrawingRenderer(gameObject))
    {
        auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
        if (transform == nullptr)
            return NotFound(bounds);
        // Refreshed first, since the world matrix and local box read next come from the renderer
        // itself.
        renderer->RefreshTransformInfo();
        // The renderer may draw through another transform (a batch root): carry its box over.
        const Matrix4x4f toLocal = transform->GetWorldToLocalMatrix() * renderer->GetWorldMatrix();
        // Example: with the game object at x = 10, unrotated and unscaled, and an identity
        // renderer matrix, a box centred at x = 12 comes out centred at x = 2.
        TransformAABB(renderer->GetLocalBounds(), toLocal, bounds);
        return true;
    }
    if (Mesh* mesh = FilterMesh(gameObject))
    {
        bounds = mesh->GetBounds();
        return true;
    }
    return NotFound(bounds);
}
