/*
 * Gives scripts the box's centre and size by way of four engine internal calls. Nothing is cached:
 * the getters ask the engine and convert the answer with FromEngine, and the setters convert with
 * ToEngine and pass the result on.
 */
#include "ScriptApi/Physics/BoxCollider.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace boxcollider_calls
{
// The four calls share one C++ type, so only the signature string tells them apart; swapping two
// strings would still compile.
const InternalCall<void(managed::Object*, Vector3f*)> s_GetCenter(
    "ZelvoEngine.BoxCollider::INTERNAL_get_center(ZelvoEngine.Vector3&)");
const InternalCall<void(managed::Object*, Vector3f*)> s_SetCenter(
    "ZelvoEngine.BoxCollider::INTERNAL_set_center(ZelvoEngine.Vector3&)");
const InternalCall<void(managed::Object*, Vector3f*)> s_GetSize(
    "ZelvoEngine.BoxCollider::INTERNAL_get_size(ZelvoEngine.Vector3&)");
const InternalCall<void(managed::Object*, Vector3f*)> s_SetSize(
    "ZelvoEngine.BoxCollider::INTERNAL_set_size(ZelvoEngine.Vector3&)");
}  // namespace boxcollider_calls

MANAGED_REGISTER(ZelvoEngine::BoxCollider, ZelvoEngine::kEngineImage, "ZelvoEngine", "BoxCollider")
{
    MANAGED_METHOD(get_center);
    MANAGED_METHOD(set_center);
    MANAGED_METHOD(get_size);
    MANAGED_METHOD(set_size);
}

namespace ZelvoEngine
{
Vector3 BoxCollider::get_center()
{
    // The call returns void and writes its answer through the pointer, so value is meaningful only
    // after it.
    Vector3f value;
    boxcollider_calls::s_GetCenter(this, &value);
    return FromEngine(value);
}
void BoxCollider::set_center(Vector3 value)
{
    Vector3f engineValue = ToEngine(value);
    boxcollider_calls::s_SetCenter(this, &engineValue);
}
Vector3 BoxCollider::get_size()
{
    Vector3f value;
    boxcollider_calls::s_GetSize(this, &value);
    return FromEngine(value);
}
void BoxCollider::set_size(Vector3 value)
{
    Vector3f engineValue = ToEngine(value);
    boxcollider_calls::s_SetSize(this, &engineValue);
}
}  // namespace ZelvoEngine
