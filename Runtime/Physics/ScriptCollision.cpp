/*
 * Builds a script-level collision from an engine record by writing straight into managed memory at
 * field offsets looked up by name. CreateScriptCollision first checks classes, layout and fields,
 * then fills the contact array, and makes the collision object last, so a failure on the way
 * returns null and not a half-filled object. Message dispatch gets in through ConvertCollision,
 * which the install function puts into the shared hooks and which passes the record to the physics
 * module interface.
 */
#include "Runtime/Physics/ScriptCollision.h"

#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/CollisionRecord.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptingPhysicsRecords.h"

namespace scriptcollision_detail
{
managed::Ref<managed::Object> Wrap(::Object* object)
{
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(object));
}

// Where a collision's fields are; null when the class lacks one.
struct CollisionFieldOffsets
{
    const managed::Field* relativeVelocity = nullptr;
    const managed::Field* rigidbody = nullptr;
    const managed::Field* collider = nullptr;
    const managed::Field* contacts = nullptr;

    explicit CollisionFieldOffsets(const managed::Class& klass)
        : relativeVelocity(klass.FindField(kCollisionRelativeVelocityField)),
          rigidbody(klass.FindField(kCollisionRigidbodyField)), collider(klass.FindField(kCollisionColliderField)),
          contacts(klass.FindField(kCollisionContactsField))
    {
    }
    bool Complete() const
    {
        return relativeVelocity != nullptr && rigidbody != nullptr && collider != nullptr && contacts != nullptr;
    }
};

// The offset counts from the start of the managed object. Nothing checks the type, so T must match
// the field's declared type exactly, or neighbouring fields are overwritten.
template <class T>
T& FieldOf(managed::Object& object, const managed::Field& field)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&object) + field.offset);
}

// The hook receives an untyped pointer, which must point to a CollisionRecord. Without a physics
// module or a record the result is a null reference.
managed::Ref<managed::Object> ConvertCollision(const void* record)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr || record == nullptr)
        return {};
    return physics->CreateScriptCollision(*static_cast<const CollisionRecord*>(record));
}
}  // namespace scriptcollision_detail

using namespace scriptcollision_detail;

managed::Ref<managed::Object> CreateScriptCollision(const CollisionRecord& record)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // The engine writes contact points in place, so their layout must be ours.
    if (common.collision == nullptr || common.contactPoint == nullptr ||
        common.contactPoint->GetValueSize() != sizeof(ScriptingContactPoint))
        return {};
    CollisionFieldOffsets offsets(*common.collision);
    // Checked before anything is allocated, because the writes further down dereference the four
    // field pointers without a test.
    if (!offsets.Complete())
        return {};
    ReceivedCollision received = GetReceivedCollision(record);
    int count = static_cast<int>(received.contacts.size());
    managed::Ref<managed::ArrayBase> contacts =
        CreateScriptingArray(common.contactPoint, sizeof(ScriptingContactPoint), count);
    if (contacts.IsNull())
        return {};
    for (int i = 0; i < count; ++i)
    {
        const ReceivedContactPoint& from = received.contacts[static_cast<size_t>(i)];
        // A reference into the array's own storage, so the assignments below fill the element in
        // place; its size must equal the value size tested above.
        auto& to = *static_cast<ScriptingContactPoint*>(
            ScriptingArrayElementPtr(contacts.Get(), i, sizeof(ScriptingContactPoint)));
        to.point = from.point;
        to.normal = from.normal;
        to.thisCollider = Wrap(from.thisCollider);
        to.otherCollider = Wrap(from.otherCollider);
    }

    managed::Ref<managed::Object> collision;
    // An exception while the instance is made stops here and becomes a null result, so callers
    // have one kind of failure to handle.
    try
    {
        collision = common.collision->CreateInstance();
    }
    catch (...)
    {
        return {};
    }
    if (collision.IsNull())
        return {};
    FieldOf<Vector3f>(*collision, *offsets.relativeVelocity) = received.relativeVelocity;
    FieldOf<managed::Ref<managed::Object>>(*collision, *offsets.rigidbody) = Wrap(received.rigidbody);
    FieldOf<managed::Ref<managed::Object>>(*collision, *offsets.collider) = Wrap(received.collider);
    FieldOf<managed::Ref<managed::ArrayBase>>(*collision, *offsets.contacts) = contacts;
    return collision;
}

void InstallScriptCollisionHook()
{
    // The present hooks are read first and written back with one member changed, so hooks
    // installed by others survive.
    CollisionMessageHooks hooks = GetCollisionMessageHooks();
    hooks.convertCollision = &ConvertCollision;
    SetCollisionMessageHooks(hooks);
}
