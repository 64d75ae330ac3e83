/*
 * Copies the geometry that mesh particles need out of a mesh into plain arrays, so that later code
 * can index it by vertex without knowing how the mesh stores its channels. Each array gets one
 * entry per vertex, filled with a default first and overwritten only where the mesh has the
 * channel in the expected format. The triangle reader works separately and yields a filtered
 * 16-bit index list. The colour product is plain integer arithmetic on single vertices.
 */
#include "Runtime/Particles/ParticleMeshData.h"

#include <cstring>

#include "Runtime/Mesh/Mesh.h"

namespace
{
// The first `dimension` float components of a channel into `out`; false when the channel is
// missing or not stored as floats wide enough.
bool ReadFloats(const VertexData& data, int channel, int dimension, float* out, size_t outStride, uint32_t count)
{
    const ChannelInfo& info = data.GetChannel(channel);
    const StrideIterator it = data.MakeChannelIterator(channel);
    // A wider channel passes and only its leading components are copied, while a narrower one is
    // refused whole, so `out` keeps the caller's defaults: a three-component tangent channel read
    // with dimension 4 leaves zeros.
    if (it.pointer == nullptr || info.format != kChannelFormatFloat || info.dimension < dimension)
        return false;
    for (uint32_t v = 0; v < count; ++v)
        std::memcpy(out + size_t(v) * outStride, it.pointer + size_t(v) * size_t(it.stride),
                    sizeof(float) * size_t(dimension));
    return true;
}
}  // namespace

bool ReadFirstSubMeshTriangles(const Mesh& mesh, std::vector<uint16_t>& indices)
{
    indices.clear();
    if (mesh.GetSubMeshCount() < 1)
        return false;
    const int topology = mesh.GetSubMesh(0).topology;
    if (topology != kPrimitiveTriangles && topology != kPrimitiveTriangleStrip)
        return false;
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles, 0);
    const uint32_t vertexCount = mesh.GetVertexCount();
    indices.reserve(triangles.size());
    // Testing i + 2 keeps an empty list from underflowing and ignores an incomplete last triple.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        if (triangles[i] >= vertexCount || triangles[i + 1] >= vertexCount || triangles[i + 2] >= vertexCount)
            continue;
        for (size_t k = 0; k < 3; ++k)
            indices.push_back(static_cast<uint16_t>(triangles[i + k]));
    }
    return true;
}

void ReadParticleMeshVertices(const Mesh& mesh, ParticleMeshVertices& vertices)
{
    const VertexData& data = mesh.GetVertexData();
    const uint32_t count = mesh.GetVertexCount();
    vertices.positions.assign(count, Vector3f(0.0f, 0.0f, 0.0f));
    vertices.normals.assign(count, Vector3f(0.0f, 0.0f, 0.0f));
    vertices.tangents.assign(count, Vector4f());
    vertices.uvs.assign(count, Vector2f(0.0f, 0.0f));
    vertices.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
    // Taking element 0 of the empty arrays below would be undefined.
    if (count == 0)
        return;
    ReadFloats(data, kVertexChannelVertex, 3, &vertices.positions[0].x, 3, count);
    vertices.hasNormals = ReadFloats(data, kVertexChannelNormal, 3, &vertices.normals[0].x, 3, count);
    ReadFloats(data, kVertexChannelTangent, 4, &vertices.tangents[0].x, 4, count);
    ReadFloats(data, kVertexChannelTexCoord0, 2, &vertices.uvs[0].x, 2, count);
    const StrideIterator color = data.MakeChannelIterator(kVertexChannelColor);
    vertices.hasColors = color.pointer != nullptr && data.GetChannel(kVertexChannelColor).format == kChannelFormatColor;
    if (vertices.hasColors)
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(&vertices.colors[v], color.pointer + size_t(v) * size_t(color.stride), sizeof(ColorRGBA32));
}

ColorRGBA32 MultiplyParticleColor(ColorRGBA32 particle, ColorRGBA32 mesh)
{
    // Adding 1 to m makes 255 neutral without a division: 200 * 256 >> 8 is 200, 200 * 128 >> 8 is
    // 100, and m = 0 gives 0.
    auto scale = [](uint8_t p, uint8_t m) { return static_cast<uint8_t>((uint32_t(p) * (uint32_t(m) + 1)) >> 8); };
    return ColorRGBA32(scale(particle.r, mesh.r), scale(particle.g, mesh.g), scale(particle.b, mesh.b),
                       scale(particle.a, mesh.a));
}
