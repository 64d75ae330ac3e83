/*
 * Binds Collider2D to the script runtime and forwards its one property to the engine through an
 * internal call.
 */
#include "ScriptApi/Physics/Collider2D.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Physics/Rigidbody2D.h"

MANAGED_REGISTER(ZelvoEngine::Collider2D, kEngineAssemblyName, "ZelvoEngine", "Collider2D")
{
    MANAGED_METHOD(get_attachedRigidbody);
}

namespace ZelvoEngine
{
namespace
{
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_GetAttachedRigidbody(
    "ZelvoEngine.Collider2D::get_attachedRigidbody()");
}  // namespace

managed::Ref<Rigidbody2D> Collider2D::get_attachedRigidbody()
{
    // The call returns a plain managed object, which is narrowed here to the declared type.
    return managed::As<Rigidbody2D>(s_GetAttachedRigidbody(this));
}
}  // namespace ZelvoEngine
