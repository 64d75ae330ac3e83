#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace physicsmaterial2d_detail
{
constexpr float kMaterialMaximumValue = 100000.0f;
constexpr int32_t kEditableFieldFlags = 0x800;
}

using namespace physicsmaterial2d_detail;

void PhysicsMaterial2D::Reset()
{
    NamedObject::Reset();
    m_Friction = kDefaultFriction;
    m_Bounciness = kDefaultBounciness;
}

void PhysicsMaterial2D::CheckConsistency()
{
    NamedObject::CheckConsistency();
    m_Friction = ClampStoredValue(m_Friction, 0.0f, kMaterialMaximumValue, kDefaultFriction);
    m_Bounciness = ClampStoredValue(m_Bounciness, 0.0f, kMaterialMaximumValue, kDefaultBounciness);
}

void PhysicsMaterial2D::SetFriction(float friction)
{
    m_Friction = ClampStoredValue(friction, 0.0f, kMaterialMaximumValue, kDefaultFriction);
}

void PhysicsMaterial2D::SetBounciness(float bounciness)
{
    m_Bounciness = ClampStoredValue(bounciness, 0.0f, kMaterialMaximumValue, kDefaultBounciness);
}

template <class TransferFunction>
void PhysicsMaterial2D::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Friction, "friction", kEditableFieldFlags);
    transfer.Transfer(m_Bounciness, "bounciness", kEditableFieldFlags);
}

void PhysicsMaterial2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

void PhysicsMaterial2D::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
    CheckConsistency();
}

void PhysicsMaterial2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "PhysicsMaterial2D", this, kNoFieldFlags);
    TransferName(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

namespace physicsmaterial2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kPhysicsMaterial2DClassID, kNamedObjectClassID, "PhysicsMaterial2D",
                          sizeof(PhysicsMaterial2D), ProduceObject<PhysicsMaterial2D>, false);
}
}

void RegisterPhysicsMaterial2DClass()
{
    RegisterClassCallbacks(kPhysicsMaterial2DClassID, physicsmaterial2d_detail::RegisterClass, nullptr, nullptr,
                           nullptr);
}
