#pragma once
// NavMeshAgent (class 195): makes its game object walk on the scene's navigation mesh. While the
// game runs it owns one agent slot of the crowd: it hands the crowd its size (scaled by the
// transform), speed and avoidance settings, asks it for paths to destinations, and after every
// crowd step copies the crowd's position and heading back onto its transform. Moving the
// transform by other means warps the crowd agent there. Main thread only.

#include <cstdint>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"

struct dtSimAgentParams;
class Transform;
class dtCrowdSimulation;

class NavMeshAgent : public Behaviour
{
public:
    static constexpr int kClassID = kNavMeshAgentClassID;
    static constexpr uint32_t kNoPolygon = 0xFFFFFFFFu;

    enum StateFlags : uint8_t
    {
        kAgentFlagUpdatePosition = 1,
        kAgentFlagUpdateRotation = 2,
        kAgentFlagInStoppingRange = 4,
        kAgentFlagStopped = 8,
        kAgentFlagFreezeRotation = 16,
        kAgentFlagHasDestination = 32,
    };

    explicit NavMeshAgent(MemoryLabel label);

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
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- what scripts and the manager ask ----
    bool SetDestination(const Vector3f& point);
    // "can only be called on an active agent ..." and +infinity when not placed.
    float GetRemainingDistance() const;
    // Holds the agent where it is until Resume or the next destination.
    void Stop();
    void Resume();
    // Ends the off-mesh link crossing of an agent that does not cross links by itself.
    void CompleteOffMeshLink();
    void SetUpdatePosition(bool update);
    void SetUpdateRotation(bool update);
    void SetBaseOffset(float offset);
    void UpdateCrowdParams();
    void MakeCrowdParams(dtSimAgentParams& params) const;

    void AddToCrowd();
    void RemoveFromCrowd();
    void OnNavMeshChanged();
    void ReplaceOnNavMesh();
    void UpdateState();
    void UpdateTransform(float dt);
    void OnTransformChanged(int mask);

    uint32_t GetCurrentOffMeshLinkRef() const;
    void SetCurrentOffMeshLinkRef(uint32_t ref);
    bool IsOnOffMeshLink() const;
    bool IsPathStale() const;
    bool HasValidPath() const;
    bool HasPartialPath() const;
    bool IsFollowingPath() const;

    // ---- fields ----
    bool IsPlaced() const { return m_CrowdHandle != -1; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    uint32_t GetTargetPolygon() const { return m_TargetPolygon; }
    const Vector3f& GetSteeringTarget() const { return m_SteeringTarget; }
    const Vector3f& GetRequestedDestination() const { return m_RequestedDestination; }
    uint8_t GetStateFlags() const { return m_StateFlags; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetBaseOffset() const { return m_BaseOffset; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float speed);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance);
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int type);
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t mask);
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int priority);
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool traverse);
    bool GetAutoBraking() const { return m_AutoBraking; }
    void SetAutoBraking(bool braking);
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool repath) { m_AutoRepath = repath; }

private:
    // The stored values into their ranges (the avoidance type with an error).
    void ClampSettings();
    Transform* GetTransform() const;
    // The world position of the transform's local point (0, -base offset, 0).
    Vector3f GetFeetPosition() const;
    void GetScaleFactors(float& horizontal, float& vertical) const;
    void UpdateStopping(float remainingDistance);
    void CheckRepath(float remainingDistance);
    void UpdateRotation(float dt);
    void PlaceTransformOnCrowdPosition();
    static dtCrowdSimulation* Crowd();

    Vector3f m_SteeringTarget;
    Vector3f m_RequestedDestination;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    float m_Speed = 3.5f;
    float m_AngularSpeed = 120.0f;
    // Radians; +infinity = read it from the transform.
    float m_CachedYaw;
    float m_Acceleration = 8.0f;
    float m_StoppingDistance = 0.0f;
    int32_t m_CrowdHandle = -1;
    int32_t m_ManagerIndex = -1;
    uint32_t m_TargetPolygon = kNoPolygon;
    int32_t m_ObstacleAvoidanceType = 4;
    uint32_t m_WalkableMask = 0xFFFFFFFFu;
    int32_t m_AvoidancePriority = 50;
    bool m_AutoTraverseOffMeshLink = true;
    bool m_AutoBraking = true;
    bool m_AutoRepath = true;
    uint8_t m_StateFlags = kAgentFlagUpdatePosition | kAgentFlagUpdateRotation;
};

void RegisterNavMeshAgentClass();
