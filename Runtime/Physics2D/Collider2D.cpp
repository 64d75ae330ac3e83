/*
 * Decides which Box2D body carries a collider and when its fixtures are built, replaced or
 * destroyed. Loading, activation and transform messages lead to Recreate or Create. The subclass's
 * Create asks CalculateShapeMatrix for a body and matrix, then returns its shapes through
 * CreateFixtures, which fills m_Fixtures. That list is the shared state: empty means nothing is
 * built, and its entries all sit on one body. Cleanup must run before another build, since
 * CreateFixtures appends.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/Physics2DUserData.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace collider2d_detail
{
void TransformChangedHandler(Object* receiver, int, MessageData& data)
{
    // The cast holds because the handler is registered for Collider2D's class ID; the integer
    // carries the change flags.
    static_cast<Collider2D*>(receiver)->TransformChanged(data.GetInt());
}

void LayersChangedHandler(Object* receiver, int, MessageData&)
{
    static_cast<Collider2D*>(receiver)->LayersChanged();
}

// The body carries the fixtures when it is simulated and its game object active.
bool CanCarry(Rigidbody2D* body, const Rigidbody2D* excluded)
{
    // Refusing a body does not end the search in CalculateShapeMatrix: it goes on to the parents
    // and finally to the ground body. The excluded body lets a caller rebuild as if that body were
    // absent.
    if (body == nullptr || body == excluded || body->GetBody() == nullptr)
        return false;
    GameObject* gameObject = body->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// The matrix that takes the body's frame (its position, its twist about z) to the world, inverted.
Matrix4x4f WorldToBodyFrame(const Vector3f& position, float twist)
{
    Matrix4x4f toBody;
    toBody.SetTRInverse(Vector3f(position.x, position.y, 0.0f), ZRotation(twist));
    return toBody;
}
}

using namespace collider2d_detail;

Collider2D::~Collider2D()
{
    // Records of a collider that goes away without being deactivated must not outlive it.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveColliderContacts(*this);
}

void Collider2D::InitializeClass()
{
    RegisterMessageHandler(kCollider2DClassID, kOnTransformChanged, TransformChangedHandler, kIntMessageParameter);
    RegisterMessageHandler(kCollider2DClassID, kOnLayersChanged, LayersChangedHandler, kNoMessageParameter);
}

bool Collider2D::IsGameObjectActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// ---- life cycle ----

void Collider2D::Reset()
{
    Behaviour::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

void Collider2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    if (!IsGameObjectActive())
        return;
    // Other load modes build nothing here. Recreate destroys existing fixtures first, so it does
    // not matter whether AddToManager has already built them.
    if (mode == kDefaultAwakeFromLoad || mode == kCreatedAwakeFromLoad)
        Recreate(false, nullptr);
}

void Collider2D::AddToManager()
{
    // Fixtures made during AwakeFromLoad are kept; calling Create again would append a second set.
    if (m_Fixtures.empty())
        Create(nullptr);
}

void Collider2D::RemoveFromManager()
{
    Cleanup(false);
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    // Cleanup returns at once if the fixtures are already gone, so the contact records are removed
    // separately below rather than relying on it.
    Cleanup(false);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveColliderContacts(*this);
}

// ---- fixtures ----

b2Body* Collider2D::CalculateShapeMatrix(const Rigidbody2D* excluded, Matrix4x4f& matrix) const
{
    Transform* transform = GetGameObjectPtr() != nullptr ? static_cast<Transform*>(GetGameObject().QueryTransform())
                                                         : nullptr;
    if (transform == nullptr)
    {
        // Without a transform, local coordinates are taken as world coordinates on the ground
        // body.
        matrix.SetIdentity();
        return GetPhysics2DGroundBody();
    }
    const Matrix4x4f& localToWorld = transform->GetLocalToWorldMatrix();

    Rigidbody2D* body = nullptr;
    // Starts at the collider's own transform and climbs, so the nearest body that can carry wins.
    // A body that is not simulated is passed over in favour of one further up.
    for (Transform* t = transform; t != nullptr && body == nullptr; t = t->GetParent())
    {
        GameObject* candidate = t->GetGameObjectPtr();
        Rigidbody2D* found =
            candidate != nullptr ? static_cast<Rigidbody2D*>(candidate->QueryComponentExactClass(kRigidbody2DClassID))
                                 : nullptr;
        if (CanCarry(found, excluded))
            body = found;
    }
    if (body == nullptr)
    {
        // The ground body's frame is the world, so the local-to-world matrix already is the wanted
        // one.
        matrix = localToWorld;
        return GetPhysics2DGroundBody();
    }

    Transform* bodyTransform = static_cast<Transform*>(body->GetGameObject().QueryTransform());
    Vector3f position;
    Quaternionf rotation;
    bodyTransform->GetPositionAndRotation(position, rotation);
    const float twist = TwistAngle(rotation);
    // With the body higher up, the collider's offset from it must survive: a body at (10, 0)
    // without twist and an unscaled collider at (12, 1) put the local origin at (2, 1).
    if (bodyTransform == transform)
    {
        // The body carries position and twist; the shape keeps scale, shear and tilt.
        Matrix4x4f withoutTranslation = localToWorld;
        withoutTranslation.Get(0, 3) = withoutTranslation.Get(1, 3) = withoutTranslation.Get(2, 3) = 0.0f;
        Matrix4x4f untwist;
        // Example: an object at (5, 3), turned a quarter turn and scaled by 2, takes local (1, 0)
        // to (0, 2) once translation is dropped. Turning back gives (2, 0), and the body adds the
        // turn and position again.
        untwist.SetTR(Vector3f(0, 0, 0), ZRotation(-twist));
        matrix = untwist * withoutTranslation;
    }
    else
        matrix = WorldToBodyFrame(position, twist) * localToWorld;
    return body->GetBody();
}

void Collider2D::CreateFixtures(b2FixtureDef& definition, b2Body& body, const std::vector<const b2Shape*>* shapes)
{
    // AddToManager calls Create without checking the state, so the test for active and enabled is
    // made here as well as in Recreate.
    if (!IsGameObjectActive() || !GetEnabled())
        return;
    // Material falls back in steps: the collider's own, then the one from the settings, then the
    // built-in constants.
    const PhysicsMaterial2D* material = m_Material.Get();
    if (material == nullptr)
        if (Physics2DSettings* settings = GetPhysics2DSettings())
            material = settings->GetDefaultMaterial().Get();
    definition.friction = material != nullptr ? material->GetFriction() : PhysicsMaterial2D::kDefaultFriction;
    definition.restitution = material != nullptr ? material->GetBounciness() : PhysicsMaterial2D::kDefaultBounciness;
    definition.restitutionThreshold = GetPhysics2DTuning().velocityThreshold;
    // Box2D's own mass reset never sees a density: the body computes its mass
    // data itself (Rigidbody2D::UpdateMass) at kCollider2DDensity.
    definition.density = 0.0f;
    // Stored as a Collider2D pointer, so code reading the user data must cast back to exactly that
    // type.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.isSensor = m_IsTrigger;

    // With a list, the shape in the passed definition is ignored: each piece copies the definition
    // and swaps in its own shape. Three shapes give three fixtures with equal material and trigger
    // settings.
    if (shapes != nullptr)
    {
        m_Fixtures.reserve(shapes->size());
        for (const b2Shape* shape : *shapes)
        {
            b2FixtureDef piece = definition;
            piece.shape = shape;
            m_Fixtures.push_back(body.CreateFixture(&piece));
        }
    }
    else
        m_Fixtures.push_back(body.CreateFixture(&definition));
    // Runs after the fixtures exist, because their zero density gives Box2D no mass to work from.
    // The ground body has no owner to update.
    if (Rigidbody2D* owner = RigidbodyOfBody(body))
        owner->UpdateMass();
}

void Collider2D::Cleanup(bool keepContacts)
{
    if (m_Fixtures.empty())
        return;
    // Marking comes before destruction, as Box2D reports the end of touching contacts from within
    // DestroyFixture, and by then the records must say whether they are suspended.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->MarkColliderContacts(*this, keepContacts ? kContact2DSuspended : kContact2DNone);
    b2Body* body = m_Fixtures.front()->GetBody();
    if (body->GetType() == b2_staticBody && GetPhysics2DGroundBody() != nullptr)
        body = GetPhysics2DGroundBody();
    for (b2Fixture* fixture : m_Fixtures)
        body->DestroyFixture(fixture);
    // Swapping with an empty vector also frees the storage, which clear() would keep. The empty
    // list makes a repeated Cleanup do nothing.
    std::vector<b2Fixture*>().swap(m_Fixtures);
    if (Rigidbody2D* owner = RigidbodyOfBody(*body))
        owner->UpdateMass();
}

void Collider2D::Recreate(bool keepContacts, const Rigidbody2D* excluded)
{
    if (!IsGameObjectActive())
    {
        Cleanup(false);
        return;
    }
    // Contacts are suspended only if a rebuild follows. For a disabled collider no new fixture
    // will come to continue them, so they end here.
    Cleanup(keepContacts && GetEnabled());
    if (GetEnabled())
        Create(excluded);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    // CreateFixtures puts the whole list on one body, so the first fixture answers for the rest.
    b2Body* body = m_Fixtures.front()->GetBody();
    return body->GetType() == b2_staticBody ? nullptr : RigidbodyOfBody(*body);
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsGameObjectActive())
        return false;
    const b2Vec2 p(point.x, point.y);
    // Shapes are stored in the body's frame, so the body's transform is passed along with the
    // world point. An empty list gives false.
    for (const b2Fixture* fixture : m_Fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), p))
            return true;
    return false;
}

// ---- messages ----

void Collider2D::TransformChanged(int flags)
{
    if (!IsAddedToManager())
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    // While the manager has these messages switched off, the fixtures stay as they were built.
    if (manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    if ((flags & kParentChanged) != 0)
    {
        Rigidbody2D* current = GetAttachedRigidbody();
        Rigidbody2D* found = Rigidbody2D::FindAttachedRigidbody(GetGameObject(), nullptr);
        // A new parent matters by itself only if it changes the carrying body. Moving to another
        // parent under the same body, with no other flag set, rebuilds nothing. The return keeps a
        // combined change from rebuilding twice.
        if (current != found)
        {
            Recreate(true, nullptr);
            return;
        }
    }
    // The matrix is baked into the shapes at creation, so a moved, turned or scaled collider needs
    // new ones. Passing true lets ongoing contacts continue across the swap.
    if ((flags & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0)
        Recreate(true, nullptr);
}

void Collider2D::LayersChanged()
{
    if (!m_Fixtures.empty())
        m_Fixtures.front()->Refilter();
}

// ---- stored form ----

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    // The reference travels as an instance ID in a local variable, so reading and remapping can
    // replace it before it is stored back; when writing, the same ID returns.
    int32_t material = m_Material.GetInstanceID();
    transfer.TransferPPtr(material, "m_Material", "PPtr<PhysicsMaterial2D>");
    m_Material.SetInstanceID(material);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    // Pads after the single bool, so a subclass's next field, such as a radius, starts on an
    // aligned position.
    transfer.Align();
}

// Subclasses in other source files call this template, whose body is visible only here.
template void Collider2D::Transfer(BinaryReadTransfer&);
template void Collider2D::Transfer(BinaryWriteTransfer&);
template void Collider2D::Transfer(RemapPPtrTransfer&);
template void Collider2D::Transfer(TypeTreeTransfer&);

void Collider2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Collider2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Collider2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Box and circle inherit this override, since the material is the one reference this transfer
    // adds.
    Transfer(transfer);
}

void Collider2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Collider2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace collider2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kCollider2DClassID, kBehaviourClassID, "Collider2D", sizeof(Collider2D), nullptr, true);
}
}

void RegisterCollider2DClass()
{
    // InitializeClass is handed over as a callback so that the message handlers are registered
    // along with the class.
    RegisterClassCallbacks(kCollider2DClassID, collider2d_detail::RegisterClass, Collider2D::InitializeClass, nullptr,
                           nullptr);
}
