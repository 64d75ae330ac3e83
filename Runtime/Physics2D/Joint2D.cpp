/*
 * Owns the life of one Box2D joint per component, from the load, activation and teardown hooks
 * down to the world calls. Recreate runs Cleanup and then the kind's Create, which passes its
 * definition to FinalizeCreateJoint, where m_Joint is set. The setters for the connected body and
 * the collide flag only store, so a caller must follow them with Recreate for Box2D to see the
 * change.
 */
#include "Runtime/Physics2D/Joint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace joint2d_detail
{
b2Body* BodyOf(Rigidbody2D* body)
{
    if (body == nullptr)
        return nullptr;
    // A joint may be built before its Rigidbody2D has made its body, so the body is requested
    // here. Callers still check the result for null.
    body->CreateBody();
    return body->GetBody();
}
}

using namespace joint2d_detail;

// By now the derived part is gone, so a kind's own Cleanup override cannot run; the qualified call
// says so.
Joint2D::~Joint2D()
{
    // A joint that goes away without being deactivated takes its Box2D joint along.
    Joint2D::Cleanup(false);
}

void Joint2D::Reset()
{
    Behaviour::Reset();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    // Loads in other modes leave an existing joint as it is.
    if (mode == kDefaultAwakeFromLoad || (mode & kCreatedAwakeFromLoad) != 0)
        Recreate(false);
}

void Joint2D::AddToManager()
{
    Recreate(false);
}

void Joint2D::RemoveFromManager()
{
    Cleanup(false);
}

void Joint2D::Deactivate(DeactivateOperation operation)
{
    // True only for operations 2 and 3, which shift down to 1; those make the kind forget what it
    // keeps across rebuilds.
    Cleanup((operation >> 1) == 1);
    Behaviour::Deactivate(operation);
}

void Joint2D::Cleanup(bool)
{
    // Removal, deactivation and destruction can follow one another, so later calls find null and
    // do nothing.
    if (m_Joint == nullptr)
        return;
    // With the world gone there is nothing to destroy the joint through, and only the pointer is
    // dropped.
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::Recreate(bool forget)
{
    Cleanup(forget);
    // Checked after the cleanup, so recreating a disabled joint just removes it.
    if (IsGameObjectActive() && GetEnabled())
        Create();
}

bool Joint2D::IsGameObjectActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

bool Joint2D::CanCreate() const
{
    if (!IsGameObjectActive() || GetPhysics2DWorld() == nullptr)
        return false;
    Rigidbody2D* connected = m_ConnectedRigidBody;
    if (connected == nullptr)
        return true;
    // A named body whose game object is inactive refuses the joint; it does not fall back to the
    // ground body.
    GameObject* gameObject = connected->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

b2Body* Joint2D::GetBodyA() const
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    // The exact class lookup is what makes the static_cast valid; a null result stays null.
    return BodyOf(static_cast<Rigidbody2D*>(gameObject->QueryComponentExactClass(kRigidbody2DClassID)));
}

b2Body* Joint2D::GetBodyB() const
{
    if (Rigidbody2D* connected = m_ConnectedRigidBody)
        return BodyOf(connected);
    return GetPhysics2DGroundBody();
}

void Joint2D::FinalizeCreateJoint(b2JointDef& definition)
{
    if (!IsGameObjectActive())
        return;
    b2Body* bodyA = GetBodyA();
    b2Body* bodyB = GetBodyB();
    // A joint needs a Rigidbody2D on its own game object.
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    // Happens when the connected body is the joint's own Rigidbody2D; Box2D requires two different
    // bodies.
    if (bodyA == bodyB)
    {
        LogAtLine(kLogModeWarning,
                  FormatString("Cannot create 2D joint on '%s' as it connects to itself.\n", GetGameObject().GetName()),
                  __LINE__, GetInstanceID());
        return;
    }
    definition.bodyA = bodyA;
    definition.bodyB = bodyB;
    definition.collideConnected = m_CollideConnected;
    // Leads from the Box2D joint back to its component.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = GetPhysics2DWorld()->CreateJoint(&definition);
    // Box2D does not wake bodies when a joint is made, so sleeping ones would ignore it until
    // something else disturbed them.
    bodyA->SetAwake(true);
    bodyB->SetAwake(true);
}

template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    transfer.Align();
    // One function serves every direction, so the ID goes through a local: writing sends it out,
    // while reading or remapping may replace it before it is stored back.
    int32_t connected = m_ConnectedRigidBody.GetInstanceID();
    transfer.TransferPPtr(connected, "m_ConnectedRigidBody", "PPtr<Rigidbody2D>");
    m_ConnectedRigidBody.SetInstanceID(connected);
}

// The template's body is in this source file, so the kinds in other files can link only to the
// instantiations listed here.
template void Joint2D::Transfer(BinaryReadTransfer&);
template void Joint2D::Transfer(BinaryWriteTransfer&);
template void Joint2D::Transfer(RemapPPtrTransfer&);
template void Joint2D::Transfer(TypeTreeTransfer&);

void Joint2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Joint2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Joint2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Joint2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Joint2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace joint2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    // The class is abstract because Create is pure virtual, so it has no factory to pass.
    Object::RegisterClass(kJoint2DClassID, kBehaviourClassID, "Joint2D", sizeof(Joint2D), nullptr, true);
}
}

void RegisterJoint2DClass()
{
    RegisterClassCallbacks(kJoint2DClassID, joint2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
