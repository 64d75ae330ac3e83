/*
 * Builds a Box2D distance joint from a stored length, frequency and damping ratio. Values are
 * clamped on load, on a consistency check and in SetSpring, and Create depends on that: a
 * frequency of exactly 0 selects a rigid rod, anything above it a soft spring. Box2D takes
 * stiffness and damping rather than hertz, so the spring branch converts them using the masses of
 * the two bodies.
 */
#include "Runtime/Physics2D/SpringJoint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace springjoint2d_detail
{
// Keeps the joint length above zero: a requested distance of 0 is stored as 0.005.
constexpr float kMinimumDistance = 0.005f;
}

using namespace springjoint2d_detail;

void SpringJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    ClampFields();
}

void SpringJoint2D::ClampFields()
{
    m_Distance = ClampStoredValue(m_Distance, kMinimumDistance, kLargestStoredValue2D, 1.0f);
    m_Frequency = ClampStoredValue(m_Frequency, 0.0f, kLargestStoredValue2D, 1.0f);
    m_DampingRatio = ClampStoredValue(m_DampingRatio, 0.0f, 1.0f, 0.0f);
}

// All three values are stored before one clamp and one rebuild. SetSpring(0, -2, 3) ends up as
// distance 0.005, frequency 0 and damping ratio 1, which is a rigid rod.
void SpringJoint2D::SetSpring(float distance, float frequency, float dampingRatio)
{
    m_Distance = distance;
    m_Frequency = frequency;
    m_DampingRatio = dampingRatio;
    ClampFields();
    Recreate(false);
}

void SpringJoint2D::Create()
{
    b2DistanceJointDef definition;
    if (!PrepareAnchors(definition.localAnchorA, definition.localAnchorB))
        return;
    definition.length = m_Distance;
    // The exact comparison suffices because clamping turns negative frequencies into 0.
    if (m_Frequency == 0.0f)
    {
        // Without a frequency the spring is a rigid rod.
        definition.minLength = m_Distance;
        definition.maxLength = m_Distance;
    }
    else
    {
        const b2Body* bodyA = GetBodyA();
        const b2Body* bodyB = GetBodyB();
        // The conversion reads the mass of both bodies, so neither may be null; the rod needs no
        // masses.
        if (bodyA == nullptr || bodyB == nullptr)
            return;
        // For two bodies of mass 2 the reduced mass is 1, so 1 hertz gives a stiffness of (2 *
        // pi)^2, about 39.5. The result is fixed at creation: a later mass change needs a rebuild
        // to keep the same frequency.
        b2LinearStiffness(definition.stiffness, definition.damping, m_Frequency, m_DampingRatio, bodyA, bodyB);
    }
    FinalizeCreateJoint(definition);
}

// Order matters to the stored layout: damping ratio comes before frequency, unlike in SetSpring's
// parameters.
template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}

void SpringJoint2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void SpringJoint2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    CheckAnchors();
    // Brings loaded values into the ranges Create relies on.
    ClampFields();
}

void SpringJoint2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void SpringJoint2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SpringJoint2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace springjoint2d_detail
{
void RegisterClass()
{
    // The parent class must exist before this one is registered under it.
    RegisterBaseClassIfMissing(kAnchoredJoint2DClassID);
    Object::RegisterClass(kSpringJoint2DClassID, kAnchoredJoint2DClassID, "SpringJoint2D", sizeof(SpringJoint2D),
                          ProduceObject<SpringJoint2D>, false);
}
}

void RegisterSpringJoint2DClass()
{
    RegisterClassCallbacks(kSpringJoint2DClassID, springjoint2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
