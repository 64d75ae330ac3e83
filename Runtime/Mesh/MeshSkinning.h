#pragma once
// CPU deformation of skinned meshes: blend shapes, then linear-blend skinning
// with 1, 2 or 4 bones per vertex, through packed kernels for streams of
// position, normal and tangent with nothing between, or strided ones for any
// other layout; and the normal recalculation from triangles.

#include <cstdint>

struct SkinMeshInfo;
struct Vector3f;

// The job entry of the device's skinning pass; info is a SkinMeshInfo*.
void* SkinMeshJob(void* info);
void DeformSkinnedMesh(SkinMeshInfo& info);
// Declines (false) only for tangents without normals.
bool SkinVerticesOptimized(SkinMeshInfo& info);
void SkinVerticesGeneric(SkinMeshInfo& info);
// Area-weighted sums of face normals, normalised; unused vertices stay zero.
// Triangles with an index at or past the vertex count are skipped.
void RecalculateNormalsFromTriangles(const Vector3f* positions, const uint32_t* triangles, int vertexCount,
                                     int triangleCount, Vector3f* normals);
// Makes the device's skinning pass run SkinMeshJob.
void InstallSkinMeshJob();
