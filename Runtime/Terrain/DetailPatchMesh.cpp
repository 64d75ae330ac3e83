// A detail patch turned into one mesh per render mode: per layer and sample
// cell a count of instances placed with a generator seeded per cell, scaled
// and tinted along the layer's noise, capped at 50000 vertices a mesh.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/ScriptingCalls/PerlinNoise.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHideFlags.h"

namespace detailpatchmesh_detail
{
constexpr float kTwoPi = 6.28318530718f;
const uint8_t kDither[64] = {1,  49, 13, 61, 4,  52, 16, 64, 33, 17, 45, 29, 36, 20, 48, 32, 9,  57, 5,  53, 12, 60,
                             8,  56, 41, 25, 37, 21, 44, 28, 40, 24, 3,  51, 15, 63, 2,  50, 14, 62, 35, 19, 47, 31,
                             34, 18, 46, 30, 11, 59, 7,  55, 10, 58, 6,  54, 43, 27, 39, 23, 42, 26, 38, 22};

// An offset between 0 and 1 that varies from cell to cell in a pattern repeating every 8 cells.
// Added before a count is cut to an integer, it spreads the fraction over the cells: 2.5 becomes 3
// where the offset is at least 0.5 and 2 elsewhere. At density 1 the counts stay as they are.
float Dither(int column, int row)
{
    return (float(kDither[(column & 7) * 8 + (row & 7)]) - 0.5f) / 64.0f;
}

ColorRGBA32 Tint(const ColorRGBA32& vertex, const ColorRGBA32& instance)
{
    // Adding 1 lets a full instance channel leave the vertex value alone: 255 gives 256 * 200 >> 8
    // = 200, while 127 gives 100.
    return ColorRGBA32(uint8_t(((instance.r + 1) * vertex.r) >> 8), uint8_t(((instance.g + 1) * vertex.g) >> 8),
                       uint8_t(((instance.b + 1) * vertex.b) >> 8), uint8_t(((instance.a + 1) * vertex.a) >> 8));
}

// What one patch mesh is filled into: arrays sized by the counting pass, filled up to v and ix.
struct PatchMeshArrays
{
    PatchMeshArrays(int vertexCount, int indexCount, bool billboard)
    {
        positions.resize(size_t(vertexCount));
        normals.resize(size_t(vertexCount));
        uvs.resize(size_t(vertexCount));
        uvs2.resize(size_t(vertexCount));
        colors.resize(size_t(vertexCount));
        if (billboard)
            tangents.resize(size_t(vertexCount));
        indices.resize(size_t(indexCount));
    }

    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs, uvs2;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector4f> tangents;
    // 16 bits are enough because a patch mesh stays within kMaxPatchVertices, 50000.
    std::vector<uint16_t> indices;
    // Where the next instance goes. The place functions write from v on without moving it;
    // FinishInstance writes last and then moves both.
    int v = 0, ix = 0;
    // Billboards: the largest of them, by which the bounds grow.
    float largestHalfWidth = 0.0f, largestHeight = 0.0f;
};

// One instance of a layer: where it stands in the terrain (u, w across it), and its place t
// between the dry and the healthy look along the layer's noise.
struct DetailInstance
{
    float u, w;
    Vector3f position;
    float t;
};

// A billboard's vertices all stand at the instance's position; the tangents carry the corner
// offsets the shader spreads them by.
void PlaceBillboard(const DetailPrototype& prototype, const Heightmap& heightmap, const DetailInstance& instance,
                    PatchMeshArrays& arrays)
{
    const int n = int(prototype.vertices.size());
    const float t = instance.t;
    // The size runs from smallest at t = 0 to largest at t = 1: widths 1 to 2 at t = 0.5 give 1.5,
    // halved to 0.75.
    const float halfWidth = (prototype.minWidth + (prototype.maxWidth - prototype.minWidth) * t) * 0.5f;
    const float height = prototype.minHeight + (prototype.maxHeight - prototype.minHeight) * t;
    arrays.largestHalfWidth = std::max(arrays.largestHalfWidth, halfWidth);
    arrays.largestHeight = std::max(arrays.largestHeight, height);
    const Vector3f normal = heightmap.GetInterpolatedNormal(instance.u, instance.w);
    // Bottom left, top left, top right, bottom right: the prototype's quad has to list its
    // vertices in this order. The lower corners have height 0, so the quad stands on the
    // instance's position.
    const float corners[4][2] = {{-halfWidth, 0}, {-halfWidth, height}, {halfWidth, height}, {halfWidth, 0}};
    for (int p = 0; p < n; ++p)
    {
        arrays.positions[size_t(arrays.v + p)] = instance.position;
        arrays.normals[size_t(arrays.v + p)] = normal;
        // Vertices past the quad's four corners get no offset.
        arrays.tangents[size_t(arrays.v + p)] =
            p < 4 ? Vector4f(corners[p][0], corners[p][1], 0.0f, 0.0f) : Vector4f(0, 0, 0, 0);
    }
}

// A mesh instance turned about the up axis by angle and scaled along the noise; grass takes the
// terrain's normal, other meshes their own normals turned.
void PlaceMesh(const DetailPrototype& prototype, const Heightmap& heightmap, int mode, const DetailInstance& instance,
               float angle, PatchMeshArrays& arrays)
{
    const int n = int(prototype.vertices.size());
    const float t = instance.t;
    const Quaternionf rotation = AxisAngleToQuaternion(Vector3f(0, 1, 0), angle);
    const float width = prototype.minWidth * (1.0f - t) + prototype.maxWidth * t;
    const float height = prototype.minHeight * (1.0f - t) + prototype.maxHeight * t;
    Matrix4x4f transform;
    transform.SetTRS(instance.position, rotation, Vector3f(width, height, width));
    const Vector3f terrainNormal = heightmap.GetInterpolatedNormal(instance.u, instance.w);
    for (int p = 0; p < n; ++p)
    {
        arrays.positions[size_t(arrays.v + p)] = transform.MultiplyPoint3(prototype.vertices[size_t(p)]);
        // A prototype with fewer normals than vertices gets straight up for the rest.
        const Vector3f own = size_t(p) < prototype.normals.size() ? prototype.normals[size_t(p)] : Vector3f(0, 1, 0);
        arrays.normals[size_t(arrays.v + p)] =
            mode == kDetailMeshGrass ? terrainNormal : RotateVectorByQuat(rotation, own);
    }
}

// The texture coordinates, the tinted colours and the triangles of the instance placed at v, ix.
void FinishInstance(const DetailPrototype& prototype, const DetailInstance& instance, ColorRGBA32 instanceColor,
                    PatchMeshArrays& arrays)
{
    const int n = int(prototype.vertices.size());
    const int k = int(prototype.triangles.size());
    for (int p = 0; p < n; ++p)
    {
        arrays.uvs[size_t(arrays.v + p)] = prototype.uvs[size_t(p)];
        arrays.uvs2[size_t(arrays.v + p)] = Vector2f(instance.u, instance.w);
        arrays.colors[size_t(arrays.v + p)] = Tint(prototype.colors[size_t(p)], instanceColor);
    }
    // Prototype indices count from the instance's own first vertex, so v is added: index 2 of an
    // instance placed at v = 8 becomes 10. This has to happen before v moves on.
    for (int q = 0; q < k; ++q)
        arrays.indices[size_t(arrays.ix + q)] = uint16_t(prototype.triangles[size_t(q)] + arrays.v);
    arrays.v += n;
    arrays.ix += k;
}

// The arrays into the mesh; billboards' bounds grow by their largest size, which the shader spreads.
void WritePatchMesh(const PatchMeshArrays& arrays, int mode, Mesh& mesh)
{
    // Only the filled part is written, since placement may end below the counted totals that sized
    // the arrays.
    const int v = arrays.v;
    uint32_t channels = kPositionChannelMask | kNormalChannelMask | kColorChannelMask | kTexCoord0ChannelMask |
                        kTexCoord1ChannelMask;
    if (mode == kDetailBillboard)
        channels |= kTangentChannelMask;
    mesh.Clear(true);
    mesh.FormatVertices(uint32_t(v), channels);
    VertexData& data = mesh.GetVertexDataForEditing();
    // Elements go one by one at the mesh's own stride, because its channels may be interleaved. A
    // channel without storage is passed over.
    auto copy = [&](int channel, const void* source, size_t elementSize)
    {
        const StrideIterator target = data.MakeChannelIterator(channel);
        if (target.pointer == nullptr)
            return;
        for (int i = 0; i < v; ++i)
            std::memcpy(target.pointer + size_t(i) * size_t(target.stride),
                        static_cast<const uint8_t*>(source) + size_t(i) * elementSize, elementSize);
    };
    copy(kVertexChannelVertex, arrays.positions.data(), sizeof(Vector3f));
    copy(kVertexChannelNormal, arrays.normals.data(), sizeof(Vector3f));
    copy(kVertexChannelColor, arrays.colors.data(), sizeof(ColorRGBA32));
    copy(kVertexChannelTexCoord0, arrays.uvs.data(), sizeof(Vector2f));
    copy(kVertexChannelTexCoord1, arrays.uvs2.data(), sizeof(Vector2f));
    if (mode == kDetailBillboard)
        copy(kVertexChannelTangent, arrays.tangents.data(), sizeof(Vector4f));
    mesh.SetTriangles(arrays.indices.data(), uint32_t(arrays.ix), 0, 0, kSetTriangles16BitIndices);
    mesh.SetChannelsDirty(channels, true);
    // Works from the positions, so it must follow the copies. For billboards it yields a box
    // around the standing points only, which the next step enlarges.
    mesh.RecalculateBounds();
    if (mode == kDetailBillboard)
    {
        AABB bounds = mesh.GetBounds();
        // Sideways the box grows by the larger of half width and height. With a half width of 0.5
        // and a height of 2, the x and z extents grow by 2, while the y extent and centre grow by
        // 1 each, which keeps the bottom and raises the top by 2. MarkVisibility tests this box,
        // so without the growth grass would vanish while still partly in view.
        const float grow = std::max(arrays.largestHalfWidth, arrays.largestHeight);
        bounds.extents.x += grow;
        bounds.extents.z += grow;
        bounds.extents.y += arrays.largestHeight / 2.0f;
        bounds.center.y += arrays.largestHeight / 2.0f;
        mesh.SetBounds(bounds);
    }
}
}  // namespace detailpatchmesh_detail

using namespace detailpatchmesh_detail;

// Dithers the counts as FillPatchMesh does, which uses these totals as array sizes and limits.
// Layers share one vertex budget, and earlier layers take from it first.
void DetailDatabase::ComputePatchMeshSize(const DetailPatch& patch, int mode, float density, int& vertexCount,
                                          int& indexCount) const
{
    vertexCount = 0;
    indexCount = 0;
    const int samples = m_PatchSamples;
    for (size_t layer = 0; layer < patch.layerIndices.size(); ++layer)
    {
        const DetailPrototype& prototype = m_DetailPrototypes[patch.layerIndices[layer]];
        const int n = int(prototype.vertices.size());
        if (prototype.renderMode != mode || n == 0)
            continue;
        int sum = 0;
        for (int r = 0; r < samples; ++r)
            for (int c = 0; c < samples; ++c)
            {
                // Counts are stored layer by layer, then row by row: with 8 samples, layer 1, row
                // 2, column 3 is entry 64 + 16 + 3 = 83.
                const int e = patch.numberOfObjects[layer * size_t(samples * samples) + size_t(r * samples + c)];
                if (e > 0)
                    sum += int(float(e) * density + Dither(c, r));
            }
        // The integer division leaves whole instances only. After 49990 vertices, a prototype of 4
        // has room for 2 more, ending at 49998.
        const int budget = (kMaxPatchVertices - vertexCount) / n;
        const int instances = std::min(sum, budget);
        vertexCount += instances * n;
        indexCount += instances * int(prototype.triangles.size());
    }
}

// Counts first and creates the mesh object only when there is something to draw. The returned mesh
// belongs to the caller; DetailObjectRenderer destroys it with the patch record.
Mesh* DetailDatabase::BuildPatchMesh(int x, int z, int mode, const Vector3f& terrainSize, float density)
{
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    if (index >= m_Patches.size())
        return nullptr;
    int vertexCount = 0, indexCount = 0;
    ComputePatchMeshSize(m_Patches[index], mode, density, vertexCount, indexCount);
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;
    Mesh* mesh = CreateMeshObject();
    mesh->SetHideFlags(kTerrainHideAndDontSave);
    FillPatchMesh(*mesh, x, z, mode, vertexCount, indexCount, terrainSize, density);
    return mesh;
}

// The two counts must be what ComputePatchMeshSize gave for the same patch, mode and density, and
// the prototypes must not change in between, since the counts size the arrays and bound the
// placement.
void DetailDatabase::FillPatchMesh(Mesh& mesh, int x, int z, int mode, int vertexCount, int indexCount,
                                   const Vector3f& size, float density)
{
    const DetailPatch& patch = m_Patches[size_t(x) + size_t(z) * size_t(m_PatchCount)];
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const int P = m_PatchCount;
    const int S = m_PatchSamples;
    // A cell's width as a fraction of the terrain: 8 samples in each of 16 patches give 1/128.
    const float cellScale = 1.0f / float(S * P);
    PatchMeshArrays arrays(vertexCount, indexCount, mode == kDetailBillboard);
    for (size_t layer = 0; layer < patch.layerIndices.size(); ++layer)
    {
        const DetailPrototype& prototype = m_DetailPrototypes[patch.layerIndices[layer]];
        const int n = int(prototype.vertices.size());
        const int k = int(prototype.triangles.size());
        if (prototype.renderMode != mode || n == 0)
            continue;
        for (int r = 0; r < S; ++r)
            for (int c = 0; c < S; ++c)
            {
                const int e = patch.numberOfObjects[layer * size_t(S * S) + size_t(r * S + c)];
                if (e <= 0)
                    continue;
                // Reseeding per cell makes the random numbers depend only on patch, layer slot and
                // cell, so a rebuilt patch looks the same and a change in one cell does not shift
                // the numbers of the others. Within a cell, a higher count adds instances after
                // the existing ones.
                m_Random.Seed(uint32_t((x * P + z) * 1013) + uint32_t(layer * size_t(S * S) + size_t(r * S + c)));
                const int cap = (kMaxPatchVertices - arrays.v) / n;
                // A count of 5 at density 0.5 gives 2 with an offset of 0.3 and 3 with 0.6.
                const int count = int(float(std::min(e, cap)) * density + Dither(c, r));
                for (int instance = 0; instance < count; ++instance)
                {
                    // The counting pass capped per layer: placement stops at its totals.
                    if (arrays.v + n > vertexCount || arrays.ix + k > indexCount)
                        break;
                    DetailInstance placed;
                    // Patch start plus cell start plus a random part of a cell: patch 2 of 16 and
                    // column 3 of 8 start at 0.125 + 0.0234. The numbers are drawn in a fixed
                    // order, u, w and then a mesh's angle; changing it would move existing
                    // objects.
                    placed.u = float(x) / float(P) + float(c) * cellScale + m_Random.NextFloat() * cellScale;
                    placed.w = float(z) / float(P) + float(r) * cellScale + m_Random.NextFloat() * cellScale;
                    placed.position = Vector3f(placed.u * size.x, heightmap.GetInterpolatedHeight(placed.u, placed.w),
                                               placed.w * size.z);
                    // Sampled by distance across the whole terrain rather than within the patch,
                    // so size and colour run on across patch borders.
                    const float noise = PerlinNoise(prototype.noiseSpread * placed.u * size.x,
                                                    prototype.noiseSpread * placed.w * size.z);
                    // Noise of -0.69 becomes 0, the dry end, and 0.793 becomes 1, the healthy end.
                    placed.t = (noise + 0.69f) / 1.483f;
                    const ColorRGBA tint = prototype.healthyColor * placed.t + prototype.dryColor * (1.0f - placed.t);
                    if (mode == kDetailBillboard)
                        PlaceBillboard(prototype, heightmap, placed, arrays);
                    else
                        PlaceMesh(prototype, heightmap, mode, placed, m_Random.NextFloat() * kTwoPi, arrays);
                    FinishInstance(prototype, placed, ColorRGBA32::FromColorRGBA(tint), arrays);
                }
            }
    }
    WritePatchMesh(arrays, mode, mesh);
}
