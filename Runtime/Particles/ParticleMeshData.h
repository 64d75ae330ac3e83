#pragma once
// What particles read of a mesh: the triangles of its first submesh as a 16-bit list, and its
// vertex channels as plain values, with fixed values in place of missing channels.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"

class Mesh;

// Per vertex: position, normal and tangent (zero when missing), the first texture coordinate (zero
// when missing) and colour (opaque white when missing).
struct ParticleMeshVertices
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    bool hasNormals = false;
    bool hasColors = false;
};

// Submesh 0 as triangles: a triangle list as it is, a strip turned into a list. False (and no
// indices) for any other topology or without submeshes. Triangles naming a vertex the mesh does not
// have are dropped.
bool ReadFirstSubMeshTriangles(const Mesh& mesh, std::vector<uint16_t>& indices);
void ReadParticleMeshVertices(const Mesh& mesh, ParticleMeshVertices& vertices);
// Each 8-bit channel of the particle colour scaled by the mesh colour: (p * (m + 1)) >> 8.
ColorRGBA32 MultiplyParticleColor(ColorRGBA32 particle, ColorRGBA32 mesh);
