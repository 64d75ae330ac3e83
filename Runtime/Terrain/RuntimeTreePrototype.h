#pragma once
// What the tree renderers need of one tree prototype: the prefab's mesh,
// working copies of its materials (and copies with the billboard shader that
// render it into the imposter atlas), their colours and cutoffs, and the size
// figures billboards are built from. Owns its material copies.

#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Objects/PPtr.h"

class GameObject;
class Material;
class Mesh;
class TerrainData;

struct RuntimeTreePrototype
{
    RuntimeTreePrototype() = default;
    ~RuntimeTreePrototype();
    RuntimeTreePrototype(RuntimeTreePrototype&& other) noexcept;
    RuntimeTreePrototype& operator=(RuntimeTreePrototype&& other) noexcept;
    RuntimeTreePrototype(const RuntimeTreePrototype&) = delete;
    RuntimeTreePrototype& operator=(const RuntimeTreePrototype&) = delete;

    void Set(PPtr<GameObject> prototypePrefab, const TerrainData& owner, float bendFactor);
    // False when the material's shader has no "BillboardShader" dependency.
    bool SetupMaterial(int index, Material& material);
    void DestroyMaterials();

    PPtr<GameObject> prefab;
    PPtr<Mesh> mesh;
    std::vector<float> inverseAlphaCutoff;  // 0.5 / "_Cutoff", 1 without one
    std::vector<Material*> materials;
    std::vector<ColorRGBA> originalMaterialColors;
    std::vector<Material*> imposterMaterials;
    float treeVisibleHeight = 1.0f;
    float treeHeight = 1.0f;  // the top: bounds centre y + extent y
    float treeWidth = 1.0f;
    float treeAspectRatio = 1.0f;
    AABB bounds;
    float bendFactor = 0.0f;
};
