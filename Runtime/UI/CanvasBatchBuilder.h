#pragma once
// Rebuilds a canvas's batched meshes from its element array: every element gets a depth from the
// way its rect overlaps earlier ones, the elements are sorted by depth, material, texture and
// hierarchy order, cut into batches of equal material and texture, and written into meshes of at
// most 65,535 vertices, one submesh per batch, in canvas space. A pure function of the elements
// and an alpha; nothing here reads the scene.

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/UI/BatchedMeshData.h"

struct CanvasElement;
struct Rectf;

struct CanvasBatch
{
    int64_t vertexCount = 0; // 0 for a placeholder
    const CanvasElement* const* firstElement = nullptr;
    int elementCount = 0;
    bool inMesh = true; // false for a placeholder
};

namespace CanvasBatchBuilder
{
inline constexpr int kMaxVertices = 65535;

struct SortEntry
{
    int32_t depth = -1;
    int32_t index = 0;
    int32_t hierarchyOrder = 0;
    int32_t material = 0;
    int32_t texture = 0;
};

// The whole rebuild. The colour space is the player's unless given.
void BuildBatches(const CanvasElement* elements, int count, BatchedMeshMap& meshes, float alpha);
void BuildBatches(const CanvasElement* elements, int count, BatchedMeshMap& meshes, float alpha,
                  bool linearColorSpace);
// One entry per element in list order; -1 for elements that take no part.
void ComputeDepths(const CanvasElement* elements, int count, std::vector<SortEntry>& entries);
// The kept elements in drawing order; returns their number.
int SortElements(const CanvasElement* elements, int count, std::vector<const CanvasElement*>& sorted);
void SplitBatches(const CanvasElement* const* sorted, int count, std::vector<CanvasBatch>& batches);
void FillBatchedMesh(const CanvasBatch* batches, BatchedMeshData& record, int batchCount, float alpha,
                     bool linearColorSpace);
BatchedMeshData& GetOrCreateBatchedMesh(BatchedMeshMap& meshes, unsigned index);
// Destroys every record's mesh and frees its arrays; the records stay.
void ClearBatchedMeshes(BatchedMeshMap& meshes);
// The mesh's box; a zero box without a mesh.
AABB GetBatchedMeshBounds(const BatchedMeshData& record);

// The vertices an element really has: none without an array.
int VertexCountOf(const CanvasElement& element);
bool RectsOverlap(const Rectf& a, const Rectf& b);
}
