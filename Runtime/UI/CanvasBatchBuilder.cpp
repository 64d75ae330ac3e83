/*
 * Turns a flat array of canvas elements into meshes with one submesh per batch. BuildBatches
 * drives it: old meshes are cleared, elements get a depth from what they overlap, are sorted so
 * that equal materials and textures meet, and are cut into batches, which are then written into as
 * many meshes as the vertex limit demands. Batches point into the sorted array, which points into
 * the caller's elements, so both have to stay unchanged until the last mesh is filled.
 */
#include "Runtime/UI/CanvasBatchBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/UI/CanvasElement.h"
#include "Runtime/UI/ComponentTransform.h"
#include "Runtime/VertexData/VertexFormat.h"

// Defined here because the header only forward-declares CustomPropertyBlock, and destroying or
// moving the unique_ptr members needs the complete type.
BatchedMeshData::BatchedMeshData() = default;
BatchedMeshData::~BatchedMeshData() = default;
BatchedMeshData::BatchedMeshData(BatchedMeshData&&) noexcept = default;
BatchedMeshData& BatchedMeshData::operator=(BatchedMeshData&&) noexcept = default;

namespace canvasbatchbuilder_detail
{
// Elements per bucket in ComputeDepths; element 35 falls into bucket 2, which covers 32 to 47.
constexpr int kBucketSize = 16;

// Elements without vertices or material draw nothing and are dropped. A placeholder has to stay
// even so, because it marks where a nested canvas is drawn.
bool TakesPart(const CanvasElement& e)
{
    return (CanvasBatchBuilder::VertexCountOf(e) != 0 && e.material != 0) || e.isCanvasPlaceholder;
}

Rectf Union(const Rectf& a, const Rectf& b)
{
    float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    float right = std::max(a.x + a.width, b.x + b.width), top = std::max(a.y + a.height, b.y + b.height);
    return Rectf(x, y, right - x, top - y);
}

// Depth comes first to keep overlapping elements in order. Within one depth, elements with
// different materials or textures do not overlap, so grouping them by material and texture cannot
// change the picture. The hierarchy order settles ties.
bool LessEntry(const CanvasBatchBuilder::SortEntry& a, const CanvasBatchBuilder::SortEntry& b)
{
    if (a.depth != b.depth)
        return a.depth < b.depth;
    if (a.material != b.material)
        return a.material < b.material;
    if (a.texture != b.texture)
        return a.texture < b.texture;
    return a.hierarchyOrder < b.hierarchyOrder;
}

// (floor(a × 255 + 0.5) and 255) / 255, with not-a-number and huge values kept in range.
float QuantiseAlpha(float alpha)
{
    // Rounds to the nearest step of 1/255: 0.5 becomes 128 and returns about 0.502, and 1 stays 1.
    double scaled = std::floor(double(alpha) * 255.0 + 0.5);
    if (!(scaled == scaled) || scaled > 1e9 || scaled < -1e9)
        scaled = 0.0;
    return float(int64_t(scaled) & 255) / 255.0f;
}

float ToActiveSpace(float c, bool linear)
{
    return linear ? GammaToLinearSpace(c) : c;
}

// The upper-left 3×3 divided by the length of its first column (by 1 when that is 1e-6 or less).
Matrix4x4f NormalMatrix(const Matrix4x4f& m)
{
    // The first column's length stands for the scale of all axes. A uniform scale of 2 is
    // multiplied by 0.5, which leaves the rotation alone.
    float length = std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) + m.Get(2, 0) * m.Get(2, 0));
    float scale = length > 1e-6f ? 1.0f / length : 1.0f;
    Matrix4x4f n;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            n.Get(row, column) = m.Get(row, column) * scale;
    return n;
}

// Collects a box from points, starting inverted so that the first point sets both corners. The
// flag tells an empty box apart, which ToAABB turns into a zero box at the origin instead of an
// infinite one.
struct BatchBox
{
    Vector3f min = Vector3f(kCanvasInfinity, kCanvasInfinity, kCanvasInfinity);
    Vector3f max = Vector3f(-kCanvasInfinity, -kCanvasInfinity, -kCanvasInfinity);
    bool any = false;

    void Add(const Vector3f& p)
    {
        min = Vector3f(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Vector3f(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        any = true;
    }
    AABB ToAABB() const
    {
        AABB box(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        if (any)
            box.SetMinMax(min, max);
        return box;
    }
};

// Writes one element's vertices, moved by its matrix, and returns the position after the last one,
// so that calls can be chained. The caller has to have room for VertexCountOf(e) vertices.
UIVertex* WriteElement(const CanvasElement& e, UIVertex* out, float tintAlphaScale, bool linear, BatchBox& box)
{
    ColorRGBA tint = e.color;
    // Only the colour channels are converted; alpha is linear already. Doing it before the loop
    // converts the tint once per element.
    if (linear)
        tint = ColorRGBA(GammaToLinearSpace(tint.r), GammaToLinearSpace(tint.g), GammaToLinearSpace(tint.b), tint.a);
    tint.a = tint.a * tintAlphaScale * e.groupAlpha;
    const Matrix4x4f& m = e.matrix;
    Matrix4x4f n = NormalMatrix(m);
    const UIVertex* in = e.vertices.get();
    for (int i = 0, count = CanvasBatchBuilder::VertexCountOf(e); i < count; ++i, ++out)
    {
        const UIVertex& v = in[i];
        out->position = m.MultiplyPoint3(v.position);
        out->normal = n.MultiplyVector3(v.normal);
        Vector3f tangent = n.MultiplyVector3(Vector3f(v.tangent.x, v.tangent.y, v.tangent.z));
        // Only the direction is transformed; w is passed through as it was.
        out->tangent = Vector4f(tangent.x, tangent.y, tangent.z, v.tangent.w);
        out->uv0 = v.uv0;
        out->uv1 = v.uv1;
        ColorRGBA c(ToActiveSpace(v.color.r / 255.0f, linear), ToActiveSpace(v.color.g / 255.0f, linear),
                    ToActiveSpace(v.color.b / 255.0f, linear), v.color.a / 255.0f);
        out->color = ColorRGBA32::FromColorRGBA(c * tint);
        box.Add(out->position);
    }
    return out;
}

// The caller owns the returned sheet; FillBatchedMesh hands it to a unique_ptr.
CustomPropertyBlock* MakeTextureSheet(int32_t textureID)
{
    Object* object = textureID != 0 ? Object::IDToPointer(textureID) : nullptr;
    if (object == nullptr || !object->IsDerivedFrom(kTextureClassID))
        return nullptr;
    const Texture& texture = *static_cast<const Texture*>(object);
    CustomPropertyBlock* sheet = new CustomPropertyBlock();
    // Looked up each time: names are numbered afresh when the engine starts again in the process.
    sheet->AddTexture(Tintforge::GetPropertyID("_MainTex"), texture.GetDimension(), int32_t(texture.GetTextureID()));
    return sheet;
}

void WriteGeometry(const CanvasBatch* batches, Mesh& mesh, int batchCount, int vertexCount, float alpha, bool linear)
{
    mesh.ResizeVertices(uint32_t(vertexCount), kAllChannelsMask, kSingleStreamLayout, kFullPrecisionFormats);
    const VertexData& data = mesh.GetVertexData();
    // The buffer is written below as an array of UIVertex, so its stride has to match that struct
    // exactly.
    if (vertexCount > 0 && (data.GetStream(0).stride != sizeof(UIVertex) || data.GetDataPtr() == nullptr))
    {
        ErrorString("The batched mesh has no single-stream full-precision layout");
        mesh.ResizeVertices(0, kAllChannelsMask, kSingleStreamLayout, kFullPrecisionFormats);
        return;
    }
    UIVertex* vertices = reinterpret_cast<UIVertex*>(data.GetDataPtr());

    std::vector<SubMesh>& subMeshes = mesh.GetSubMeshesForEditing();
    std::vector<uint8_t>& indexBuffer = mesh.GetIndexBufferForEditing();
    subMeshes.assign(size_t(batchCount), SubMesh());
    uint32_t totalIndices = 0;
    for (int j = 0; j < batchCount; ++j)
    {
        // Indices take two bytes, and four vertices make a quad of six indices. Batches of 8 and 4
        // vertices get 12 and 6 indices, starting at bytes 0 and 24.
        subMeshes[size_t(j)].firstByte = totalIndices * 2;
        subMeshes[size_t(j)].indexCount = uint32_t(batches[j].vertexCount / 4) * 6;
        subMeshes[size_t(j)].topology = kPrimitiveTriangles;
        totalIndices += subMeshes[size_t(j)].indexCount;
    }
    indexBuffer.assign(size_t(totalIndices) * 2, 0);
    // Taken after the assign, which may move the buffer.
    uint16_t* indices = reinterpret_cast<uint16_t*>(indexBuffer.data());

    const float alphaScale = QuantiseAlpha(alpha);
    BatchBox meshBox;
    UIVertex* out = vertices;
    for (int j = 0; j < batchCount; ++j)
    {
        const CanvasBatch& batch = batches[j];
        const uint32_t first = uint32_t(out - vertices);
        BatchBox box;
        // A placeholder writes no vertices, but its submesh entry stays so that submesh numbers
        // match batch numbers.
        if (batch.inMesh)
            for (int k = 0; k < batch.elementCount; ++k)
                out = WriteElement(*batch.firstElement[k], out, alphaScale, linear, box);
        subMeshes[size_t(j)].localAABB = box.ToAABB();
        // Adding an empty box would carry its infinities into the bounds of the whole mesh.
        if (box.any)
        {
            meshBox.Add(box.min);
            meshBox.Add(box.max);
        }
        const uint32_t end = first + uint32_t(batch.vertexCount);
        for (uint32_t v = first; v + 3 < end; v += 4)
        {
            // Two triangles sharing the diagonal, so the first quad is 0, 1, 2, 2, 3, 0. Indices
            // count from the start of the mesh, not of the batch, and have to fit 16 bits.
            const uint16_t quad[6] = {uint16_t(v), uint16_t(v + 1), uint16_t(v + 2),
                                      uint16_t(v + 2), uint16_t(v + 3), uint16_t(v)};
            std::memcpy(indices, quad, sizeof(quad));
            indices += 6;
        }
    }
    for (int j = 0; j < batchCount; ++j)
        mesh.UpdateSubMeshVertexRange(j);
    mesh.SetBounds(meshBox.ToAABB());
    mesh.SetChannelsDirty(kAllChannelsMask, true);
}
}

using namespace canvasbatchbuilder_detail;

// Counts a missing buffer or a negative count as zero. Filtering, batch totals and vertex writing
// all use this count, so the space reserved agrees with what is written.
int CanvasBatchBuilder::VertexCountOf(const CanvasElement& element)
{
    return element.vertices != nullptr && element.vertexCount > 0 ? element.vertexCount : 0;
}

// Touching edges count as overlap: a rect from 0 to 10 overlaps one that starts at 10.
bool CanvasBatchBuilder::RectsOverlap(const Rectf& a, const Rectf& b)
{
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Expects the elements in drawing order, later ones on top. Each gets the lowest depth that keeps
// it above the earlier elements it overlaps: the same depth where material and texture match, one
// more where they differ. If B with another material overlaps A, A has 0 and B has 1; a C with A's
// material gets 2 when it overlaps B, but 0 when it overlaps only A.
void CanvasBatchBuilder::ComputeDepths(const CanvasElement* elements, int count, std::vector<SortEntry>& entries)
{
    entries.assign(size_t(std::max(count, 0)), SortEntry());
    std::vector<Rectf> buckets(size_t((std::max(count, 0) + kBucketSize - 1) / kBucketSize));
    for (int i = 0; i < count; ++i)
    {
        const CanvasElement& e = elements[i];
        SortEntry& entry = entries[size_t(i)];
        entry.index = i;
        entry.hierarchyOrder = e.hierarchyOrder;
        entry.material = e.material;
        entry.texture = e.texture;
        Rectf& bucket = buckets[size_t(i / kBucketSize)];
        // The bucket's box covers its elements so far and is used only to skip whole buckets.
        // Being too large costs time but cannot miss an overlap.
        bucket = i % kBucketSize == 0 ? e.rect : Union(bucket, e.rect);
        if (!TakesPart(e))
        {
            // The entry is marked, not removed, because entries and elements are matched by index
            // until SortElements filters them.
            entry.depth = -1;
            continue;
        }
        int depth = 0;
        for (int b = 0; b <= i / kBucketSize; ++b)
        {
            if (!RectsOverlap(buckets[size_t(b)], e.rect))
                continue;
            // Stops before the element itself. For element 20 the buckets yield 0 to 15 and then
            // 16 to 19.
            const int end = std::min(i, (b + 1) * kBucketSize);
            for (int j = b * kBucketSize; j < end; ++j)
            {
                const SortEntry& other = entries[size_t(j)];
                if (other.depth == -1 || !RectsOverlap(elements[j].rect, e.rect))
                    continue;
                const bool same = other.material == e.material && other.texture == e.texture;
                depth = std::max(depth, same ? other.depth : other.depth + 1);
            }
        }
        entry.depth = depth;
    }
}

// The sorted pointers refer to the caller's array. Entries at depth -1 are left out, so the result
// can be shorter than count.
int CanvasBatchBuilder::SortElements(const CanvasElement* elements, int count, std::vector<const CanvasElement*>& sorted)
{
    std::vector<SortEntry> entries;
    ComputeDepths(elements, count, entries);
    std::sort(entries.begin(), entries.end(), LessEntry);
    sorted.clear();
    for (const SortEntry& entry : entries)
        if (entry.depth != -1)
            sorted.push_back(&elements[entry.index]);
    return static_cast<int>(sorted.size());
}

// Cuts the sorted elements into runs of equal material and texture. Depth is not compared, so a
// run can continue into the next depth: keys X X Y Y X give three batches. A placeholder ends the
// run and forms a batch of its own, so that the nested canvas is drawn between its neighbours.
void CanvasBatchBuilder::SplitBatches(const CanvasElement* const* sorted, int count, std::vector<CanvasBatch>& batches)
{
    batches.clear();
    for (int i = 0; i < count;)
    {
        CanvasBatch batch;
        batch.firstElement = sorted + i;
        const CanvasElement& first = *sorted[i];
        if (first.isCanvasPlaceholder)
        {
            batch.elementCount = 1;
            batch.inMesh = false;
            batches.push_back(batch);
            ++i;
            continue;
        }
        int j = i;
        // The first element matches itself, so each pass takes at least one and the outer loop
        // ends.
        while (j < count && !sorted[j]->isCanvasPlaceholder && sorted[j]->material == first.material &&
               sorted[j]->texture == first.texture)
        {
            batch.vertexCount += VertexCountOf(*sorted[j]);
            ++j;
        }
        batch.elementCount = j - i;
        batches.push_back(batch);
        i = j;
    }
}

void CanvasBatchBuilder::FillBatchedMesh(const CanvasBatch* batches, BatchedMeshData& record, int batchCount,
                                         float alpha, bool linearColorSpace)
{
    // Summed in 64 bits so that the limit check itself cannot overflow.
    int64_t total = 0;
    for (int j = 0; j < batchCount; ++j)
        total += batches[j].vertexCount;
    // Called from BuildBatches, this happens only when a single batch exceeds the limit on its
    // own, since batches are not divided.
    if (total > kMaxVertices)
    {
        LogMessage(("Canvas element contains more than " + std::to_string(kMaxVertices) +
                    " vertices. This is not supported").c_str(),
                   0, "", __LINE__, kLogModeError, 0, 0);
        // No geometry and no submeshes: drawing finds none for these batches.
        if (record.mesh != nullptr)
            record.mesh->SetSubMeshCount(0, false);
    }
    else if (record.mesh != nullptr)
        WriteGeometry(batches, *record.mesh, batchCount, int(total), alpha, linearColorSpace);

    // Filled even when the geometry was refused, so the batch count stays right.
    record.materials.assign(size_t(batchCount), 0);
    // Clearing first destroys the old sheets, so batches without a texture end up with null.
    record.textureSheets.clear();
    record.textureSheets.resize(size_t(batchCount));
    record.isPlaceholder.assign(size_t(batchCount), 0);
    record.textures.assign(size_t(batchCount), 0);
    for (int j = 0; j < batchCount; ++j)
    {
        const CanvasBatch& batch = batches[j];
        if (!batch.inMesh)
        {
            record.isPlaceholder[size_t(j)] = 1;
            continue;
        }
        // All elements of a batch share material and texture, so the first speaks for them all.
        const CanvasElement& first = *batch.firstElement[0];
        record.materials[size_t(j)] = first.material;
        record.textureSheets[size_t(j)].reset(MakeTextureSheet(first.texture));
        if (record.textureSheets[size_t(j)] != nullptr)
            record.textures[size_t(j)] = first.texture;
    }
}

// Clearing leaves records without a mesh in the map, so a reused index gets a new mesh here. Map
// references stay valid when other indices are added, which lets BuildBatches hold on to a record.
BatchedMeshData& CanvasBatchBuilder::GetOrCreateBatchedMesh(BatchedMeshMap& meshes, unsigned index)
{
    BatchedMeshData& record = meshes[index];
    if (record.mesh == nullptr)
    {
        record.mesh = CreateMeshObject();
        record.mesh->SetHideFlags(kCanvasHideAndDontSave);
        record.mesh->SetName("BatchedMesh");
    }
    return record;
}

// The map entries stay, but with no mesh and a batch count of zero. Swapping with an empty vector
// gives the memory back, which clear would not do.
void CanvasBatchBuilder::ClearBatchedMeshes(BatchedMeshMap& meshes)
{
    for (auto& [index, record] : meshes)
    {
        if (record.mesh != nullptr)
            DestroySingleObject(record.mesh);
        record.mesh = nullptr;
        std::vector<int32_t>().swap(record.materials);
        std::vector<std::unique_ptr<CustomPropertyBlock>>().swap(record.textureSheets);
        std::vector<uint8_t>().swap(record.isPlaceholder);
        std::vector<int32_t>().swap(record.textures);
    }
}

AABB CanvasBatchBuilder::GetBatchedMeshBounds(const BatchedMeshData& record)
{
    return record.mesh != nullptr ? record.mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void CanvasBatchBuilder::BuildBatches(const CanvasElement* elements, int count, BatchedMeshMap& meshes, float alpha)
{
    BuildBatches(elements, count, meshes, alpha, IsLinearColorSpace());
}

void CanvasBatchBuilder::BuildBatches(const CanvasElement* elements, int count, BatchedMeshMap& meshes, float alpha,
                                      bool linearColorSpace)
{
    ClearBatchedMeshes(meshes);
    std::vector<const CanvasElement*> sorted;
    const int kept = SortElements(elements, count, sorted);
    std::vector<CanvasBatch> batches;
    SplitBatches(sorted.data(), kept, batches);

    unsigned index = 0;
    BatchedMeshData* record = &GetOrCreateBatchedMesh(meshes, index);
    int64_t sum = 0;
    size_t first = 0;
    for (size_t i = 0; i < batches.size(); ++i)
    {
        // Batches are packed in order and a new mesh starts when the next one would not fit. With
        // a limit of 100, batches of 60, 30 and 20 put the first two in mesh 0 and the third in
        // mesh 1.
        if (sum + batches[i].vertexCount > kMaxVertices)
        {
            FillBatchedMesh(batches.data() + first, *record, int(i - first), alpha, linearColorSpace);
            record = &GetOrCreateBatchedMesh(meshes, ++index);
            sum = batches[i].vertexCount;
            first = i;
        }
        else
        {
            sum += batches[i].vertexCount;
        }
    }
    // The loop fills a mesh only when the next one starts, so the last group is written here. With
    // no batches, mesh 0 exists but receives nothing.
    if (!batches.empty())
        FillBatchedMesh(batches.data() + first, *record, int(batches.size() - first), alpha, linearColorSpace);
}
