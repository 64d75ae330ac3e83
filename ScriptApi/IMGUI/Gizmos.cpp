/*
 * Passes debug-drawing requests from script code on to the engine's internal calls. A drawing
 * method takes its arguments by value and hands those copies by reference to an INTERNAL_ method.
 * That one converts them with ToEngine into locals and gives the locals' addresses to one of the
 * InternalCall objects at the top. Colour and matrix take the same path, so the class itself
 * stores neither.
 */
#include "ScriptApi/IMGUI/Gizmos.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/EngineValues.h"

// Both levels are registered, the by-value methods and the INTERNAL_ ones. A method added to the
// class needs its own entry here.
MANAGED_REGISTER(ZelvoEngine::Gizmos, ZelvoEngine::kEngineImage, "ZelvoEngine", "Gizmos")
{
    builder.Sealed();
    MANAGED_METHOD(DrawLine);
    MANAGED_METHOD(DrawRay);
    MANAGED_METHOD(DrawWireSphere);
    MANAGED_METHOD(DrawSphere);
    MANAGED_METHOD(DrawWireCube);
    MANAGED_METHOD(DrawCube);
    MANAGED_METHOD(DrawIcon);
    MANAGED_METHOD(set_color);
    MANAGED_METHOD(set_matrix);
    MANAGED_METHOD(INTERNAL_CALL_DrawLine);
    MANAGED_METHOD(INTERNAL_CALL_DrawWireSphere);
    MANAGED_METHOD(INTERNAL_CALL_DrawSphere);
    MANAGED_METHOD(INTERNAL_CALL_DrawWireCube);
    MANAGED_METHOD(INTERNAL_CALL_DrawCube);
    MANAGED_METHOD(INTERNAL_CALL_DrawIcon);
    MANAGED_METHOD(INTERNAL_set_color);
    MANAGED_METHOD(INTERNAL_set_matrix);
}

namespace ZelvoEngine {

namespace {
// The text names the method and its parameter types, and the template argument has to describe the
// same list: a parameter marked & is a pointer here, System.Single a float. Change the two
// together.
const InternalCall<void(Vector3f*, Vector3f*)> s_DrawLine(
    "ZelvoEngine.Gizmos::INTERNAL_CALL_DrawLine(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)");
const InternalCall<void(Vector3f*, float)> s_DrawWireSphere(
    "ZelvoEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(ZelvoEngine.Vector3&,System.Single)");
const InternalCall<void(Vector3f*, float)> s_DrawSphere("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawSphere(ZelvoEngine.Vector3&,System.Single)");
const InternalCall<void(Vector3f*, Vector3f*)> s_DrawWireCube(
    "ZelvoEngine.Gizmos::INTERNAL_CALL_DrawWireCube(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)");
const InternalCall<void(Vector3f*, Vector3f*)> s_DrawCube(
    "ZelvoEngine.Gizmos::INTERNAL_CALL_DrawCube(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)");
const InternalCall<void(Vector3f*, managed::String*, bool)> s_DrawIcon(
    "ZelvoEngine.Gizmos::INTERNAL_CALL_DrawIcon(ZelvoEngine.Vector3&,System.String,System.Boolean)");
const InternalCall<void(ColorRGBA*)> s_SetColor("ZelvoEngine.Gizmos::INTERNAL_set_color(ZelvoEngine.Color&)");
const InternalCall<void(Matrix4x4f*)> s_SetMatrix("ZelvoEngine.Gizmos::INTERNAL_set_matrix(ZelvoEngine.Matrix4x4&)");
}  // namespace

void Gizmos::DrawLine(Vector3 from, Vector3 to) { INTERNAL_CALL_DrawLine(from, to); }

void Gizmos::DrawRay(Vector3 from, Vector3 direction)
{
    // The direction is not normalised, so its length is the length of the line: from (1, 0, 0)
    // with direction (0, 2, 0) ends at (1, 2, 0).
    Vector3 to = from + direction;
    INTERNAL_CALL_DrawLine(from, to);
}

void Gizmos::DrawWireSphere(Vector3 center, float radius) { INTERNAL_CALL_DrawWireSphere(center, radius); }
void Gizmos::DrawSphere(Vector3 center, float radius) { INTERNAL_CALL_DrawSphere(center, radius); }
void Gizmos::DrawWireCube(Vector3 center, Vector3 size) { INTERNAL_CALL_DrawWireCube(center, size); }
void Gizmos::DrawCube(Vector3 center, Vector3 size) { INTERNAL_CALL_DrawCube(center, size); }
// Scaling is always allowed on this path; only a direct call of INTERNAL_CALL_DrawIcon can pass
// false.
void Gizmos::DrawIcon(Vector3 center, managed::Ref<managed::String> name) { INTERNAL_CALL_DrawIcon(center, std::move(name), true); }
void Gizmos::set_color(Color value) { INTERNAL_set_color(value); }
void Gizmos::set_matrix(Matrix4x4 value) { INTERNAL_set_matrix(value); }

void Gizmos::INTERNAL_CALL_DrawLine(Vector3& from, Vector3& to)
{
    // The engine gets pointers to these locals, which end with the method, so they are valid only
    // during the call. Anything written through them would not reach the caller's vectors.
    Vector3f engineFrom = ToEngine(from), engineTo = ToEngine(to);
    s_DrawLine(&engineFrom, &engineTo);
}

void Gizmos::INTERNAL_CALL_DrawWireSphere(Vector3& center, float radius)
{
    Vector3f engineCenter = ToEngine(center);
    s_DrawWireSphere(&engineCenter, radius);
}

void Gizmos::INTERNAL_CALL_DrawSphere(Vector3& center, float radius)
{
    Vector3f engineCenter = ToEngine(center);
    s_DrawSphere(&engineCenter, radius);
}

void Gizmos::INTERNAL_CALL_DrawWireCube(Vector3& center, Vector3& size)
{
    Vector3f engineCenter = ToEngine(center), engineSize = ToEngine(size);
    s_DrawWireCube(&engineCenter, &engineSize);
}

void Gizmos::INTERNAL_CALL_DrawCube(Vector3& center, Vector3& size)
{
    Vector3f engineCenter = ToEngine(center), engineSize = ToEngine(size);
    s_DrawCube(&engineCenter, &engineSize);
}

void Gizmos::INTERNAL_CALL_DrawIcon(Vector3& center, managed::Ref<managed::String> name, bool allowScaling)
{
    Vector3f engineCenter = ToEngine(center);
    // The call borrows a raw pointer; the name parameter holds its reference until the call has
    // returned.
    s_DrawIcon(&engineCenter, name.Get(), allowScaling);
}

void Gizmos::INTERNAL_set_color(Color& value)
{
    ColorRGBA engineColor = ToEngine(value);
    s_SetColor(&engineColor);
}

void Gizmos::INTERNAL_set_matrix(Matrix4x4& value)
{
    // The whole matrix is converted on each set.
    Matrix4x4f engineMatrix = ToEngine(value);
    s_SetMatrix(&engineMatrix);
}

}  // namespace ZelvoEngine
