#include "Runtime/Physics/ConstantForce.h"

#include "Platform/Physics3D/ActorDesc.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace constantforce_detail
{
constexpr int kExecutionOrder = -1;
}

void ConstantForce::Reset()
{
    Behaviour::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

void ConstantForce::FixedUpdate()
{
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* body =
        gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->QueryComponentDerivedFrom(kRigidbodyClassID)) : nullptr;
    if (body == nullptr)
    {
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.", GetInstanceID());
        return;
    }
    body->AddForce(m_Force, physics3d::kForce);
    body->AddRelativeForce(m_RelativeForce, physics3d::kForce);
    body->AddTorque(m_Torque, physics3d::kForce);
    body->AddRelativeTorque(m_RelativeTorque, physics3d::kForce);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, constantforce_detail::kExecutionOrder);
}

void ConstantForce::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
}

bool ConstantForce::SetVector(Vector3f& field, const Vector3f& value, const char* name)
{
    if (!IsFiniteVector(value))
    {
        ErrorStringObject(FormatString("ConstantForce.%s: the value is infinity or nan and is ignored.", name),
                          GetInstanceID());
        return false;
    }
    field = value;
    return true;
}

void ConstantForce::SetForce(const Vector3f& force)
{
    SetVector(m_Force, force, "force");
}

void ConstantForce::SetRelativeForce(const Vector3f& force)
{
    SetVector(m_RelativeForce, force, "relativeForce");
}

void ConstantForce::SetTorque(const Vector3f& torque)
{
    SetVector(m_Torque, torque, "torque");
}

void ConstantForce::SetRelativeTorque(const Vector3f& torque)
{
    SetVector(m_RelativeTorque, torque, "relativeTorque");
}

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    TransferVector3(transfer, m_Force, "m_Force");
    TransferVector3(transfer, m_RelativeForce, "m_RelativeForce");
    TransferVector3(transfer, m_Torque, "m_Torque");
    TransferVector3(transfer, m_RelativeTorque, "m_RelativeTorque");
}

void ConstantForce::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void ConstantForce::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // A stored vector that is not finite would refuse every push; it becomes zero.
    for (Vector3f* field : {&m_Force, &m_RelativeForce, &m_Torque, &m_RelativeTorque})
        if (!IsFiniteVector(*field))
        {
            WarningStringObject("ConstantForce: a stored vector is infinity or nan and is replaced by zero.",
                                GetInstanceID());
            *field = Vector3f(0, 0, 0);
        }
}

void ConstantForce::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void ConstantForce::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ConstantForce", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace constantforce_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kConstantForceClassID, kBehaviourClassID, "ConstantForce", sizeof(ConstantForce),
                          ProduceObject<ConstantForce>, false);
}
}

void RegisterConstantForceClass()
{
    RegisterClassCallbacks(kConstantForceClassID, constantforce_detail::RegisterClass, nullptr, nullptr, nullptr);
}
