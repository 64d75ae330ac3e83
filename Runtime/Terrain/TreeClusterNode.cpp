/*
 * Sorts the database's trees into a binary tree of clusters by their world positions in x and z.
 * BuildTreeClusters starts with one root that lists every instance, and SplitTreeCluster divides
 * it recursively; InsertLastTree later walks the same planes to place one more tree. The nodes
 * store indices into the database's instance list, so removing or reordering instances makes an
 * existing cluster tree out of date. World position and size must be the same in the build and in
 * later insertions.
 */
#include "Runtime/Terrain/TreeClusterNode.h"

#include <cmath>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace treeclusternode_detail
{
void Grow(AABB& box, const AABB& other)
{
    Vector3f low = Min(box.GetMin(), other.GetMin());
    Vector3f high = Max(box.GetMax(), other.GetMax());
    box.SetMinMax(low, high);
}
}  // namespace treeclusternode_detail

using namespace treeclusternode_detail;

// A node owns its mesh and both children, so deleting the root frees the whole cluster tree.
TreeClusterNode::~TreeClusterNode()
{
    DestroyMesh();
    delete left;
    delete right;
}

void TreeClusterNode::DestroyMesh()
{
    DestroySingleObject(billboardMesh);
    billboardMesh = nullptr;
}

// Instance positions are fractions of the terrain: 0.5 on a size of 128 with the terrain at 1000
// gives 1064.
Vector3f TreeWorldPosition(const TreeDatabase& database, int tree, const Vector3f& position, const Vector3f& size)
{
    return Scale(database.GetInstances()[size_t(tree)].position, size) + position;
}

AABB TreeWorldBox(const TreeDatabase& database, int tree, const Vector3f& position, const Vector3f& size)
{
    const TreeInstance& instance = database.GetInstances()[size_t(tree)];
    const std::vector<RuntimeTreePrototype>& prototypes = database.GetRuntimePrototypes();
    // A negative index turns into a huge size_t, so this one test covers both ends; such a tree
    // gets a default box at its position.
    const AABB mesh = size_t(instance.index) < prototypes.size() ? prototypes[size_t(instance.index)].bounds : AABB();
    const Vector3f scale(instance.widthScale, instance.heightScale, instance.widthScale);
    // Abs keeps the extents positive when an instance has a negative scale.
    return AABB(TreeWorldPosition(database, tree, position, size) + Scale(mesh.center, scale),
                Abs(Scale(mesh.extents, scale)));
}

// The caller owns the returned root and has to delete it.
TreeClusterNode* BuildTreeClusters(TreeDatabase& database, const Vector3f& position, const Vector3f& size,
                                   int maxPerLeaf)
{
    const int count = int(database.GetInstances().size());
    if (count == 0)
        return nullptr;
    TreeClusterNode* root = new TreeClusterNode(&database);
    root->trees.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        root->trees.push_back(i);
    SplitTreeCluster(*root, position, size, maxPerLeaf);
    return root;
}

// The node must hold at least one tree, since the first one seeds both boxes.
void SplitTreeCluster(TreeClusterNode& node, const Vector3f& position, const Vector3f& size, int maxPerLeaf)
{
    const TreeDatabase& database = *node.treeDatabase;
    node.bounds = AABB(TreeWorldPosition(database, node.trees[0], position, size), Vector3f());
    for (int tree : node.trees)
        Grow(node.bounds, TreeWorldBox(database, tree, position, size));
    if (int(node.trees.size()) <= maxPerLeaf)
        return;
    // The plane is chosen from the positions alone, so one very wide tree can't pull it away from
    // the others.
    AABB positions(TreeWorldPosition(database, node.trees[0], position, size), Vector3f());
    for (int tree : node.trees)
        positions.Encapsulate(TreeWorldPosition(database, tree, position, size));
    // Height is left out: trees above each other at one x and z stay in one leaf, even beyond
    // maxPerLeaf.
    if (std::fabs(positions.extents.x) < 0.000001f && std::fabs(positions.extents.z) < 0.000001f)
        return;
    node.splitNormal = positions.extents.x > positions.extents.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    // Puts the plane midway: for x from 0 to 128, splitD is -64. A tree at 100 gives 36 and goes
    // left; one exactly at 64 gives 0 and goes right.
    node.splitD = -Dot(node.splitNormal, positions.center);
    std::vector<int> positive, negative;
    for (int tree : node.trees)
        (Dot(node.splitNormal, TreeWorldPosition(database, tree, position, size)) + node.splitD > 0.0f ? positive
                                                                                                      : negative)
            .push_back(tree);
    // Rounding can put all trees on one side. Splitting on would then recurse with the same list,
    // so the node stays a leaf; IsLeaf looks at the children, not at the plane.
    if (positive.empty() || negative.empty())
        return;
    node.trees.clear();
    node.left = new TreeClusterNode(node.treeDatabase);
    node.right = new TreeClusterNode(node.treeDatabase);
    node.left->trees = std::move(positive);
    node.right->trees = std::move(negative);
    SplitTreeCluster(*node.left, position, size, maxPerLeaf);
    SplitTreeCluster(*node.right, position, size, maxPerLeaf);
}

// Call it right after the instance was appended, and not on an empty database, because the tree is
// taken from the end of the list.
bool InsertLastTree(TreeClusterNode& root, const Vector3f& position, const Vector3f& size)
{
    const TreeDatabase& database = *root.treeDatabase;
    const int tree = int(database.GetInstances().size()) - 1;
    const Vector3f place = TreeWorldPosition(database, tree, position, size);
    const AABB box = TreeWorldBox(database, tree, position, size);
    TreeClusterNode* node = &root;
    while (true)
    {
        // Every node on the way down grows, so the parents still enclose the new tree.
        Grow(node->bounds, box);
        if (node->IsLeaf())
            break;
        node = Dot(node->splitNormal, place) + node->splitD > 0.0f ? node->left : node->right;
    }
    node->lastSortKey = -1;
    // A mesh built before doesn't contain the new tree, so it is dropped.
    if (node->meshState != kLeafNoMesh)
    {
        node->meshState = kLeafNoMesh;
        node->DestroyMesh();
    }
    if (node->trees.empty())
    {
        node->trees.push_back(tree);
        // Replaces the grown bounds, as no older tree needs the space.
        node->bounds = box;
        return true;
    }
    // Twice the build limit lets a leaf take additions without a new split: with 999 trees it
    // accepts one more, with 1000 it refuses and the tree is in no leaf.
    if (int(node->trees.size()) >= 2 * TreeClusterNode::kMaxTreesPerLeaf)
        return false;
    node->trees.push_back(tree);
    return true;
}
