#pragma once
// The batching records' own memory, which the device base frees when a device goes, and the
// limits the base applies to what a batch call may read.

#include <cstdint>

struct IndexBufferData;

void FreeBatchingBuffers();

// Whether indexCount indices from firstIndexByte lie inside the mesh's index array.
bool BatchIndicesInRange(const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount);

// A static batch's index count once a mesh of indexCount indices from firstIndexByte is added to
// one holding batchIndexCount: unchanged when the batch refuses the mesh (full, or the indices lie
// outside the mesh's).
uint64_t StaticBatchIndexCountAfter(uint64_t batchIndexCount, int primitiveType, const IndexBufferData& indices,
                                    uint32_t firstIndexByte, uint32_t indexCount);

// How many indices a dynamic batch opened with maxIndices takes (quads become triangles).
uint64_t DynamicBatchIndexBudget(uint32_t maxIndices, int primitiveType);
