#pragma once
// SkinnedCloth: the mesh of the game object's skinned mesh renderer as a cloth
// that follows the skinned pose. Each hand-over of the renderer's skinned
// vertices becomes the positions and normals that hold the kit cloth's
// particles, each within its own maximum distance; after the cloth scene has
// stepped, the simulated vertices go back into the renderer's arrays. The
// root bone's motion adds an acceleration, so the cloth swings with the
// character. It lives in one of the physics manager's cloth scenes, never
// collides and never tears.
//
// The skinned mesh renderer lives above physics: it installs the hooks below
// through which the cloth reads its mesh and root bone and gives it the cloth.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/Cloth.h"

namespace physics3d
{
class Scene;
}
class Component;
class Transform;

struct SkinnedClothRendererHooks
{
    Mesh* (*getMesh)(Component& renderer) = nullptr;
    // The root bone, or the renderer's own transform.
    Transform* (*getRootBone)(Component& renderer) = nullptr;
    void (*setCloth)(Component& renderer, void* cloth) = nullptr;
};
void SetSkinnedClothRendererHooks(const SkinnedClothRendererHooks& hooks);

struct ClothConstrainCoefficientsRecord
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;
};

class SkinnedCloth : public Zelvo::Cloth
{
public:
    static constexpr int kClassID = kSkinnedClothClassID;

    explicit SkinnedCloth(MemoryLabel label);
    ~SkinnedCloth() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void SetEnabled(bool enabled) override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void CreateCloth() override;
    void ReleaseCloth() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The renderer's skinned vertices (normals and tangents may be null; one stride for all).
    void SetSkinnedBuffers(Vector3f* positions, Vector3f* normals, float* tangents, uint32_t stride);
    // After the cloth's scene stepped: the simulated vertices into the stored arrays.
    void WriteBackSimulation();
    void ApplyCoefficients();
    // LateUpdate with the frame's delta time given.
    void LateUpdateBy(float deltaTime);

    void SetCoefficients(const std::vector<ClothConstrainCoefficientsRecord>& coefficients)
    {
        m_Coefficients = coefficients;
    }
    const std::vector<ClothConstrainCoefficientsRecord>& GetCoefficients() const { return m_Coefficients; }
    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float scale) { m_WorldVelocityScale = scale; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float scale) { m_WorldAccelerationScale = scale; }
    float GetBlendWeight() const { return m_BlendWeight; }
    // Simulation vertex of each of the renderer's vertices.
    const std::vector<uint16_t>& GetWeldMap() const { return m_WeldMap; }

    // Over the live skinned cloths of one cloth scene.
    static uint32_t CountParticlesIn(const physics3d::Scene& scene);
    static void WriteBackSimulationIn(const physics3d::Scene& scene);

private:
    Component* FindRenderer() const;
    void ReleaseKitCloth();
    Vector3f RootPosition() const;
    void ApplyLateAcceleration(float deltaTime);

    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1.0f;
    std::vector<ClothConstrainCoefficientsRecord> m_Coefficients;

    int m_CreatedMeshID = 0;
    float m_BlendWeight = 0.0f;
    float m_BlendTarget = 1.0f;
    float m_BlendTime = 0.1f;
    bool m_ResetPositions = true;
    Vector3f m_LastRootPosition;
    Vector3f m_LastVelocity;
    Vector3f* m_OutPositions = nullptr;
    Vector3f* m_OutNormals = nullptr;
    float* m_OutTangents = nullptr;
    uint32_t m_OutStride = 0;
    Matrix3x3f m_RootRotationInverse;
    BehaviourManagerNode m_LateNode;
};

void RegisterSkinnedClothClass();
