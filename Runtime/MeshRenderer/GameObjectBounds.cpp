#include "Runtime/MeshRenderer/GameObjectBounds.h"

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

bool GetGameObjectWorldBounds(GameObject& gameObject, AABB& bounds)
{
    // An inactive renderer's world box is not kept up to date.
    auto* renderer = static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(kRendererClassID));
    if (renderer != nullptr && renderer->IsActive())
    {
        renderer->GetWorldAABB(bounds);
        return true;
    }
    auto* filter = static_cast<MeshFilter*>(gameObject.QueryComponentDerivedFrom(kMeshFilterClassID));
    Mesh* mesh = filter != nullptr ? filter->GetSharedMeshPPtr().Get() : nullptr;
    auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
    if (mesh != nullptr && transform != nullptr)
    {
        TransformAABB(mesh->GetBounds(), transform->GetLocalToWorldMatrix(), bounds);
        return true;
    }
    bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return false;
}
