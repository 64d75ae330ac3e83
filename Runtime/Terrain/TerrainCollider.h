#pragma once
// TerrainCollider: makes a terrain solid. Its shape wraps the physics height
// field of its terrain data's heightmap, placed at the game object's position
// (the transform's rotation and scale are not applied), and, in play mode,
// every tree whose prototype prefab carries a capsule collider gets an upright
// static capsule. While it has a shape it is in the heightmap's user list, so
// that new heights rebuild it. It reaches the terrain module only through
// the terrain module interface.

#include <vector>

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Terrain/Heightmap.h"

class TerrainData;

class TerrainCollider : public Collider
{
public:
    static constexpr int kClassID = kTerrainColliderClassID;

    explicit TerrainCollider(MemoryLabel label) : Collider(label), m_UserNode(this) {}
    ~TerrainCollider() override;

    // Registers the handler of "OnTerrainChanged".
    static void InitializeClass();

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // The collider's own material is neither stored nor applied.
    bool SupportsMaterial() const override { return false; }
    void Create(Rigidbody* ignoreBody) override;
    // The height field ignores the transform's scale.
    void ScaleChanged() override {}
    // Releases the terrain shape and every tree capsule, and leaves the user list.
    void Cleanup() override;
    void TransformChanged(int changeMask) override;
    // Identity rotation at the game object's position.
    void SetPoseOnStaticActor() override;

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    // A different terrain data rebuilds the shape.
    void SetTerrainData(PPtr<TerrainData> terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    const std::vector<physics3d::Shape*>& GetTreeShapes() const { return m_TreeShapes; }
    bool IsInHeightmapUserList() const { return m_UserNode.IsInList(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void CreateTreeColliders();
    void ReleaseTreeShapes();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    HeightmapUserNode m_UserNode;
    std::vector<physics3d::Shape*> m_TreeShapes;
};

void RegisterTerrainColliderClass();
