// PartBase: the steps several concrete parts share, splitting off a unit of a stack and a wheel's
// drive along the ground.
#include "Game/Contraption/PartBase.h"

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/Collision.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

// Returns null when the copy can't be made, so callers have to test the result. The copy is moved
// to this part's own position.
Ref<ZelvoEngine::GameObject> PartBase::CloneObjectInPlace()
{
    Ref<ZelvoEngine::GameObject> clone =
        managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(get_gameObject().Get()));
    if (clone)
        clone->get_transform()->set_position(get_transform()->get_position());
    return clone;
}

// `unit` must not be null. `clone` is used only when there is a contraption, and must not be null
// then.
void PartBase::AppendUnitInSameCell(const Ref<PartBase>& unit, const Ref<ZelvoEngine::GameObject>& clone)
{
    // The cell is not copied with the object.
    unit->gridX = gridX;
    unit->gridY = gridY;
    unit->rotation = rotation;
    if (!contraption)
        return;
    // The cell and rotation are filled in first, so the contraption receives a unit that already
    // knows its place.
    contraption->AddPart(unit);
    clone->get_transform()->set_parent(contraption->get_transform());
}

bool PartBase::FirstContactDirection(const Ref<ZelvoEngine::Collision>& collision, const Ref<ZelvoEngine::Collider>& ignored,
                                     Vector3 from, Vector3& direction)
{
    Ref<managed::Array<ZelvoEngine::ContactPoint>> contacts = collision ? collision->get_contacts() : nullptr;
    const int32_t count = contacts ? contacts->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const ZelvoEngine::ContactPoint& contact = (*contacts)[i];
        // Contacts made by the ignored collider don't count. If no other contact is left,
        // `direction` stays untouched and the result is false.
        if (contact.get_thisCollider().Get() == ignored.Get())
            continue;
        direction = (contact.get_point() - from).get_normalized();
        return true;
    }
    return false;
}

void PartBase::DriveAlongGround(const Ref<ZelvoEngine::Rigidbody>& own, Ref<ZelvoEngine::Rigidbody>& groundBody,
                                const Ref<ZelvoEngine::Collider>& ground, bool lookUp, Vector3 tangent, float push,
                                Vector3 point)
{
    if (own)
        own->AddForceAtPosition(tangent * push, point);
    // `groundBody` works both ways: a body found here stays in the caller's reference, so later
    // calls skip the lookup.
    if (!groundBody && lookUp && ground)
        if (Ref<ZelvoEngine::Transform> parent = ground->get_transform()->get_parent())
            groundBody = parent->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>();
    // The ground gets the opposite push at the same point. A kinematic body is left out because
    // forces don't move it.
    if (groundBody && !groundBody->get_isKinematic())
        groundBody->AddForceAtPosition(tangent * -push, point);
}
}  // namespace Game
