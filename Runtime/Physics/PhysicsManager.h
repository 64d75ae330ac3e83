#pragma once
// PhysicsManager: the project-wide manager of 3D physics (manager context
// index 9). Its class owns the physics kit (PhysicsKit.h); the manager keeps
// the physics settings, runs the fixed step that simulates the main scene and
// writes body poses back into transforms (parents before children), moves
// interpolating bodies between steps, and after each step sends the contact,
// trigger and joint-break messages the kit reported.
//
// The step operations take the times they need from their caller, the
// player loop's physics hooks, which read them from the time manager.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/CollisionRecord.h"
#include "Runtime/Physics/PhysicsList.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/RigidbodyLinks.h"

namespace physics3d
{
class Scene;
}
class Collider;
class PhysicMaterial;
struct Ray;
class TriggerMessage;
class ContactMessage;
class BrokenJointMessage;

class PhysicsManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kPhysicsManagerClassID;
    static constexpr int kDepthListCount = 64;
    static constexpr int kLayerCount = 32;

    explicit PhysicsManager(MemoryLabel label);
    ~PhysicsManager() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // ---- class callbacks: the physics kit of the process ----
    // Creates the SDK and the scenes through the installed kit factory; logs
    // "Couldn't load physics" and leaves physics unavailable when it fails.
    static void InitializeClass();
    // Releases the scenes and the SDK.
    static void CleanupClass();
    // (Re-)creates the main scene, and the inactive-body scene when missing.
    static void CreateScene();
    // The cloth scene for a new skinned cloth: the first one without cloth
    // (made when there is none), else the one with the fewest particles.
    static physics3d::Scene* GetClothScene();
    // One step of every cloth scene, then each skinned cloth's write-back.
    void SimulateClothScenes(float deltaTime);

    // ---- settings ----
    const Vector3f& GetGravity() const { return m_Gravity; }
    // A non-finite gravity is refused with an error.
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    // Clamped to 1..100.
    void SetSolverIterationCount(int count);
    PPtr<PhysicMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicMaterial> material);
    // Kept in the kit: they read back as the kit holds them (0 without physics).
    float GetBounceThreshold() const;
    void SetBounceThreshold(float threshold);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    float GetMinPenetrationForPenalty() const;
    void SetMinPenetrationForPenalty(float penetration);

    // Bit j of word i: layer i collides with layer j (only i <= j is read).
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void SetLayerCollisionMatrix(const std::vector<uint32_t>& matrix);
    // Bit j: the layer collides with layer j.
    uint32_t GetLayerCollisionMask(int layer) const;
    void ApplyLayerCollisionMatrix();
    void ApplyDefaultMaterial();

    // ---- operations for the physics components ----
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    // Depth 63 and deeper share the last list (with an error).
    void SetRigidbodyDepth(int depth, RigidbodyDepthLink& link);
    void AddInterpolatedBody(InterpolatedBody& node) { m_InterpolatedBodies.PushFront(node); }
    // Switches the colliders' reaction to transform changes off while the
    // manager writes body poses into transforms.
    void EnableTransformMessages(bool enable);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // ---- the player loop's physics work ----
    // One fixed step of the main scene, then the write-back and the reports.
    void FixedUpdate(float fixedDeltaTime);
    // First fixed step of a frame: bodies back to their simulated poses.
    void ResetInterpolatedTransforms();
    // Once a frame after the fixed steps. Times in seconds, kept in double so
    // that long sessions keep their precision.
    void InterpolateTransforms(double currentTime, double lastFixedStepTime, float fixedDeltaTime);
    // Frames whose time scale is zero: contacts and triggers keep reporting.
    void StepZeroTime();
    // After a level unload that left no physics objects: a clean main scene.
    void ResetSceneAfterUnload();

    // ---- queries of the main scene: static and dynamic shapes on the
    // layers of the mask; an infinite distance reaches as far as the kit can ----
    // The closest hit along a ray with a unit direction.
    bool Raycast(const ::Ray& ray, RaycastHit& hit, float distance, uint32_t layerMask);
    // Every hit along the ray, in the kit's order; valid until the next call.
    const std::vector<RaycastHit>& RaycastAll(const ::Ray& ray, float distance, uint32_t layerMask);
    // The first hit of a capsule (end points, radius) swept along a unit
    // direction; an infinite distance sweeps 1000000 units.
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     RaycastHit& hit, float distance, uint32_t layerMask);
    // The colliders whose shapes (not only their bounds) reach into the
    // sphere; valid until the next call.
    const std::vector<Collider*>& OverlapSphere(const Vector3f& center, float radius, uint32_t layerMask);
    bool CheckSphere(const Vector3f& center, float radius, uint32_t layerMask);

    // ---- reports ----
    void SetupReports();
    void CleanupReports();
    void ProcessReports();
    std::vector<TriggerRecord>& GetTriggerRecords() { return m_TriggerRecords; }
    std::vector<CollisionRecord>& GetCollisionRecords() { return m_CollisionRecords; }
    std::vector<JointBreakRecord>& GetJointBreakRecords() { return m_JointBreakRecords; }

private:
    void WriteBackBodies();
    void SendTriggerMessages();
    void SendCollisionMessages();
    void SendJointBreakMessages();

    Vector3f m_Gravity;
    bool m_RaycastsHitTriggers = true;
    bool m_TransformMessagesEnabled = true;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    int m_SolverIterationCount = 6;
    std::vector<uint32_t> m_LayerCollisionMatrix;
    std::vector<int> m_ColliderClassIDs;

    std::vector<Collider*> m_OverlapColliders;
    std::vector<TriggerRecord> m_TriggerRecords;
    std::vector<CollisionRecord> m_CollisionRecords;
    std::vector<JointBreakRecord> m_JointBreakRecords;
    TriggerMessage* m_TriggerMessage = nullptr;
    ContactMessage* m_ContactMessage = nullptr;
    BrokenJointMessage* m_BrokenJointMessage = nullptr;

    PhysicsList m_InterpolatedBodies;
    PhysicsList m_DepthLists[kDepthListCount];
};

// The manager in context slot 9, or null.
PhysicsManager* GetPhysicsManagerPtr();

void RegisterPhysicsManagerClass();
