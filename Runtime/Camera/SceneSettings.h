#pragma once
// A level's occlusion settings (context index 17, one per level): the baked
// occlusion data ("tome") of the occlusion runtime, stored as bytes, and the two
// tables that map the tome's object and gate indices to the level's renderers
// and portals. The class's start-up and shutdown create and destroy the
// renderer scene.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Objects/GameManager.h"

struct OcclusionTome;

class SceneSettings : public LevelGameManager
{
public:
    static constexpr int kClassID = kSceneSettingsClassID;

    explicit SceneSettings(MemoryLabel label) : LevelGameManager(label) {}
    ~SceneSettings() override;

    int GetClassIDVirtual() const override { return kClassID; }
    // The renderer scene drops its occlusion part and rebuilds it from this manager before the next camera.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Releases the current tome, then loads the bytes (nothing for none). A tome the runtime
    // cannot use is released after an error.
    void LoadOcclusionData(const uint8_t* data, size_t size);

    OcclusionTome* GetOcclusionData() const { return m_OcclusionData; }
    const void* GetOcclusionDataSecond() const { return m_OcclusionDataSecond; }
    // Entry k: the renderer of the tome's object table index k; the portals likewise.
    const std::vector<int32_t>& GetRendererTable() const { return m_Renderers; }
    std::vector<int32_t>& GetRendererTable() { return m_Renderers; }
    const std::vector<int32_t>& GetPortalTable() const { return m_Portals; }
    std::vector<int32_t>& GetPortalTable() { return m_Portals; }

private:
    void ReleaseOcclusionData();
    void ReadTable(BinaryReadTransfer& transfer, std::vector<int32_t>& table, const char* typeName);

    OcclusionTome* m_OcclusionData = nullptr;
    const void* m_OcclusionDataSecond = nullptr;
    std::vector<int32_t> m_Renderers;
    std::vector<int32_t> m_Portals;
};

// The manager at context index 17; null when no level brought one.
SceneSettings* GetSceneSettings();
void RegisterSceneSettingsClass();
