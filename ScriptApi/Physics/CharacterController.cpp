/*
 * Moves a character and exposes its shape and movement limits to scripts, with the engine doing
 * the work behind each call. Move, SimpleMove and the centre accessors convert vectors between the
 * script and engine types through a local, while the scalar properties pass straight through. No
 * state is kept here, so the getters report what the engine answers at the time of the call.
 */
#include "ScriptApi/Physics/CharacterController.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace charactercontroller_calls
{
// The INTERNAL_CALL_ signatures list the controller as their first parameter, while the property
// signatures further down leave it out; the C++ type takes the object first in both cases.
const InternalCall<int32_t(managed::Object*, Vector3f*)> s_Move(
    "ZelvoEngine.CharacterController::INTERNAL_CALL_Move(ZelvoEngine.CharacterController,ZelvoEngine.Vector3&)");
// Gives bool where Move gives int32_t. The signature strings hold no return type, so the C++ type
// is the one place here that records the difference.
const InternalCall<bool(managed::Object*, Vector3f*)> s_SimpleMove(
    "ZelvoEngine.CharacterController::INTERNAL_CALL_SimpleMove(ZelvoEngine.CharacterController,ZelvoEngine.Vector3&)");
const InternalCall<bool(managed::Object*)> s_IsGrounded("ZelvoEngine.CharacterController::get_isGrounded()");
const InternalCall<float(managed::Object*)> s_GetRadius("ZelvoEngine.CharacterController::get_radius()");
const InternalCall<void(managed::Object*, float)> s_SetRadius(
    "ZelvoEngine.CharacterController::set_radius(System.Single)");
const InternalCall<float(managed::Object*)> s_GetHeight("ZelvoEngine.CharacterController::get_height()");
const InternalCall<void(managed::Object*, float)> s_SetHeight(
    "ZelvoEngine.CharacterController::set_height(System.Single)");
const InternalCall<float(managed::Object*)> s_GetSlopeLimit("ZelvoEngine.CharacterController::get_slopeLimit()");
const InternalCall<void(managed::Object*, float)> s_SetSlopeLimit(
    "ZelvoEngine.CharacterController::set_slopeLimit(System.Single)");
const InternalCall<float(managed::Object*)> s_GetStepOffset("ZelvoEngine.CharacterController::get_stepOffset()");
const InternalCall<void(managed::Object*, float)> s_SetStepOffset(
    "ZelvoEngine.CharacterController::set_stepOffset(System.Single)");
const InternalCall<void(managed::Object*, Vector3f*)> s_GetCenter(
    "ZelvoEngine.CharacterController::INTERNAL_get_center(ZelvoEngine.Vector3&)");
const InternalCall<void(managed::Object*, Vector3f*)> s_SetCenter(
    "ZelvoEngine.CharacterController::INTERNAL_set_center(ZelvoEngine.Vector3&)");
}  // namespace charactercontroller_calls

MANAGED_REGISTER(ZelvoEngine::CharacterController, ZelvoEngine::kEngineImage, "ZelvoEngine", "CharacterController")
{
    // Methods are registered one by one, so a new accessor needs a line here as well as its
    // declaration and its internal call.
    MANAGED_METHOD(Move);
    MANAGED_METHOD(SimpleMove);
    MANAGED_METHOD(get_isGrounded);
    MANAGED_METHOD(get_radius);
    MANAGED_METHOD(set_radius);
    MANAGED_METHOD(get_height);
    MANAGED_METHOD(set_height);
    MANAGED_METHOD(get_slopeLimit);
    MANAGED_METHOD(set_slopeLimit);
    MANAGED_METHOD(get_stepOffset);
    MANAGED_METHOD(set_stepOffset);
    MANAGED_METHOD(get_center);
    MANAGED_METHOD(set_center);
}

namespace ZelvoEngine
{
using namespace charactercontroller_calls;

int32_t CharacterController::Move(Vector3 motion)
{
    // The call takes the address of an engine vector, hence the local; the int32_t result goes
    // back to the script as it came.
    Vector3f engineValue = ToEngine(motion);
    return s_Move(this, &engineValue);
}
bool CharacterController::SimpleMove(Vector3 speed)
{
    Vector3f engineValue = ToEngine(speed);
    return s_SimpleMove(this, &engineValue);
}
// Asked of the engine on each read, so reads before and after a Move can differ.
bool CharacterController::get_isGrounded() { return s_IsGrounded(this); }
float CharacterController::get_radius() { return s_GetRadius(this); }
void CharacterController::set_radius(float value) { s_SetRadius(this, value); }
float CharacterController::get_height() { return s_GetHeight(this); }
void CharacterController::set_height(float value) { s_SetHeight(this, value); }
float CharacterController::get_slopeLimit() { return s_GetSlopeLimit(this); }
// Like the other scalar setters, this passes the number on without clamping, so any limit on it is
// the engine's to apply.
void CharacterController::set_slopeLimit(float value) { s_SetSlopeLimit(this, value); }
float CharacterController::get_stepOffset() { return s_GetStepOffset(this); }
void CharacterController::set_stepOffset(float value) { s_SetStepOffset(this, value); }
Vector3 CharacterController::get_center()
{
    // Gives the engine somewhere to write; the conversion has to follow the call, or it would
    // convert a value the engine has not yet filled.
    Vector3f value;
    s_GetCenter(this, &value);
    return FromEngine(value);
}
void CharacterController::set_center(Vector3 value)
{
    // The engine reads the centre through this pointer, and the local lasts until the call has
    // returned.
    Vector3f engineValue = ToEngine(value);
    s_SetCenter(this, &engineValue);
}
}  // namespace ZelvoEngine
