#pragma once
// The record of one CPU skinning job: what the skinned mesh renderer fills per
// renderer and pass, and what the device's skinning pass copies, points at its
// destination and hands to the skinning job. The job itself (blend shapes,
// then bones) belongs to the mesh code, which installs it with SetSkinMeshJob.

#include <cstdint>

class Matrix4x4f;
class GPUSkinningInfo;

struct SkinMeshInfo
{
    int32_t bonesPerVertex = 0;        // 1, 2 or 4; 0 when not skinned
    const void* influences = nullptr;  // per-vertex bone influences in the form for bonesPerVertex
    int32_t boneCount = 0;
    const void* source = nullptr;      // first vertex of the mesh's vertex stream 0
    void* destination = nullptr;       // a mapped vertex stream, or memory of the caller's
    int32_t sourceStride = 0;
    int32_t destinationStride = 0;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    int32_t vertexCount = 0;
    void* ownedBuffer = nullptr;       // holds the bone matrices, then the blend-shape weights
    Matrix4x4f* boneMatrices = nullptr;
    float* blendShapeWeights = nullptr;
    int32_t blendShapeWeightCount = 0;
    const void* blendShapeData = nullptr;
    bool skinOnGPU = false;
    GPUSkinningInfo* gpuSkinningInfo = nullptr;

    // Zeroes every field (the owned buffer is not freed).
    void Clear() { *this = SkinMeshInfo(); }
    // One 64-byte aligned block for boneCount matrices and blendShapeWeightCount
    // weights; nothing when both are 0.
    void Allocate();
    // Frees the owned block (when any) and clears its pointers.
    void Release();
    // Whether a job can run on it: source, bone data and a destination (its own, or the buffer
    // the caller has, which hasBuffer says).
    bool IsComplete(bool hasBuffer) const;
};

// The job that deforms one record; the user data is a SkinMeshInfo*.
typedef void* (*SkinMeshJobFunction)(void* info);
// Installed by the mesh code; null (the default) makes SkinMesh refuse every mesh.
void SetSkinMeshJob(SkinMeshJobFunction job);
SkinMeshJobFunction GetSkinMeshJob();
