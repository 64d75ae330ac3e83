#pragma once
// One batched mesh of a canvas: the mesh named "BatchedMesh" with one submesh per batch, and per
// batch its material, its "_MainTex" sheet and whether it stands for a nested canvas. A canvas
// keeps these records by mesh index 0, 1, 2 ...

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CustomPropertyBlock;
class Mesh;

struct BatchedMeshData
{
    BatchedMeshData();
    ~BatchedMeshData();
    BatchedMeshData(BatchedMeshData&&) noexcept;
    BatchedMeshData& operator=(BatchedMeshData&&) noexcept;

    std::vector<int32_t> materials;
    // Null for a placeholder batch, no texture, or an object that is no texture.
    std::vector<std::unique_ptr<CustomPropertyBlock>> textureSheets;
    // The texture objects behind the sheets (0 where there is no sheet), for drawing through a material.
    std::vector<int32_t> textures;
    Mesh* mesh = nullptr; // owned: destroyed by CanvasBatchBuilder::ClearBatchedMeshes
    std::vector<uint8_t> isPlaceholder;

    int GetBatchCount() const { return static_cast<int>(isPlaceholder.size()); }
};

typedef std::map<unsigned, BatchedMeshData> BatchedMeshMap;
