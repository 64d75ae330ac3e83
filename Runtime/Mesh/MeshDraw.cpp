#include "Runtime/Mesh/MeshDraw.h"

#include <algorithm>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mesh/Mesh.h"

int GetClampedSubMesh(const Mesh& mesh, int submesh)
{
    return std::clamp(submesh, 0, std::max(mesh.GetSubMeshCount() - 1, 0));
}

void DrawVBOSubmesh(VBO& vbo, const Mesh& mesh, const VertexChannelBinding& channels, int submesh)
{
    if (mesh.GetSubMeshCount() == 0)
        return;
    const SubMesh& subMesh = mesh.GetSubMesh(GetClampedSubMesh(mesh, submesh));
    vbo.DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex,
                subMesh.vertexCount);
}

void DrawMeshSubmesh(const VertexChannelBinding& channels, Mesh& mesh, int submesh)
{
    if (VBO* vbo = mesh.GetSharedVBO(channels.GetSourceMask()))
        DrawVBOSubmesh(*vbo, mesh, channels, submesh);
}
