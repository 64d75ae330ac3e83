#pragma once
// SplatMaterialSet: the shaders and materials one terrain patch renderer draws
// with: up to 32 pass materials of four splats each (the first pass with the
// first-pass shader, the others with the add-pass shader, drawn in order by
// their render queues) and one material of the base map for distant patches.
// Built lazily from an optional material template; asking with another
// template rebuilds everything.

#include "Runtime/Objects/PPtr.h"

class Material;
class Shader;
class TerrainData;

class SplatMaterialSet
{
public:
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterialSet(int terrainDataInstanceID) : m_TerrainData(terrainDataInstanceID) {}
    ~SplatMaterialSet() { Cleanup(); }
    SplatMaterialSet(const SplatMaterialSet&) = delete;
    SplatMaterialSet& operator=(const SplatMaterialSet&) = delete;

    void LoadSplatShaders(Material* materialTemplate);
    Material* GetBasemapMaterial(Material* materialTemplate);
    // The first passCount entries are the passes to draw.
    Material** GetSplatMaterials(Material* materialTemplate, int& passCount);
    void SetSplatTextures(Material& material, int channel, int splatIndex, bool withNormalMap);
    // Forgets the shaders and the template and destroys every material.
    void Cleanup();

private:
    PPtr<TerrainData> m_TerrainData;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Material* m_PassMaterials[kMaxPasses] = {};
    Material* m_BaseMapMaterial = nullptr;
    Material* m_Template = nullptr;
};
