#pragma once
// Level-of-detail selection: for every culling pass one mask byte per LOD group
// record tells which level (or pair of levels, while fading) the culling camera
// draws; culling drops nodes whose LOD mask shares no bit with their group's
// byte. The manager owns the records and the two quality settings, LOD bias and
// maximum LOD level, which it publishes through the LOD settings slot.
// Record 0 is reserved and all zero: its mask is always 0 and hides nothing.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Settings/LODSettings.h"

struct SceneCullingParameters;
class BaseRenderer;

struct LODGroupRecord
{
    static constexpr int kMaxLevels = 8;

    Vector3f referencePoint;
    // A squared view size; a perspective camera beyond it selects nothing.
    float cullThreshold = 0.0f;
    // Level i can be selected while the view size is below distance i.
    float distances[kMaxLevels] = {};
    int32_t levelCount = 0;
    // In the band of this width below the selected level's distance the next level draws as well.
    float fadeWidth = 0.0f;
    // When not 0, its low byte is the mask for every camera.
    int32_t forcedMask = 0;
};

// A group of renderers in up to eight levels; a renderer may reference one.
struct LODGroup
{
    int32_t recordIndex = 0;
    // Per level, the instance IDs of the renderers drawn at that level.
    std::vector<std::vector<int32_t>> levels;
    // The renderers that reference the group.
    std::vector<BaseRenderer*> renderers;
};

class LODGroupManager
{
public:
    LODGroupManager();

    // Appends a zeroed record; returns its index.
    int AddRecord();
    LODGroupRecord& GetRecord(int index) { return m_Records[static_cast<size_t>(index)]; }
    int GetRecordCount() const { return static_cast<int>(m_Records.size()); }

    float GetLODBias() const { return m_Settings.lodBias; }
    void SetLODBias(float bias) { m_Settings.lodBias = bias; }
    int GetMaximumLODLevel() const { return m_Settings.maximumLODLevel; }
    void SetMaximumLODLevel(int level) { m_Settings.maximumLODLevel = level; }
    LODSettings& GetSettings() { return m_Settings; }

    // One byte per record into masks (room for GetRecordCount bytes), from the
    // camera position, field of view, orthographic size and mode of the parameters.
    void CalculateLODMasks(const SceneCullingParameters& parameters, uint8_t* masks) const;

private:
    uint8_t CalculateRecordMask(const LODGroupRecord& record, const SceneCullingParameters& parameters,
                                float viewSize) const;

    std::vector<LODGroupRecord, LabelledStlAllocator<LODGroupRecord, kMemDynamicArray>> m_Records;
    LODSettings m_Settings;
};

// Null before start-up created it and after shutdown destroyed it.
LODGroupManager* GetLODGroupManager();
// Run by the engine's static initialisers and clean-ups; creation installs the LOD settings slot.
void CreateLODGroupManager();
void DestroyLODGroupManager();

// The group's record index and the levels whose lists hold the renderer's instance ID.
void GetRendererLODGroupMask(const LODGroup& group, int32_t rendererInstanceID, int32_t& groupIndex, uint32_t& mask);
// Replaces the renderer's entry in the group's renderer list by the last one; nothing when absent.
void RemoveRendererFromLODGroup(LODGroup& group, BaseRenderer* renderer);
