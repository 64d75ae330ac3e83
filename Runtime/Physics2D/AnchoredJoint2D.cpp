/*
 * Keeps a pair of joint anchors finite, serialized and ready for Box2D. Values enter through the
 * setters or TransferRead, pass CheckAnchors, and are stored unscaled. PrepareAnchors multiplies
 * them by the current world scales when a joint is to be built, so the stored fields never carry
 * the scale. A setter rebuilds a joint that already exists, because the stored value alone does
 * not reach it.
 */
#include "Runtime/Physics2D/AnchoredJoint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DTransfer.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace anchoredjoint2d_detail
{
Vector3f WorldScaleOf(const Component& component)
{
    // A component without a game object or transform counts as unscaled, so the anchors then pass
    // through unchanged.
    GameObject* gameObject = component.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
}
}

using namespace anchoredjoint2d_detail;

void AnchoredJoint2D::Reset()
{
    Joint2D::Reset();
    m_Anchor = Vector2f(0, 0);
    m_ConnectedAnchor = Vector2f(0, 0);
}

void AnchoredJoint2D::CheckConsistency()
{
    Joint2D::CheckConsistency();
    CheckAnchors();
}

void AnchoredJoint2D::CheckAnchors()
{
    // Each anchor is judged on its own, and one bad component resets both of its components: (3,
    // NaN) becomes (0, 0). Huge finite values stay, and PrepareAnchors rejects them after scaling.
    if (!IsFiniteVector2(m_Anchor))
        m_Anchor = Vector2f(0, 0);
    if (!IsFiniteVector2(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0, 0);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    CheckAnchors();
    // Without a live joint the value is just stored, and PrepareAnchors reads it at the next
    // creation.
    if (GetJoint() != nullptr)
        Recreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    CheckAnchors();
    if (GetJoint() != nullptr)
        Recreate(false);
}

bool AnchoredJoint2D::PrepareAnchors(b2Vec2& anchorA, b2Vec2& anchorB) const
{
    // On this early exit the two outputs are left unwritten, so callers must test the result
    // before reading them.
    if (!CanCreate())
        return false;
    const Vector3f scale = WorldScaleOf(*this);
    // Componentwise scale without rotation: anchor (1, 2) under world scale (2, 3) gives (2, 6),
    // and a negative scale mirrors the anchor.
    anchorA.Set(m_Anchor.x * scale.x, m_Anchor.y * scale.y);
    Rigidbody2D* connected = GetConnectedBody();
    const Vector3f connectedScale = connected != nullptr ? WorldScaleOf(*connected) : Vector3f(1, 1, 1);
    anchorB.Set(m_ConnectedAnchor.x * connectedScale.x, m_ConnectedAnchor.y * connectedScale.y);
    // Anchors scaled out of range would carry infinity or NaN into the solver.
    return IsShapePointInRange2D(Vector2f(anchorA.x, anchorA.y)) && IsShapePointInRange2D(Vector2f(anchorB.x, anchorB.y));
}

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Joint2D::Transfer(transfer);
    TransferVector2(transfer, m_Anchor, "m_Anchor");
    TransferVector2(transfer, m_ConnectedAnchor, "m_ConnectedAnchor");
}

// The template body lives in this source file, so these instantiations let code in other files
// call Transfer for the four transfer kinds.
template void AnchoredJoint2D::Transfer(BinaryReadTransfer&);
template void AnchoredJoint2D::Transfer(BinaryWriteTransfer&);
template void AnchoredJoint2D::Transfer(RemapPPtrTransfer&);
template void AnchoredJoint2D::Transfer(TypeTreeTransfer&);

void AnchoredJoint2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void AnchoredJoint2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    CheckAnchors();
}

void AnchoredJoint2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Goes straight to the base transfer, since the two anchors are plain numbers with no
    // references to remap.
    Joint2D::Transfer(transfer);
}

void AnchoredJoint2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AnchoredJoint2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace anchoredjoint2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kJoint2DClassID);
    // The null producer and the true flag differ from the concrete colliders, which pass
    // ProduceObject and false: this class is registered as a base and not to be instantiated
    // itself.
    Object::RegisterClass(kAnchoredJoint2DClassID, kJoint2DClassID, "AnchoredJoint2D", sizeof(AnchoredJoint2D),
                          nullptr, true);
}
}

void RegisterAnchoredJoint2DClass()
{
    RegisterClassCallbacks(kAnchoredJoint2DClassID, anchoredjoint2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
