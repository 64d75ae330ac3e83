#pragma once
// MeshFilter: the component that names the mesh its game object shows and
// collides with ("m_Mesh"). Handing the mesh to a renderer, the instantiated
// mesh and the stored form come with the renderers.

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;

class MeshFilter : public Component
{
public:
    static constexpr int kClassID = kMeshFilterClassID;

    explicit MeshFilter(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }

    PPtr<Mesh> GetSharedMeshPPtr() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }

private:
    PPtr<Mesh> m_Mesh;
};

void RegisterMeshFilterClass();
