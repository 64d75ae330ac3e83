#pragma once
// Rigidbody2D: makes its game object a simulated 2D body. It owns one Box2D
// body, made when it awakes on an active game object and destroyed when it
// is deactivated. The colliders of its game object and of the game objects
// below it hang their fixtures on it; the manager writes its simulated pose
// back into the transform, and moving the transform from outside the
// simulation moves the body.
//
// Its mass is its own "m_Mass", whatever its fixtures: the engine computes
// the body's mass data itself (trigger fixtures add nothing) and sets it
// wherever Box2D would recompute it.

#include <cstdint>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ComponentListVersion.h"
#include "Runtime/Physics2D/Rigidbody2DList.h"

class b2Body;
class GameObject;
class Transform;
struct AnimatorMoveData;

// A pose as the manager keeps it for a body's transform.
struct Pose2D
{
    Vector3f position = Vector3f(0, 0, 0);
    Quaternionf rotation = Quaternionf::identity();
};

class Rigidbody2D : public Component
{
public:
    static constexpr int kClassID = kRigidbody2DClassID;

    enum Interpolation : uint8_t
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };

    enum SleepingMode : uint8_t
    {
        kNeverSleep = 0,
        kStartAwake = 1,
        kStartAsleep = 2,
    };

    enum CollisionDetection : uint8_t
    {
        kDiscrete = 0,
        kContinuous = 1,
    };

    explicit Rigidbody2D(MemoryLabel label);
    ~Rigidbody2D() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void Deactivate(DeactivateOperation operation) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Registers the handlers of transform changes and root motion.
    static void InitializeClass();

    // The body a collider on the game object attaches to: its own Rigidbody2D,
    // else the nearest one up the hierarchy; excluded and inactive ones are passed over.
    static Rigidbody2D* FindAttachedRigidbody(GameObject& gameObject, const Rigidbody2D* excluded);

    // ---- fields (values are clamped as on load, then applied to a live body) ----
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetLinearDrag() const { return m_LinearDrag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetFixedAngle(bool fixedAngle);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    uint8_t GetInterpolate() const { return m_Interpolate; }
    void SetInterpolate(uint8_t interpolate);
    uint8_t GetSleepingMode() const { return m_SleepingMode; }
    void SetSleepingMode(uint8_t mode);
    uint8_t GetCollisionDetection() const { return m_CollisionDetection; }

    // ---- the Box2D body ----
    b2Body* GetBody() const { return m_Body; }
    // Makes the body when missing (at the transform's pose when the game object is active).
    void CreateBody();
    // Hands the colliders to the next body up (or to the ground), releases the
    // joints (forgetting their saved angles when forget is set) and destroys the body.
    void DestroyBody(bool forget);
    // Rebuilds the enabled colliders of the hierarchy below, which then find this body.
    void RecreateColliders();
    // Every Joint2D attached to the body rebuilt.
    void RebuildJoints();
    // Sets the body's mass data from its fixtures and "m_Mass".
    void UpdateMass();
    // Writes every field into the body; wake wakes it where a changed field
    // asks for it (a body just made keeps the start its sleeping mode gave it).
    void ApplyFields(bool wake = true);

    // Message handlers.
    void OnTransformChanged(int flags);
    void OnAnimatorMove(AnimatorMoveData& move);

    // ---- the manager's bookkeeping ----
    // The game object's transform (null without one), looked up again only
    // after some component list changed.
    Transform* GetTransform()
    {
        return m_TransformVersion == GetComponentListVersion() ? m_Transform : LookUpTransform();
    }
    Rigidbody2DListNode& GetDepthNode() { return m_DepthNode; }
    Rigidbody2DListNode& GetInterpolationNode() { return m_InterpolationNode; }
    Pose2D& GetPreviousPose() { return m_PreviousPose; }
    Pose2D& GetCurrentPose() { return m_CurrentPose; }
    Pose2D& GetLastWrittenPose() { return m_LastWrittenPose; }
    bool GetHasPreviousPose() const { return m_HasPreviousPose; }
    void SetHasPreviousPose(bool has) { m_HasPreviousPose = has; }
    bool IsWritingTransform() const { return m_WritingTransform; }
    void SetWritingTransform(bool writing) { m_WritingTransform = writing; }
    bool HasAngularOverride() const { return m_AngularOverride; }
    float GetSavedAngularVelocity() const { return m_SavedAngularVelocity; }
    // Ends a driven rotation: the saved angular velocity and the angular drag come back.
    void EndAngularOverride();

private:
    void ClampFields();
    Transform* LookUpTransform();
    void ReleaseJoints(bool forget);

    // What the manager's write-back after each step reads and writes comes
    // first, next to the component's game object, so that it spans few
    // cache lines.
    b2Body* m_Body = nullptr;
    Rigidbody2DListNode m_DepthNode;
    uint8_t m_Interpolate = kNoInterpolation;
    bool m_WritingTransform = false;
    bool m_HasPreviousPose = false;
    bool m_AngularOverride = false;
    Transform* m_Transform = nullptr;
    uint64_t m_TransformVersion = 0; // never a list version: nothing looked up yet
    Pose2D m_CurrentPose;
    Pose2D m_LastWrittenPose;

    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    uint8_t m_SleepingMode = kStartAwake;
    uint8_t m_CollisionDetection = kDiscrete;

    Rigidbody2DListNode m_InterpolationNode;
    Pose2D m_PreviousPose;
    float m_SavedAngularVelocity = 0.0f;
};

void RegisterRigidbody2DClass();
