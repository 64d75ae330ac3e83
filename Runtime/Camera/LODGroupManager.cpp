/*
 * Turns each LOD group record into a mask byte for one camera. The pass first reduces the camera
 * to a single view size per unit of distance, then every record scales that by its own distance
 * and picks the first level whose limit is still above it. The manager is one global object,
 * created and destroyed through registered start-up hooks, and its settings stay reachable through
 * a shared slot only while it lives. The free functions at the end work on groups, not on records.
 */
#include "Runtime/Camera/LODGroupManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StaticInitializers.h"

namespace lodgroupmanager_detail
{
LODGroupManager* g_LODGroupManager = nullptr;
// Exists for its initialiser's side effect: the two hooks are registered while statics are being
// initialised.
const bool g_Registered = RegisterStaticInitAndCleanup(nullptr, CreateLODGroupManager, DestroyLODGroupManager, 0);
constexpr float kPi = 3.14159265358979323846f;
}  // namespace lodgroupmanager_detail

using namespace lodgroupmanager_detail;

LODGroupManager::LODGroupManager()
{
    AddRecord();
}

int LODGroupManager::AddRecord()
{
    m_Records.push_back(LODGroupRecord());
    return static_cast<int>(m_Records.size()) - 1;
}

void LODGroupManager::CalculateLODMasks(const SceneCullingParameters& parameters, uint8_t* masks) const
{
    if (m_Records.empty())
        return;
    // The height seen at distance 1, or the full height when orthographic. A field of view of 60
    // degrees gives 2 * tan(30 degrees), about 1.155. A bias of 2 halves it, so detailed levels
    // last twice as far.
    float viewSize = parameters.isOrthographic ? 2.0f * parameters.orthographicSize
                                               : 2.0f * std::tan(parameters.fieldOfView * kPi / 360.0f);
    viewSize /= m_Settings.lodBias;
    masks[0] = 0;
    for (size_t k = 1; k < m_Records.size(); ++k)
        masks[k] = CalculateRecordMask(m_Records[k], parameters, viewSize);
}

uint8_t LODGroupManager::CalculateRecordMask(const LODGroupRecord& record, const SceneCullingParameters& parameters,
                                             float viewSize) const
{
    if (record.forcedMask != 0)
        return static_cast<uint8_t>(record.forcedMask & 0xFF);
    const bool perspective = !parameters.isOrthographic;
    // Perspective compares squared sizes; orthographic sizes do not depend on the distance.
    float size = viewSize;
    if (perspective)
    {
        size = viewSize * viewSize * SqrMagnitude(record.referencePoint - parameters.cameraPosition);
        if (size > record.cullThreshold)
            return 0;
    }
    const int maximumLevel = m_Settings.maximumLODLevel;
    const int levelCount = std::min(record.levelCount, LODGroupRecord::kMaxLevels);
    // Past this test the starting level lies between 0 and 7, which keeps both the shift and the
    // reads of distances in range.
    if (maximumLevel < 0 || levelCount <= maximumLevel)
        return 0;
    uint32_t bit = 1u << maximumLevel;
    for (int i = maximumLevel; i < levelCount; ++i, bit <<= 1)
    {
        const float distance = record.distances[i];
        // With view size 1.155, distance 10 and maximum level 0, the squared size is about 133.
        // Limits of 10 and 20 square to 100 and 400, so level 0 fails and level 1 is chosen,
        // giving mask 2.
        if (!(size < (perspective ? distance * distance : distance)))
            continue;
        const float viewDistance = perspective ? std::sqrt(size) : size;
        uint32_t mask = bit;
        // The band is measured in unsquared units, hence the root above. Continuing the example,
        // 20 - 11.55 = 8.45, so a fade width of 10 adds level 2 and gives mask 6. For level 7 the
        // extra bit is 256, which the byte mask below removes.
        if (record.fadeWidth != 0.0f && distance - viewDistance < record.fadeWidth)
            mask |= bit << 1;
        return static_cast<uint8_t>(mask & 0xFF);
    }
    return 0;
}

LODGroupManager* GetLODGroupManager()
{
    return g_LODGroupManager;
}

void CreateLODGroupManager()
{
    if (g_LODGroupManager != nullptr)
        return;
    void* block = AllocateWithLabel(sizeof(LODGroupManager), 16, kMemRenderer);
    g_LODGroupManager = new (block) LODGroupManager();
    SetLODSettings(&g_LODGroupManager->GetSettings());
}

void DestroyLODGroupManager()
{
    if (g_LODGroupManager == nullptr)
        return;
    // The slot points into this object, so it must be emptied before the memory goes. Settings
    // installed by someone else are left in place.
    if (GetLODSettings() == &g_LODGroupManager->GetSettings())
        SetLODSettings(nullptr);
    // The object was built by placement new in a labelled block, so it is destroyed by hand and
    // freed under the same label instead of with delete.
    g_LODGroupManager->~LODGroupManager();
    FreeWithLabel(g_LODGroupManager, kMemRenderer);
    g_LODGroupManager = nullptr;
}

void GetRendererLODGroupMask(const LODGroup& group, int32_t rendererInstanceID, int32_t& groupIndex, uint32_t& mask)
{
    groupIndex = group.recordIndex;
    mask = 0;
    // The limit of 32 keeps the shift within the mask. A renderer listed in levels 0 and 2 gets 1
    // | 4 = 5.
    for (size_t level = 0; level < group.levels.size() && level < 32; ++level)
        if (std::find(group.levels[level].begin(), group.levels[level].end(), rendererInstanceID) !=
            group.levels[level].end())
            mask |= 1u << level;
}

void RemoveRendererFromLODGroup(LODGroup& group, BaseRenderer* renderer)
{
    auto found = std::find(group.renderers.begin(), group.renderers.end(), renderer);
    if (found == group.renderers.end())
        return;
    *found = group.renderers.back();
    group.renderers.pop_back();
}
