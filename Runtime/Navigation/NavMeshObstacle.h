#pragma once
// NavMeshObstacle (class 208): something agents must get around. While m_Carve is off it is a
// moving cylinder of the crowd that agents steer around; while it is on, the carving scheduler
// cuts its box out of the navigation mesh whenever it has moved, turned or been scaled by more
// than its move threshold since the last cut. Main thread only.

#include <cstdint>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"

class Transform;
struct CarveObstacle;

class NavMeshObstacle : public Behaviour
{
public:
    static constexpr int kClassID = kNavMeshObstacleClassID;

    enum ChangeBits : int32_t
    {
        kMoved = 1,
        kRotated = 2,
        kScaled = 4,
        kForceRecarve = 8,
    };

    explicit NavMeshObstacle(MemoryLabel label);

    static void InitializeClass();

    // ---- object and component operations ----
    // Alike in every engine component: the class registry makes, loads and saves each class
    // through its own overrides (its class ID and its transfers), so they are not shared.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetToContextDefaults() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Asks the physics for "OnDidVelocityChange".
    uint32_t ComputeMessageMask() const override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- the crowd and the carving scheduler ----
    void AddToCrowd();
    void RemoveFromCrowd();
    bool HasCrowdHandle() const { return m_CrowdHandle != -1; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    void UpdateCarveState();
    void ForceRecarve() { m_ChangeBits |= kForceRecarve; }
    bool NeedsRecarve() const;
    // The shape (local-to-world matrix and half extents in local space) into the entry, and the
    // transform's world values as the state of the last cut.
    void TakeCarveSnapshot(CarveObstacle& entry);
    void OnTransformChanged(int mask);
    void OnVelocityChanged(const Vector3f& velocity);
    // Radius and height scaled by the transform.
    void GetScaledDimensions(float& radius, float& height) const;

    // ---- fields ----
    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    int GetCarvingIndex() const { return m_CarvingIndex; }
    int& CarvingIndex() { return m_CarvingIndex; }
    int32_t GetChangeBits() const { return m_ChangeBits; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetMoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float threshold);
    bool GetCarving() const { return m_Carve; }
    void SetCarving(bool carve);
    const Vector3f& GetVelocity() const { return m_Velocity; }

private:
    // The stored values into their ranges.
    void ClampSettings();
    Transform* GetTransform() const;
    void SyncCrowdPosition();
    void SyncCrowdShape();

    int32_t m_ManagerIndex = -1;
    int32_t m_CrowdHandle = -1;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    Vector3f m_Velocity;
    float m_MoveThreshold = 0.0f;
    Vector3f m_CarvedPosition;
    Quaternionf m_CarvedRotation;
    Vector3f m_CarvedScale;
    float m_CarvedExtent = 0.0f;
    int32_t m_ChangeBits = kForceRecarve;
    int32_t m_CarvingIndex = -1;
    bool m_Carve = false;
};

void RegisterNavMeshObstacleClass();
