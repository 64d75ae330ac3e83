#pragma once
// Joint: the base of the 3D joint components. A joint binds the Rigidbody of
// its own game object to a connected Rigidbody, or to a fixed point of the
// world when none is connected, through at most one kit joint in the main
// scene. The base keeps the fields every kind shares, fills the shared part of
// the kit description, computes the local frames (anchor, axis and normal of
// each end), decides when the kit joint is made, re-made and released, and
// carries the break thresholds. The kit breaks a joint whose constraint force
// or torque exceeds them; the physics manager then sends "OnJointBreak" and
// destroys the component.

#include <cmath>
#include <cstdint>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

namespace physics3d
{
class Joint;
struct JointDesc;
}
class Rigidbody;
class Transform;

namespace Zelvo
{
class Joint : public Component
{
public:
    static constexpr int kClassID = kJointClassID;

    // Which frames ApplyFrames and CalculateLocalFrames compute.
    enum FrameFlags
    {
        kAxesAndNormals = 1,
        kAnchors = 2,
        kAllFrames = 3,
    };

    explicit Joint(MemoryLabel label) : Component(label) {}
    ~Joint() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    int GetClassIDVirtual() const override { return kClassID; }

    // ---- joint operations ----
    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    virtual void SetEnableCollision(bool enable);
    // The joint point and the two directions of the own end in world space.
    virtual void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    // Builds the kit description and creates the kit joint or updates the live one.
    virtual void Create() = 0;
    // Recomputes the local frames of a live joint (FrameFlags).
    virtual void ApplyFrames(int flags) = 0;

    // Re-creates the joint when the game object is active, even for the same body.
    void SetConnectedBody(PPtr<Rigidbody> body);
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetAxis() const { return m_Axis; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    // +infinity (the default) never breaks.
    void SetBreakForce(float force);
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakTorque(float torque);
    float GetBreakTorque() const { return m_BreakTorque; }
    bool GetEnableCollision() const { return m_EnableCollision; }

    physics3d::Joint* GetKitJoint() const { return m_KitJoint; }
    void ReleaseKitJoint();
    // The kit released the joint itself (it broke).
    void ForgetKitJoint() { m_KitJoint = nullptr; }

    // The shared part of the description: break maxima, user data, the
    // collision flag, the actors (the own body at bodyIndex) and, unless a
    // live joint keeps its own, fresh local frames. A change of actor releases
    // the live joint so that the caller creates a new one.
    void SetupCommonDesc(physics3d::JointDesc& desc, int bodyIndex);
    // A complete description into the live joint (a broken one is made anew),
    // or into a new kit joint; a refusal is reported.
    void LoadOrCreateKitJoint(const physics3d::JointDesc& desc);
    // A live joint's description read back into desc (of the joint's kind),
    // with fresh frames or the collision flag, and loaded again.
    void ReloadFrames(physics3d::JointDesc& desc, int flags);
    void ReloadCollisionFlag(physics3d::JointDesc& desc, bool enable);
    // Frames of both ends in the frames of their actors (world space for the world end).
    void CalculateLocalFrames(physics3d::JointDesc& desc, int flags);
    // The connected end's point in world space; auto-configuration rewrites
    // the connected anchor from the anchor.
    Vector3f CalculateConnectedAnchor(bool autoConfigure);

protected:
    // The kit actor index of the own body's end.
    virtual int OwnEndIndex() const { return 0; }
    // Explains refused break values.
    void ExplainRefusal() const;
    // After the kit refused a new description (no kit joint) or a changed one
    // (the live joint keeps its settings): says so, naming the joint.
    void ReportKitRefusal(bool created) const;

    Transform* GetTransformPtr() const;
    Transform* GetConnectedTransform() const;
    // (a, n) made orthonormal: a unit (else (1, 0, 0)), n unit and perpendicular to it.
    static void OrthoNormalize(Vector3f& a, Vector3f& n);
    bool IsActiveJoint() const;
    void LogRefusedValue(const char* what) const;
    // Logs and refuses a non-finite setter value.
    bool CheckFinite(const Vector3f& value, const char* what) const;
    bool CheckFinite(float value, const char* what) const;

    // The base fields a kind stores before its own: the connected body
    // always, the others as the mask says.
    enum LeadingFields
    {
        kConnectedBodyOnly = 0,
        kAnchorFields = 1, // anchor, auto-configure flag, connected anchor
        kAxisField = 2,
        kAllLeadingFields = 3,
    };
    template <class TransferFunction>
    void TransferLeadingFields(TransferFunction& transfer, int fields = kAllLeadingFields);
    template <class TransferFunction>
    void TransferTrailingFields(TransferFunction& transfer);
    // Replaces stored values that would put a NaN into the world.
    void SanitizeLoadedFields();

    physics3d::Joint* m_KitJoint = nullptr;
    bool m_FramesInitialized = false;

private:
    PPtr<Rigidbody> m_ConnectedBody;
    Vector3f m_Anchor = Vector3f(0, 0, 0);
    Vector3f m_Axis = Vector3f(1, 0, 0);
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_ConnectedAnchor = Vector3f(0, 0, 0);
    float m_BreakForce = INFINITY;
    float m_BreakTorque = INFINITY;
    bool m_EnableCollision = false;
};
}

void RegisterJointClass();
