#pragma once
// ZelvoEngine.MeshCollider: the collision mesh of a mesh.
// Every member is an internal call into the engine collider.
#include <cstdint>

#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace ZelvoEngine
{
class MeshCollider : public Collider
{
    MANAGED_CLASS(MeshCollider, Collider)
public:
    managed::Ref<Mesh> get_sharedMesh();
    void set_sharedMesh(managed::Ref<Mesh> value);
};
}  // namespace ZelvoEngine
