/*
 * Carves one block into bone matrices and blend-shape weights, frees it, and checks a record
 * before a job uses it.
 */
#include "Runtime/GfxDevice/SkinMeshInfo.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Math/Matrix4x4f.h"

void SkinMeshInfo::Allocate()
{
    const size_t matrixBytes = boneCount > 0 ? size_t(boneCount) * sizeof(Matrix4x4f) : 0;
    const size_t weightBytes = blendShapeWeightCount > 0 ? size_t(blendShapeWeightCount) * sizeof(float) : 0;
    if (matrixBytes + weightBytes == 0)
        return;
    // The old pointer is overwritten without a free, so call Release before allocating again.
    ownedBuffer = AllocateWithLabel(matrixBytes + weightBytes, 64, kMemSkinning);
    uint8_t* block = static_cast<uint8_t*>(ownedBuffer);
    boneMatrices = matrixBytes > 0 ? reinterpret_cast<Matrix4x4f*>(block) : nullptr;
    // Weights follow the matrices: 2 bones of 64 bytes put the first weight at byte 128.
    blendShapeWeights = weightBytes > 0 ? reinterpret_cast<float*>(block + matrixBytes) : nullptr;
}

void SkinMeshInfo::Release()
{
    FreeWithLabel(ownedBuffer, kMemSkinning);
    ownedBuffer = nullptr;
    boneMatrices = nullptr;
    blendShapeWeights = nullptr;
}

bool SkinMeshInfo::IsComplete(bool hasBuffer) const
{
    // Three bones per vertex is refused; 0 passes, so a record with only blend shapes can be
    // complete.
    const bool bonesValid = bonesPerVertex == 0 || bonesPerVertex == 1 || bonesPerVertex == 2 || bonesPerVertex == 4;
    if (!bonesValid || boneCount < 0 || vertexCount < 0 || sourceStride <= 0 || destinationStride <= 0 ||
        source == nullptr || blendShapeWeightCount < 0)
        return false;
    if (boneCount > 0 && (boneMatrices == nullptr || influences == nullptr))
        return false;
    if (blendShapeWeightCount > 0 && blendShapeWeights == nullptr)
        return false;
    return hasBuffer || destination != nullptr;
}
