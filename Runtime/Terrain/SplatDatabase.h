#pragma once
// SplatDatabase: the texture layers painted onto a terrain. Up to four splats
// share one alpha map (one weight per colour channel); the base map is the
// splats pre-blended into one texture for distant patches, computed at load
// (on the loading thread when the asset is read there) and whenever it is
// marked dirty.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/TerrainRecords.h"

class TerrainData;
class Texture2D;

class SplatDatabase
{
public:
    // The pass materials of a terrain hold four splats each, 32 at most.
    static constexpr int kMaxSplats = 128;
    static constexpr int kMaxResolution = 2048;

    explicit SplatDatabase(TerrainData* owner);
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    // A new alpha map of AlphamapResolution texels a side, filled with one colour.
    Texture2D* AddAlphaTexture(const ColorRGBA& color);
    void FillAlphaTexture(Texture2D& texture, const ColorRGBA& color);
    // Unless mode has bit 2 (prepared on the loading thread): creates every
    // missing alpha map (the first red, the others black) and marks the base map dirty.
    void CreateMissingAlphaTextures(int awakeMode);
    // splat count x R x R bytes, texel-major; R may be adopted from alpha map 0.
    void GetSplatWeights(std::vector<uint8_t>& weights);
    void RecalculateBasemap(bool registerTexture);
    bool RecalculateBasemapIfDirty();
    // Finishes a base map built off the main thread: instance ID, flags, upload.
    void RegisterBasemap();
    Texture2D* GetAlphaTexture(int index) const;
    Texture2D* GetBasemap() const { return m_BaseMap; }
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    void SetBasemapDirty() { m_BaseMapDirty = true; }

    std::vector<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    int GetSplatCount() const { return int(m_Splats.size()); }
    std::vector<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    void SetAlphamapResolution(int resolution) { m_AlphamapResolution = resolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetBaseMapResolution(int resolution) { m_BaseMapResolution = resolution; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Clamps the splats to kMaxSplats (with an error) and grows the alpha
    // list to one entry per four splats; false for resolutions out of range.
    bool ValidateAndRepair(const char*& problem);
    void Clear();

private:
    int RequiredAlphaTextureCount() const { return (GetSplatCount() + 3) / 4; }

    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    Texture2D* m_BaseMap = nullptr;
    TerrainData* m_Owner;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};
