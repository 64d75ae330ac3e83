/*
 * Turns an engine contact record into the Collision2D object that scripts receive.
 * InstallCollision2DMessageHook has to run first, so that message delivery knows
 * CreateScriptingCollision2D. That function resolves the record to the receiver's view and copies
 * it into a new object, with engine bodies and colliders replaced by their script wrappers.
 */
#include "ScriptApi/Physics/Collision2D.h"

#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Collision2DRecord.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

MANAGED_REGISTER(ZelvoEngine::Collision2D, kEngineAssemblyName, "ZelvoEngine", "Collision2D")
{
    builder.Sealed();
    MANAGED_FIELD(m_Rigidbody).Private();
    MANAGED_FIELD(m_Collider).Private();
    MANAGED_FIELD(m_Contacts).Private();
    MANAGED_FIELD(m_RelativeVelocity).Private();
    MANAGED_METHOD(get_rigidbody);
    MANAGED_METHOD(get_collider);
    MANAGED_METHOD(get_contacts);
    MANAGED_METHOD(get_relativeVelocity);
}

namespace ZelvoEngine
{
namespace
{
template <class Proxy>
managed::Ref<Proxy> WrapperOf(::Object* object)
{
    // The wrapper comes back as a plain object and is narrowed to the proxy type the field needs.
    return managed::As<Proxy>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}

Vector2 ToScript(const Vector2f& v)
{
    return Vector2(v.x, v.y);
}
}  // namespace

managed::Ref<managed::Object> CreateScriptingCollision2D(const void* record)
{
    if (record == nullptr)
        return nullptr;
    // The hook passes the record as void*, so the pointer must be to a Collision2DRecord; the cast
    // cannot check it.
    const ReceivedCollision2D received = GetReceivedCollision2D(*static_cast<const Collision2DRecord*>(record));
    managed::Ref<Collision2D> collision = managed::New<Collision2D>();
    collision->m_Rigidbody = WrapperOf<Rigidbody2D>(received.rigidbody);
    collision->m_Collider = WrapperOf<Collider2D>(received.collider);
    // With no contacts this is an empty array, not null.
    collision->m_Contacts = managed::Array<ContactPoint2D>::New(static_cast<int32_t>(received.contacts.size()));
    for (size_t i = 0; i < received.contacts.size(); ++i)
    {
        const ReceivedContactPoint2D& source = received.contacts[i];
        // A reference into the array: with a copy, the assignments below would be lost.
        ContactPoint2D& target = (*collision->m_Contacts)[static_cast<int32_t>(i)];
        target.m_Point = ToScript(source.point);
        target.m_Normal = ToScript(source.normal);
        target.m_OtherCollider = WrapperOf<Collider2D>(source.otherCollider);
        target.m_ThisCollider = WrapperOf<Collider2D>(source.collider);
    }
    collision->m_RelativeVelocity = ToScript(received.relativeVelocity);
    return collision;
}

void InstallCollision2DMessageHook()
{
    // Keep the 3D conversion another library may have installed.
    CollisionMessageHooks hooks = GetCollisionMessageHooks();
    hooks.convertCollision2D = &CreateScriptingCollision2D;
    SetCollisionMessageHooks(hooks);
}
}  // namespace ZelvoEngine
