#pragma once
// A node of the tree renderer's cluster tree: inner nodes split their trees
// in two along x or z; a leaf holds at most 500 of them (1000 after additions)
// and, while it lies in the billboard band, one batched billboard mesh.

#include <vector>

#include "Runtime/Geometry/AABB.h"

class Mesh;
class TreeDatabase;

enum TreeLeafMeshState
{
    kLeafNoMesh = 0,
    kLeafMeshInUse = 1,
    kLeafMeshUsedLastFrame = -1,
};

struct TreeClusterNode
{
    static constexpr int kMaxTreesPerLeaf = 500;

    explicit TreeClusterNode(TreeDatabase* database) : treeDatabase(database) {}
    ~TreeClusterNode();
    TreeClusterNode(const TreeClusterNode&) = delete;
    TreeClusterNode& operator=(const TreeClusterNode&) = delete;

    bool IsLeaf() const { return left == nullptr; }
    void DestroyMesh();

    TreeDatabase* treeDatabase;
    std::vector<int> trees;
    AABB bounds;
    Mesh* billboardMesh = nullptr;
    int lastSortKey = -1;
    int sortKey = 0;
    int meshState = kLeafNoMesh;
    Vector3f splitNormal;
    float splitD = 0.0f;
    TreeClusterNode* left = nullptr;  // the trees on the positive side of the plane
    TreeClusterNode* right = nullptr;
};

// Where a tree stands and the box it takes, in world space.
Vector3f TreeWorldPosition(const TreeDatabase& database, int tree, const Vector3f& position, const Vector3f& size);
AABB TreeWorldBox(const TreeDatabase& database, int tree, const Vector3f& position, const Vector3f& size);

// A root holding every instance, split until leaves hold at most maxPerLeaf; null without instances.
TreeClusterNode* BuildTreeClusters(TreeDatabase& database, const Vector3f& position, const Vector3f& size,
                                   int maxPerLeaf = TreeClusterNode::kMaxTreesPerLeaf);
void SplitTreeCluster(TreeClusterNode& node, const Vector3f& position, const Vector3f& size, int maxPerLeaf);
// Adds the last instance to the leaf its position belongs to; false when that leaf is full.
bool InsertLastTree(TreeClusterNode& root, const Vector3f& position, const Vector3f& size);
