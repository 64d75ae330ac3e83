#pragma once
// Rigidbody: makes its game object a dynamic body of the physics kit. It owns
// one kit actor, created without shapes: the colliders of the game object and
// of its descendants hang their shapes on it. Its pose is written back into
// the transform after each fixed step, and transform changes made by scripts
// or animation are pushed into the actor. A body on an inactive game object
// keeps its actor, with its state, in the never-stepped inactive-body scene.
//
// Setters store the field first and touch the kit only when the actor exists.
// Non-finite values are refused with an error, so no NaN enters the world.

#include <cstdint>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Physics/RigidbodyLinks.h"

namespace physics3d
{
class Actor;
}
struct AnimatorMoveData;

class Rigidbody : public Component
{
public:
    static constexpr int kClassID = kRigidbodyClassID;

    enum Interpolation
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };

    enum CollisionDetectionMode
    {
        kDiscrete = 0,
        kContinuous = 1,
        kContinuousDynamic = 2,
    };

    // Freeze bits of the constraints: position on x, y, z, rotation about x, y, z.
    enum Constraints
    {
        kFreezePositionX = 2,
        kFreezePositionY = 4,
        kFreezePositionZ = 8,
        kFreezeRotationX = 16,
        kFreezeRotationY = 32,
        kFreezeRotationZ = 64,
        kFreezeAll = 0x7E,
    };

    explicit Rigidbody(MemoryLabel label);
    ~Rigidbody() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void SetMessageMask(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Registers the handlers of transform changes and root motion.
    static void InitializeClass();

    // ---- properties ----
    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    float GetDrag() const;
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetUseGravity(bool use);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    // What the kit holds.
    bool IsKinematic() const;
    void SetConstraints(int constraints);
    int GetConstraints() const;
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetInterpolation(uint8_t interpolation);
    uint8_t GetInterpolation() const { return m_Interpolate; }
    void SetSolverIterationCount(int count);
    int GetSolverIterationCount() const;

    void SetVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    void SetDetectCollisions(bool detect);

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);

    // Force modes as the kit numbers them: 0 force, 1 impulse, 2 velocity change, 5 acceleration.
    // Nothing happens on a kinematic body.
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);

    // ---- for colliders, joints and the manager ----
    // Makes sure the actor exists in the main scene (true) or the inactive-body scene.
    void Create(bool inMainScene);
    void ReleaseActor(bool reattachColliders);
    void SetPoseFromTransform();
    void UpdateMassDistribution();
    void UpdateInterpolationNode();
    void UpdateDepth();
    void TransformChanged(int changeFlags);
    // Moves the body by an animator's root motion; inverseDeltaTime is the
    // frame's inverse duration.
    void ApplyRootMotion(AnimatorMoveData& move, float inverseDeltaTime);

    physics3d::Actor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    bool IsTransformDriven() const { return m_TransformDriven != 0; }
    InterpolatedBody* GetInterpolationNode() const { return m_InterpolationNode; }
    RigidbodyDepthLink& GetDepthLink() { return m_DepthLink; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Stored values that would put a NaN or an invalid body into the world.
    void SanitizeLoadedFields();
    void LogNonFinite(const char* what) const;
    // True for a finite value; logs and returns false otherwise.
    bool CheckFinite(float value, const char* what) const;
    bool CheckFinite(const Vector3f& value, const char* what) const;
    bool CanApplyForce(const Vector3f& force, const char* what) const;
    void FreeInterpolationNode();
    void SetPoseKinematicAware(int changeFlags, bool teleport);

    RigidbodyDepthLink m_DepthLink;
    physics3d::Actor* m_Actor = nullptr;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_InMainScene = false;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = 0;
    int m_CollisionDetection = kDiscrete;
    int m_AppliedCollisionDetection = kDiscrete;
    uint8_t m_Interpolate = kNoInterpolation;
    int m_TransformDriven = 0;
    InterpolatedBody* m_InterpolationNode = nullptr;
};

void RegisterRigidbodyClass();
