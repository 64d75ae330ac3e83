#pragma once
// Joint2D: the base of the 2D joint components. A joint ties the body of the
// Rigidbody2D on its own game object (body A) to the body named by
// "m_ConnectedRigidBody" or, without one, to the world's ground body (body
// B). Each kind fills one Box2D joint definition; the base completes it,
// refuses a joint that connects a body to itself, and decides when the joint
// is made, released and rebuilt. A joint is never changed in place: every
// change rebuilds it.

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

class b2Body;
class b2Joint;
struct b2JointDef;
class Rigidbody2D;

class Joint2D : public Behaviour
{
public:
    static constexpr int kClassID = kJoint2DClassID;

    explicit Joint2D(MemoryLabel label) : Behaviour(label) {}
    ~Joint2D() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // Behaviour's fields, "m_CollideConnected", alignment, "m_ConnectedRigidBody".
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Fills the kind's definition and hands it to FinalizeCreateJoint.
    virtual void Create() = 0;
    // Destroys the Box2D joint; forget drops what a kind keeps across rebuilds.
    virtual void Cleanup(bool forget);
    void Recreate(bool forget);

    // The own Rigidbody2D's body (made first when missing), or null without one.
    b2Body* GetBodyA() const;
    // The connected Rigidbody2D's body (made first when missing), or the ground body.
    b2Body* GetBodyB() const;
    Rigidbody2D* GetConnectedBody() const { return m_ConnectedRigidBody; }
    void SetConnectedBody(PPtr<Rigidbody2D> body) { m_ConnectedRigidBody = body; }
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide) { m_CollideConnected = collide; }
    b2Joint* GetJoint() const { return m_Joint; }

protected:
    // Bodies, collide-connected flag and user data; the joint is made and
    // both bodies woken. A joint connecting a body to itself logs a warning instead.
    void FinalizeCreateJoint(b2JointDef& definition);
    // The game object is active, and so is the connected body's when one is named.
    bool CanCreate() const;
    bool IsGameObjectActive() const;

private:
    bool m_CollideConnected = false;
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    b2Joint* m_Joint = nullptr;
};

void RegisterJoint2DClass();
