#pragma once
// DetailDatabase: the grass and small objects of a terrain. The terrain is cut
// into PatchCount x PatchCount patches, each holding per detail layer a count
// of objects for each of its PatchSamples x PatchSamples cells. Each layer
// draws a prototype: a single-material mesh copied from a game object, or a
// texture on a quad; the prototype textures share one atlas. A patch becomes
// one mesh per render mode with deterministic pseudo-random placement.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/TerrainRecords.h"
#include "Runtime/Terrain/Xorshift128.h"

class Mesh;
class TerrainData;
class Texture2D;
class TreeDatabase;

class DetailDatabase
{
public:
    // One patch mesh holds at most this many vertices per render mode.
    static constexpr int kMaxPatchVertices = 50000;
    static constexpr int kMaxPatchSamples = 255;

    DetailDatabase(TerrainData* owner, TreeDatabase* trees);
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    void SetDirty() { m_IsPrototypesDirty = true; }
    bool IsDirty() const { return m_IsPrototypesDirty; }
    void RefreshPrototypesIfDirty();
    void RefreshPrototypes();
    // Rebuilds each prototype's mesh; textures[i] is what prototype i puts into the atlas.
    void UpdatePrototypeMeshes(std::vector<Texture2D*>& textures);
    // On the loading thread: packs "m_PreloadTextureAtlasData" into an atlas without an instance ID.
    void BuildAtlasOnLoadingThread();

    bool IsPatchEmpty(int x, int z) const;
    bool IsPatchDirty(int x, int z) const;
    // Vertices and indices of one patch and render mode, capped at kMaxPatchVertices.
    void ComputePatchMeshSize(const DetailPatch& patch, int mode, float density, int& vertexCount,
                              int& indexCount) const;
    // Null when the patch has nothing of that mode.
    Mesh* BuildPatchMesh(int x, int z, int mode, const Vector3f& terrainSize, float density);
    void FillPatchMesh(Mesh& mesh, int x, int z, int mode, int vertexCount, int indexCount,
                       const Vector3f& terrainSize, float density);

    std::vector<DetailPatch>& GetPatches() { return m_Patches; }
    const std::vector<DetailPatch>& GetPatches() const { return m_Patches; }
    std::vector<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    // An empty PatchCount x PatchCount grid of patches with samples cells a side.
    void SetPatchLayout(int patchCount, int patchSamples);
    Texture2D* GetAtlas() const { return m_Atlas; }
    const std::vector<Rectf>& GetAtlasRects() const { return m_AtlasRects; }
    std::vector<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    const ColorRGBA& GetWavingGrassTint() const { return m_WavingGrassTint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Patch grid, sample counts and layer indices agree; false with the reason.
    bool Validate(const char*& problem) const;
    void Clear();

private:
    void SetAtlasColorSpace(const std::vector<Texture2D*>& textures);
    void MapPrototypeUVs(const std::vector<Rectf>& rects);
    void DestroyAtlas();

    bool m_IsPrototypesDirty = true;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
    int m_PatchCount = 0;
    int m_PatchSamples = 8;
    std::vector<Vector3f> m_RandomRotations;
    Texture2D* m_Atlas = nullptr;
    ColorRGBA m_WavingGrassTint = ColorRGBA(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    Xorshift128 m_Random;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    std::vector<Rectf> m_AtlasRects;
};
