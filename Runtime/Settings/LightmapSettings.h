#pragma once
// A level's baked lightmaps, its light-probe set and how the lightmaps are
// used (context index 20, one per level). From the stored list it builds the
// table of device texture handles, three per lightmap, that renderers index
// with their one-byte lightmap index. Additive level loads append their
// lightmaps, up to 254 in all (index values from 254 up name no lightmap).

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Objects/GameManager.h"

enum LightmapsMode
{
    kSingleLightmapsMode = 0,
    kDualLightmapsMode = 1,
    kDirectionalLightmapsMode = 2,
    kRNMLightmapsMode = 3,
};

// One lightmap: two stored texture references and a third that is never stored.
struct LightmapData
{
    int32_t m_Lightmap = 0;
    int32_t m_IndirectLightmap = 0;
    int32_t m_ThirdLightmap = 0;
};

class LightmapSettings : public LevelGameManager
{
public:
    static constexpr int kClassID = kLightmapSettingsClassID;
    static constexpr int kMaxLightmaps = 254;

    explicit LightmapSettings(MemoryLabel label) : LevelGameManager(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    // Builds the texture table.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The light-probe set, loaded on demand; null when unset.
    Object* GetLightProbes() const;
    bool UsesDualLightmapsInForward() const
    {
        return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward;
    }
    // Appends another level's lightmaps, as many as fit the limit (logging the rest).
    void AppendLightmaps(const std::vector<LightmapData>& other);
    // Resolves every texture reference (loading as needed) into the handle table.
    void RebuildLightmapTextures();

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps) { m_Lightmaps = lightmaps; }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    void SetLightProbes(int32_t instanceID) { m_LightProbes = instanceID; }

    // Three handles per lightmap; 0 for an empty one.
    const TextureID* GetLightmapTextures() const { return m_LightmapTextures.data(); }
    int GetLightmapTextureCount() const { return m_LightmapTextureCount; }

private:
    int32_t m_LightProbes = 0;
    std::vector<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode = kDualLightmapsMode;
    int32_t m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
    std::vector<TextureID> m_LightmapTextures;
    int m_LightmapTextureCount = 0;
};

// The manager at context index 20; null when no level brought one.
LightmapSettings* GetLightmapSettings();

void RegisterLightmapSettingsClass();
