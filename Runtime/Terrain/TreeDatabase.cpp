/*
 * Holds a terrain's tree instances with their prototypes and keeps the two consistent. The edits
 * end in RemoveInvalidTrees, which clamps positions and drops trees without a prototype, and then
 * notify the terrain's users, so these see a list that is already cleaned up. Positions are
 * fractions of the terrain on all three axes.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <set>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Terrain/TerrainData.h"

namespace treedatabase_detail
{
float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
}  // namespace treedatabase_detail

using namespace treedatabase_detail;

void TreeDatabase::RebuildRuntimePrototypes()
{
    m_RuntimePrototypes.clear();
    // Same count and order as the prototypes, so a tree's index fits both lists. Clearing first
    // makes each entry start from its defaults.
    m_RuntimePrototypes.resize(m_TreePrototypes.size());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
        m_RuntimePrototypes[i].Set(m_TreePrototypes[i].prefab, *m_Owner, m_TreePrototypes[i].bendFactor);
    m_Owner->NotifyUsers(kTerrainFlushEverything);
}

// Compacts the list in place and keeps its order. kept never passes i, so no unread tree is
// overwritten: with indices 5, 1, 5 and two prototypes, slot 1 moves to slot 0 and the size
// becomes 1.
void TreeDatabase::RemoveInvalidTrees()
{
    const int prototypeCount = int(m_TreePrototypes.size());
    // The set reduces repeated indices to one error each and sorts them.
    std::set<int> invalid;
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        TreeInstance& tree = m_Instances[i];
        tree.position = Vector3f(Clamp01(tree.position.x), Clamp01(tree.position.y), Clamp01(tree.position.z));
        if (tree.index < 0 || tree.index >= prototypeCount)
        {
            invalid.insert(tree.index);
            continue;
        }
        m_Instances[kept++] = tree;
    }
    m_Instances.resize(kept);
    for (int index : invalid)
        ErrorString(FormatString("Tree removed: invalid prototype index %d", index));
}

float TreeDatabase::HeightAt(float x, float z) const
{
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    // Brings the height back to a fraction: with a scale of 8, a height of 4 gives 0.5.
    return heightmap.GetInterpolatedHeight(x, z) / heightmap.GetScale().y;
}

void TreeDatabase::SnapTreesToHeights()
{
    for (TreeInstance& tree : m_Instances)
        tree.position.y = HeightAt(tree.position.x, tree.position.z);
    // Runs after the heights are set, so the new y values are clamped as well.
    RemoveInvalidTrees();
    m_Owner->NotifyUsers(kTerrainTreeInstances);
}

bool TreeDatabase::AddTreeInstance(const TreeInstance& instance)
{
    if (instance.index < 0 || instance.index >= int(m_TreePrototypes.size()))
    {
        ErrorString(FormatString("Cannot add tree instance: invalid prototype index %d", instance.index));
        return false;
    }
    m_Instances.push_back(instance);
    // The reference is used only before RemoveInvalidTrees, which may move the elements.
    TreeInstance& added = m_Instances.back();
    added.position.y = HeightAt(added.position.x, added.position.z);
    // Can also drop older trees, but the new one has a valid index and remains the last, where
    // InsertLastTree looks for it.
    RemoveInvalidTrees();
    m_Owner->NotifyUsers(kTerrainTreeInstances);
    return true;
}

// point.y is compared with the tree's z, and the radius is a fraction of the terrain like the
// positions. A prototypeIndex of -1 matches every tree.
int TreeDatabase::RemoveTreesInRadius(const Vector2f& point, float radius, int prototypeIndex)
{
    const float radiusSquared = radius * radius;
    const size_t before = m_Instances.size();
    m_Instances.erase(std::remove_if(m_Instances.begin(), m_Instances.end(),
                                     [&](const TreeInstance& tree)
                                     {
                                         const float dx = tree.position.x - point.x;
                                         const float dz = tree.position.z - point.y;
                                         return (prototypeIndex == -1 || prototypeIndex == tree.index) &&
                                                dx * dx + dz * dz <= radiusSquared;
                                     }),
                      m_Instances.end());
    // Counted before the cleanup, so trees dropped there for a bad index aren't in the result.
    const int removed = int(before - m_Instances.size());
    if (removed > 0)
    {
        RemoveInvalidTrees();
        m_Owner->NotifyUsers(kTerrainTreeInstances);
    }
    return removed;
}

// Unlike the edits above, this sends no notification to the terrain's users.
void TreeDatabase::Clear()
{
    m_TreePrototypes.clear();
    m_Instances.clear();
    m_RuntimePrototypes.clear();
}
