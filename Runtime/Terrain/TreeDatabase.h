#pragma once
// TreeDatabase: the tree prototypes and instances of a terrain, with one
// runtime prototype per tree prototype, and the edits of the instance list.
// After every edit positions lie in [0, 1] and every index names a prototype.

#include <vector>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Terrain/RuntimeTreePrototype.h"
#include "Runtime/Terrain/TerrainRecords.h"

class TerrainData;

class TreeDatabase
{
public:
    explicit TreeDatabase(TerrainData* owner) : m_Owner(owner) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    // Replaces every runtime prototype, then tells the users (flag 8).
    void RebuildRuntimePrototypes();
    // Clamps positions into [0, 1] and drops instances of invalid prototypes,
    // with one error per distinct index.
    void RemoveInvalidTrees();
    // Puts every tree onto the current heights, then tells the users (flag 2).
    void SnapTreesToHeights();
    bool AddTreeInstance(const TreeInstance& instance);
    // Trees of that prototype (-1: any) within radius of the normalised point.
    int RemoveTreesInRadius(const Vector2f& point, float radius, int prototypeIndex);

    TerrainData* GetOwner() const { return m_Owner; }
    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_Instances; }
    std::vector<RuntimeTreePrototype>& GetRuntimePrototypes() { return m_RuntimePrototypes; }
    const std::vector<RuntimeTreePrototype>& GetRuntimePrototypes() const { return m_RuntimePrototypes; }
    void Clear();

private:
    float HeightAt(float x, float z) const;

    TerrainData* m_Owner;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_Instances;
    std::vector<RuntimeTreePrototype> m_RuntimePrototypes;
};
