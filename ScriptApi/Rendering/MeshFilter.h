#pragma once
// ZelvoEngine.MeshFilter: the component that hands its game object's mesh to the renderer.
// sharedMesh is the mesh itself; mesh gives an instance of it that belongs to this filter.
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace ZelvoEngine
{
class MeshFilter final : public Component
{
    MANAGED_CLASS(MeshFilter, Component)
public:
    managed::Ref<Mesh> get_sharedMesh();
    void set_sharedMesh(managed::Ref<Mesh> value);
    managed::Ref<Mesh> get_mesh();
    void set_mesh(managed::Ref<Mesh> value);
};
}  // namespace ZelvoEngine
