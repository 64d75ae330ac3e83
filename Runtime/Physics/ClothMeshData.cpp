// Cloth's buffers built from its mesh: the welded simulation vertices the kit writes and, when the
// source mesh splits a welded vertex into several with other texture coordinates or colours, the
// render buffers that follow the source mesh's vertices.

#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CollisionMeshData.h"

namespace clothmeshdata_detail
{
// 16-bit indices address this many vertices.
constexpr uint32_t kMaxClothVertices = 65536;

// A float channel of the mesh with at least the given dimension, read per source vertex.
template <class T>
bool ReadFloatChannel(const Mesh& mesh, int channel, int dimension, std::vector<T>& out)
{
    // Cleared before any check, so a missing or unsuitable channel leaves the vector empty; the
    // later steps take empty to mean that the mesh lacks this attribute.
    out.clear();
    const VertexData& data = mesh.GetVertexData();
    if (!data.HasChannel(channel))
        return false;
    const ChannelInfo& info = data.GetChannel(channel);
    const StrideIterator it = data.MakeChannelIterator(channel);
    if (it.pointer == nullptr || info.format != kChannelFormatFloat || info.dimension < dimension)
        return false;
    out.resize(mesh.GetVertexCount());
    // Steps by the channel's stride, since other channels may lie between two values. Just
    // sizeof(T) bytes are copied, so a channel with more components than asked for gives its
    // leading ones.
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], it.pointer + i * size_t(it.stride), sizeof(T));
    return true;
}

bool ReadColors(const Mesh& mesh, std::vector<ColorRGBA32>& out)
{
    out.clear();
    const VertexData& data = mesh.GetVertexData();
    if (!data.HasChannel(kVertexChannelColor))
        return false;
    const StrideIterator it = data.MakeChannelIterator(kVertexChannelColor);
    if (it.pointer == nullptr || data.GetChannel(kVertexChannelColor).format != kChannelFormatColor)
        return false;
    out.resize(mesh.GetVertexCount());
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], it.pointer + i * size_t(it.stride), sizeof(ColorRGBA32));
    return true;
}

bool SameColor(const ColorRGBA32& a, const ColorRGBA32& b)
{
    // Compares the packed value, so a difference in alpha alone also counts as another colour.
    return a.AsUInt32() == b.AsUInt32();
}

bool SameUV(const Vector2f& a, const Vector2f& b)
{
    // Exact comparison without tolerance: the smallest difference makes two vertices distinct, and
    // a NaN coordinate differs even from itself.
    return a.x == b.x && a.y == b.y;
}

// Attributes of render vertex `render` filled from source vertex `source`.
template <class T>
void FillAttribute(std::vector<T>& target, const std::vector<T>& source, const std::vector<uint32_t>& renderToSource,
                   size_t size)
{
    if (source.empty())
    {
        target.clear();
        return;
    }
    // The entries past renderToSource are spare room for vertices added by tearing and keep the
    // default value. The size must be at least that of renderToSource.
    target.assign(size, T());
    for (size_t i = 0; i < renderToSource.size(); ++i)
        target[i] = source[renderToSource[i]];
}

Vector3f RotateNoScale(const Matrix4x4f& noScale, const Vector3f& v)
{
    return noScale.MultiplyVector3(v);
}
}  // namespace clothmeshdata_detail

using namespace clothmeshdata_detail;

namespace Zelvo
{
// The source mesh as the cloth reads it: its collision data welded, and its attributes per source vertex.
struct Cloth::SourceMesh
{
    // One position per welded vertex; the indices below refer to these, not to source vertices.
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    // Per source vertex, its welded vertex.
    std::vector<uint16_t> weld;
    // Per welded vertex, the source vertex that first produced it.
    std::vector<uint32_t> firstSource;
    // Each attribute is either empty or holds one entry per source vertex, so it is read with a
    // source index, never a welded one.
    std::vector<Vector2f> uv, uv2;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector4f> tangents;
    std::vector<Vector3f> normals;
    bool hasNormals = false;

    uint32_t WeldedCount() const { return static_cast<uint32_t>(positions.size()); }
    uint32_t IndexCount() const { return static_cast<uint32_t>(indices.size()); }
    uint32_t SourceCount() const { return static_cast<uint32_t>(weld.size()); }
};

// Nothing in the component changes until ReadSourceMesh has succeeded, so a refused mesh leaves
// the earlier buffers as they were. The order of the later steps matters, because they pass
// results through members.
bool Cloth::SetupMeshData(const Mesh& mesh, bool toWorld, bool forceSharing, int growth)
{
    SourceMesh source;
    if (!ReadSourceMesh(mesh, growth, source))
        return false;
    const bool split = !forceSharing && NeedsSplitBuffers(source);
    // Stored before the setup steps, which read the member to choose between the shared and the
    // split layout.
    m_SplitBuffers = split;
    SetupWeldMaps(source, forceSharing, growth);
    // Must run before m_KitVertexCount is overwritten below, because the previous count takes part
    // in the size.
    const size_t simSize = SetupSimulationBuffers(source, growth);
    std::vector<uint32_t> renderToSource;
    const size_t renderSize = SetupRenderBuffers(mesh, source, growth, simSize, renderToSource);
    SetupNormals(source);
    if (!forceSharing)
    {
        FillAttribute(m_UV, source.uv, renderToSource, renderSize);
        FillAttribute(m_UV2, source.uv2, renderToSource, renderSize);
        FillAttribute(m_Colors, source.colors, renderToSource, renderSize);
        FillAttribute(m_Tangents, source.tangents, renderToSource, renderSize);
    }
    if (toWorld)
        MoveSimulationToWorld(source.WeldedCount());
    // The kit count starts at the welded vertices alone, without the spare room.
    m_KitVertexCount = source.WeldedCount();
    // Comes after the move to world space, so the render copy receives the final positions and
    // normals.
    if (split)
        CopySimulationToRender(source.weld);
    return true;
}

bool Cloth::ReadSourceMesh(const Mesh& mesh, int growth, SourceMesh& source)
{
    if (!ExtractCollisionData(mesh, source.positions, source.indices, source.weld))
        return false;
    const uint32_t N = source.WeldedCount();
    const uint32_t V = source.SourceCount();
    if (source.IndexCount() == 0)
    {
        ErrorStringObject("Cloth mesh has no triangles.", mesh.GetInstanceID());
        return false;
    }
    // Growth room for tearing must stay within 16-bit indices too.
    if (uint64_t(growth) * N > kMaxClothVertices || uint64_t(V) + uint64_t(growth - 1) * N > kMaxClothVertices)
    {
        // Example: growth 2 with 30000 welded and 40000 source vertices. The simulation needs
        // 60000 and fits, but the render side needs 40000 + 30000 = 70000 and the mesh is refused.
        ErrorStringObject("Cloth mesh has too many vertices: 16-bit indices address at most 65536.",
                          mesh.GetInstanceID());
        return false;
    }

    // With weld {0, 1, 0, 2} the loop gives firstSource {0, 1, 3}: source vertex 2 is skipped
    // because welded vertex 0 was already seen.
    source.firstSource.assign(N, 0);
    std::vector<bool> seen(N, false);
    for (uint32_t i = 0; i < V; ++i)
        if (!seen[source.weld[i]])
        {
            seen[source.weld[i]] = true;
            source.firstSource[source.weld[i]] = i;
        }

    // The results of these optional channels are ignored, as an empty vector already records the
    // absence. Only the normals keep a flag, which SetupNormals checks.
    ReadFloatChannel(mesh, kVertexChannelTexCoord0, 2, source.uv);
    ReadFloatChannel(mesh, kVertexChannelTexCoord1, 2, source.uv2);
    ReadColors(mesh, source.colors);
    ReadFloatChannel(mesh, kVertexChannelTangent, 4, source.tangents);
    source.hasNormals = ReadFloatChannel(mesh, kVertexChannelNormal, 3, source.normals);
    return true;
}

bool Cloth::NeedsSplitBuffers(const SourceMesh& source)
{
    // Comparing with the first source vertex is enough: if all duplicates equal it, they equal
    // each other. Differing normals or tangents do not cause a split.
    for (uint32_t i = 0; i < source.SourceCount(); ++i)
    {
        const uint32_t first = source.firstSource[source.weld[i]];
        if (first == i)
            continue;
        if ((!source.uv.empty() && !SameUV(source.uv[i], source.uv[first])) ||
            (!source.uv2.empty() && !SameUV(source.uv2[i], source.uv2[first])) ||
            (!source.colors.empty() && !SameColor(source.colors[i], source.colors[first])))
            return true;
    }
    return false;
}

void Cloth::SetupWeldMaps(const SourceMesh& source, bool forceSharing, int growth)
{
    if (m_SplitBuffers)
    {
        const uint32_t N = source.WeldedCount();
        m_WeldMap = source.weld;
        // Sized for the torn vertices too; entries from N on stay 0 here. The cast below is
        // lossless because ReadSourceMesh limits the source vertices to 65536.
        m_SimToRender.assign(size_t(growth) * N, 0);
        for (uint32_t n = 0; n < N; ++n)
            m_SimToRender[n] = static_cast<uint16_t>(source.firstSource[n]);
        return;
    }
    // A skinned cloth maps the renderer's vertices through it.
    if (forceSharing)
        m_WeldMap = source.weld;
    else
        m_WeldMap.clear();
    m_SimToRender.clear();
}

size_t Cloth::SetupSimulationBuffers(const SourceMesh& source, int growth)
{
    const uint32_t N = source.WeldedCount();
    const uint32_t I = source.IndexCount();
    // With N = 100 and growth 2 this is 200, but 230 if the kit count stood at 230 before.
    const size_t simSize = std::max<size_t>({N, m_KitVertexCount, size_t(growth) * N});
    m_Positions.assign(simSize, Vector3f(0, 0, 0));
    std::copy(source.positions.begin(), source.positions.end(), m_Positions.begin());
    m_Normals.assign(simSize, Vector3f(0, 0, 0));
    m_Indices.assign(size_t(growth) * I, 0);
    std::copy(source.indices.begin(), source.indices.end(), m_Indices.begin());
    // Parent indices get room only when the growth leaves space for torn vertices.
    m_ParentIndices.assign(growth >= 2 ? simSize : 0, 0);
    m_SourceIndexCount = I;
    return simSize;
}

size_t Cloth::SetupRenderBuffers(const Mesh& mesh, const SourceMesh& source, int growth, size_t simSize,
                                 std::vector<uint32_t>& renderToSource)
{
    const uint32_t N = source.WeldedCount();
    const uint32_t I = source.IndexCount();
    const uint32_t V = source.SourceCount();
    if (!m_SplitBuffers)
    {
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        m_RenderIndices.clear();
        m_RenderVertexCount = N;
        m_RenderIndexCount = I;
        // When shared, a render vertex is a welded vertex, so its attributes come from the first
        // source vertex behind it.
        renderToSource = source.firstSource;
        return simSize;
    }
    std::vector<uint32_t> triangles;
    mesh.GetAllTriangles(triangles);
    m_RenderIndices.assign(triangles.size() + size_t(growth) * I - I, 0);
    for (size_t k = 0; k < triangles.size(); ++k)
        m_RenderIndices[k] = static_cast<uint16_t>(triangles[k]);
    m_RenderIndexCount = static_cast<uint32_t>(triangles.size());
    // Tearing adds simulation vertices, so the spare part counts in N: V = 40, N = 24 and growth 3
    // give 88.
    const size_t renderSize = V + size_t(growth - 1) * N;
    m_RenderPositions.assign(renderSize, Vector3f(0, 0, 0));
    m_RenderNormals.assign(renderSize, Vector3f(0, 0, 0));
    m_RenderVertexCount = V;
    renderToSource.resize(V);
    for (uint32_t i = 0; i < V; ++i)
        renderToSource[i] = i;
    return renderSize;
}

void Cloth::SetupNormals(const SourceMesh& source)
{
    if (!source.hasNormals)
    {
        // Only a warning: the cloth is still set up, with the zero normals from
        // SetupSimulationBuffers.
        WarningStringObject("Cloth simulation requires normals!", GetInstanceID());
        return;
    }
    // Where several source vertices share a welded one, the last one's normal stays in the split
    // layout, and the first one's in the shared layout.
    if (m_SplitBuffers)
        for (uint32_t i = 0; i < source.SourceCount(); ++i)
            m_Normals[source.weld[i]] = source.normals[i];
    else
        for (uint32_t n = 0; n < source.WeldedCount(); ++n)
            m_Normals[n] = source.normals[source.firstSource[n]];
}

void Cloth::MoveSimulationToWorld(uint32_t vertexCount)
{
    Transform* transform =
        GetGameObjectPtr() != nullptr ? static_cast<Transform*>(GetGameObjectPtr()->QueryTransform()) : nullptr;
    if (transform == nullptr)
        return;
    // Positions take the full matrix including scale, while normals and tangents use the one
    // without scale, so scaling does not stretch or skew them.
    const Matrix4x4f& localToWorld = transform->GetLocalToWorldMatrix();
    const Matrix4x4f noScale = transform->GetLocalToWorldMatrixNoScale();
    for (uint32_t n = 0; n < vertexCount; ++n)
    {
        m_Positions[n] = localToWorld.MultiplyPoint3(m_Positions[n]);
        m_Normals[n] = RotateNoScale(noScale, m_Normals[n]);
    }
    // Runs over every tangent, spare entries included. A length of 1e-5 or less becomes the zero
    // vector instead of being divided by; w is kept unchanged.
    for (Vector4f& tangent : m_Tangents)
    {
        Vector3f t = RotateNoScale(noScale, Vector3f(tangent.x, tangent.y, tangent.z));
        const float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
        t = length <= 1e-5f ? Vector3f(0, 0, 0) : t * (1.0f / length);
        tangent = Vector4f(t.x, t.y, t.z, tangent.w);
    }
}

// Valid only in the split layout, as the render vectors are empty otherwise. Source vertices 0 and
// 2 welded to vertex 0 both receive m_Positions[0], so the seam between them stays closed.
void Cloth::CopySimulationToRender(const std::vector<uint16_t>& weld)
{
    for (size_t i = 0; i < weld.size(); ++i)
    {
        m_RenderPositions[i] = m_Positions[weld[i]];
        m_RenderNormals[i] = m_Normals[weld[i]];
    }
}
}
