/*
 * Draws submeshes of a mesh through its shared vertex buffer. The matrix and position variants all
 * lead to DrawMeshWithMatrix, which sets up the device's matrices around the draw. From there each
 * submesh goes through DrawMeshSubmesh, which finds the buffer, to DrawVBOSubmesh, which issues
 * the draw call.
 */
#include "Runtime/Mesh/MeshDraw.h"

#include <algorithm>

#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mesh/Mesh.h"

int GetClampedSubMesh(const Mesh& mesh, int submesh)
{
    // With 3 submeshes, 7 gives 2 and -4 gives 0. The inner max keeps the upper bound from falling
    // to -1 on a mesh without submeshes, as std::clamp needs ordered bounds.
    return std::clamp(submesh, 0, std::max(mesh.GetSubMeshCount() - 1, 0));
}

void DrawVBOSubmesh(VBO& vbo, const Mesh& mesh, const VertexChannelBinding& channels, int submesh)
{
    // The clamped index would be 0 here, which names no submesh in an empty mesh.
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

void DrawMeshWithMatrix(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int submesh,
                        int transformType)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Saved before the camera's view replaces the current one, so the restore at the end brings
    // back the caller's state.
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();
    CurrentCameraState camera;
    CurrentCameraSource* cameras = GetCurrentCameraSource();
    if (cameras != nullptr && cameras->GetCurrentCamera(camera))
        device->SetViewMatrix(camera.worldToCamera);
    device->SetWorldMatrixAndType(matrix, transformType);
    // Must be handled before the index reaches the clamp, which would turn -1 into submesh 0.
    if (submesh == -1)
    {
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubmesh(channels, mesh, i);
    }
    else
    {
        DrawMeshSubmesh(channels, mesh, submesh);
    }
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

void DrawMeshNow(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int submesh)
{
    DrawMeshWithMatrix(channels, mesh, matrix, submesh, 1);
}

void DrawMeshAt(const VertexChannelBinding& channels, Mesh& mesh, const Vector3f& position,
                const Quaternionf& rotation, int submesh)
{
    Matrix4x4f matrix;
    QuaternionToMatrix4x4(rotation, matrix);
    matrix.SetPosition(position);
    DrawMeshWithMatrix(channels, mesh, matrix, submesh, 0);
}
