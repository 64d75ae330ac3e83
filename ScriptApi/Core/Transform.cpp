/*
 * Carries a script's transform calls to the engine and converts values on the way. Vectors,
 * rotations and matrices cross by address in the engine's own types, with ToEngine and FromEngine
 * applied at the border by a few small helpers. World Euler angles, the three axes, Translate and
 * Rotate are built here from those basic reads and writes, so one script call may make several
 * engine calls. No transform data is kept on this side, and objects the engine returns are cast to
 * Transform before a script gets them.
 */
#include "ScriptApi/Core/Transform.h"

#include <cstring>

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/TransformChildEnumerator.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using TransformVectorAccess = InternalCall<void(managed::Object*, Vector3f*)>;
using TransformRotationAccess = InternalCall<void(managed::Object*, Quaternionf*)>;
using TransformMatrixAccess = InternalCall<void(managed::Object*, Matrix4x4f*)>;
using TransformPointConversion = InternalCall<Vector3f(managed::Object*, Vector3f*)>;

// Getters and setters share one handle type because both pass a pointer: a getter's call fills the
// value behind it, a setter's call reads it. The compiler cannot check the type against the name,
// so a change to one needs the same change to the other.
const TransformVectorAccess s_TransformGetPosition("ZelvoEngine.Transform::INTERNAL_get_position(ZelvoEngine.Vector3&)");
const TransformVectorAccess s_TransformSetPosition("ZelvoEngine.Transform::INTERNAL_set_position(ZelvoEngine.Vector3&)");
const TransformVectorAccess s_TransformGetLocalPosition("ZelvoEngine.Transform::INTERNAL_get_localPosition(ZelvoEngine.Vector3&)");
const TransformVectorAccess s_TransformSetLocalPosition("ZelvoEngine.Transform::INTERNAL_set_localPosition(ZelvoEngine.Vector3&)");
const TransformVectorAccess s_TransformSetLocalEulerAngles("ZelvoEngine.Transform::INTERNAL_set_localEulerAngles(ZelvoEngine.Vector3&)");
const TransformRotationAccess s_TransformGetRotation("ZelvoEngine.Transform::INTERNAL_get_rotation(ZelvoEngine.Quaternion&)");
const TransformRotationAccess s_TransformSetRotation("ZelvoEngine.Transform::INTERNAL_set_rotation(ZelvoEngine.Quaternion&)");
const TransformRotationAccess s_TransformGetLocalRotation("ZelvoEngine.Transform::INTERNAL_get_localRotation(ZelvoEngine.Quaternion&)");
const TransformRotationAccess s_TransformSetLocalRotation("ZelvoEngine.Transform::INTERNAL_set_localRotation(ZelvoEngine.Quaternion&)");
const TransformVectorAccess s_TransformGetLocalScale("ZelvoEngine.Transform::INTERNAL_get_localScale(ZelvoEngine.Vector3&)");
const TransformVectorAccess s_TransformSetLocalScale("ZelvoEngine.Transform::INTERNAL_set_localScale(ZelvoEngine.Vector3&)");
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_TransformGetParentInternal("ZelvoEngine.Transform::get_parentInternal()");
const InternalCall<void(managed::Object*, managed::Object*)> s_TransformSetParentInternal(
    "ZelvoEngine.Transform::set_parentInternal(ZelvoEngine.Transform)");
const InternalCall<void(managed::Object*, managed::Object*, bool)> s_TransformSetParent(
    "ZelvoEngine.Transform::SetParent(ZelvoEngine.Transform,System.Boolean)");
const TransformMatrixAccess s_TransformGetWorldToLocal("ZelvoEngine.Transform::INTERNAL_get_worldToLocalMatrix(ZelvoEngine.Matrix4x4&)");
const TransformMatrixAccess s_TransformGetLocalToWorld("ZelvoEngine.Transform::INTERNAL_get_localToWorldMatrix(ZelvoEngine.Matrix4x4&)");
const InternalCall<void(managed::Object*, Vector3f*, float)> s_TransformRotateAroundInternal(
    "ZelvoEngine.Transform::INTERNAL_CALL_RotateAroundInternal(ZelvoEngine.Transform,ZelvoEngine.Vector3&,System.Single)");
// Unlike the property calls, these return their result by value; the pointer only carries the
// input.
const TransformPointConversion s_TransformTransformDirection(
    "ZelvoEngine.Transform::INTERNAL_CALL_TransformDirection(ZelvoEngine.Transform,ZelvoEngine.Vector3&)");
const TransformPointConversion s_TransformTransformPoint(
    "ZelvoEngine.Transform::INTERNAL_CALL_TransformPoint(ZelvoEngine.Transform,ZelvoEngine.Vector3&)");
const TransformPointConversion s_TransformInverseTransformPoint(
    "ZelvoEngine.Transform::INTERNAL_CALL_InverseTransformPoint(ZelvoEngine.Transform,ZelvoEngine.Vector3&)");
const InternalCall<int32_t(managed::Object*)> s_TransformGetChildCount("ZelvoEngine.Transform::get_childCount()");
const InternalCall<void(managed::Object*)> s_TransformSetAsFirstSibling("ZelvoEngine.Transform::SetAsFirstSibling()");
const InternalCall<managed::Ref<managed::Object>(managed::Object*, managed::String*)> s_TransformFind("ZelvoEngine.Transform::Find(System.String)");
const InternalCall<managed::Ref<managed::Object>(managed::Object*, int32_t)> s_TransformGetChild("ZelvoEngine.Transform::GetChild(System.Int32)");
// Pi / 180, so 90 degrees become about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr const char* kRectTransformParentWarning =
    "The parent of a RectTransform was set through the parent property, which keeps its world position, rotation "
    "and scale. Use SetParent instead; with keepWorldValues false it keeps the local layout.";

using TransformTranslateVector = void (ZelvoEngine::Transform::*)(ZelvoEngine::Vector3, ZelvoEngine::Space);
using TransformTranslateFloats = void (ZelvoEngine::Transform::*)(float, float, float, ZelvoEngine::Space);
using TransformRotateEuler = void (ZelvoEngine::Transform::*)(ZelvoEngine::Vector3, ZelvoEngine::Space);
using TransformRotateAxis = void (ZelvoEngine::Transform::*)(ZelvoEngine::Vector3, float, ZelvoEngine::Space);
using TransformInversePoint = ZelvoEngine::Vector3 (ZelvoEngine::Transform::*)(ZelvoEngine::Vector3);
using TransformInverseFloats = ZelvoEngine::Vector3 (ZelvoEngine::Transform::*)(float, float, float);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Transform, ZelvoEngine::kEngineImage, "ZelvoEngine", "Transform")
{
    // Declares the interface on the managed type, matching the C++ base class, so that code going
    // through IEnumerable can walk the children.
    builder.template Implements<managed::IEnumerable>();
    MANAGED_METHOD(get_position);
    MANAGED_METHOD(set_position);
    MANAGED_METHOD(get_localPosition);
    MANAGED_METHOD(set_localPosition);
    MANAGED_METHOD(set_localEulerAngles);
    MANAGED_METHOD(get_eulerAngles);
    MANAGED_METHOD(set_eulerAngles);
    MANAGED_METHOD(get_rotation);
    MANAGED_METHOD(set_rotation);
    MANAGED_METHOD(get_localRotation);
    MANAGED_METHOD(set_localRotation);
    MANAGED_METHOD(get_localScale);
    MANAGED_METHOD(set_localScale);
    MANAGED_METHOD(get_right);
    MANAGED_METHOD(get_up);
    MANAGED_METHOD(get_forward);
    MANAGED_METHOD(get_worldToLocalMatrix);
    MANAGED_METHOD(get_localToWorldMatrix);
    MANAGED_METHOD(get_parent);
    MANAGED_METHOD(set_parent);
    MANAGED_METHOD(get_parentInternal);
    MANAGED_METHOD(set_parentInternal);
    MANAGED_METHOD(SetParent);
    // An overloaded name alone does not say which function is meant, so the member pointer types
    // above pick one. A new overload needs its own alias and its own line.
    MANAGED_METHOD_OVERLOAD(Translate, TransformTranslateVector);
    MANAGED_METHOD_OVERLOAD(Translate, TransformTranslateFloats);
    MANAGED_METHOD_OVERLOAD(Rotate, TransformRotateEuler);
    MANAGED_METHOD_OVERLOAD(Rotate, TransformRotateAxis);
    MANAGED_METHOD(RotateAroundInternal);
    MANAGED_METHOD(TransformDirection);
    MANAGED_METHOD(TransformPoint);
    MANAGED_METHOD_OVERLOAD(InverseTransformPoint, TransformInversePoint);
    MANAGED_METHOD_OVERLOAD(InverseTransformPoint, TransformInverseFloats);
    MANAGED_METHOD(get_childCount);
    MANAGED_METHOD(SetAsFirstSibling);
    MANAGED_METHOD(Find);
    MANAGED_METHOD(FindByName);
    MANAGED_METHOD(GetChild);
    MANAGED_METHOD(GetEnumerator);
}

namespace ZelvoEngine
{
namespace
{
// A value-type property read: the engine fills a zeroed local; when it raises, nothing is returned.
// Inline into each property: the position is read and written by many scripts every frame.
[[gnu::always_inline]] inline Vector3 ReadVector(const TransformVectorAccess& call, Transform* self)
{
    Vector3f value{};
    call(self, &value);
    return FromEngine(value);
}

[[gnu::always_inline]] inline void WriteVector(const TransformVectorAccess& call, Transform* self, Vector3 value)
{
    // The engine gets the address of a converted copy, which lives only until this function
    // returns. The caller's value is never touched.
    Vector3f local = ToEngine(value);
    call(self, &local);
}

// Same steps as ReadVector for a rotation, but without forced inlining.
Quaternion ReadRotation(const TransformRotationAccess& call, Transform* self)
{
    Quaternionf value{};
    call(self, &value);
    return FromEngine(value);
}

void WriteRotation(const TransformRotationAccess& call, Transform* self, Quaternion value)
{
    Quaternionf local = ToEngine(value);
    call(self, &local);
}

Matrix4x4 ReadMatrix(const TransformMatrixAccess& call, Transform* self)
{
    Matrix4x4f value{};
    call(self, &value);
    return FromEngine(value);
}

// Shared by the direction and point conversions, which differ only in the engine call they pass
// in.
Vector3 Convert(const TransformPointConversion& call, Transform* self, Vector3 value)
{
    Vector3f local = ToEngine(value);
    return FromEngine(call(self, &local));
}
}  // namespace

void Transform::ReadPosition(Vector3& output)
{
    // The copy below moves raw bytes, so both types need the same size and the same order of
    // components. This line checks only the size; reordering the fields of either type would still
    // compile and mix up the axes.
    static_assert(sizeof(Vector3) == sizeof(Vector3f));
    Vector3f value;
    s_TransformGetPosition(this, &value);
    // Copied as memory: through FromEngine's returned value the copy took a detour over registers.
    std::memcpy(&output, &value, sizeof output);
}
void Transform::WritePosition(const Vector3& value) { WriteVector(s_TransformSetPosition, this, value); }
Vector3 Transform::get_localPosition() { return ReadVector(s_TransformGetLocalPosition, this); }
void Transform::set_localPosition(Vector3 value) { WriteVector(s_TransformSetLocalPosition, this, value); }
void Transform::set_localEulerAngles(Vector3 value) { WriteVector(s_TransformSetLocalEulerAngles, this, value); }
// Worked out from the world rotation, since the angles themselves are not stored. Angles read back
// can therefore differ from those set: 370 degrees about an axis is the same rotation as 10.
Vector3 Transform::get_eulerAngles() { return get_rotation().get_eulerAngles(); }
void Transform::set_eulerAngles(Vector3 value) { set_rotation(Quaternion::Euler(value)); }
Quaternion Transform::get_rotation() { return ReadRotation(s_TransformGetRotation, this); }
void Transform::set_rotation(Quaternion value) { WriteRotation(s_TransformSetRotation, this, value); }
Quaternion Transform::get_localRotation() { return ReadRotation(s_TransformGetLocalRotation, this); }
void Transform::set_localRotation(Quaternion value) { WriteRotation(s_TransformSetLocalRotation, this, value); }
Vector3 Transform::get_localScale() { return ReadVector(s_TransformGetLocalScale, this); }
void Transform::set_localScale(Vector3 value) { WriteVector(s_TransformSetLocalScale, this, value); }
// Turns the unit X axis by the world rotation. Scale plays no part, and an unrotated transform
// gives (1, 0, 0). The up and forward axes work alike with Y and Z, each with its own read of the
// rotation.
Vector3 Transform::get_right() { return get_rotation() * Vector3(1, 0, 0); }
Vector3 Transform::get_up() { return get_rotation() * Vector3(0, 1, 0); }
Vector3 Transform::get_forward() { return get_rotation() * Vector3(0, 0, 1); }
Matrix4x4 Transform::get_worldToLocalMatrix() { return ReadMatrix(s_TransformGetWorldToLocal, this); }
Matrix4x4 Transform::get_localToWorldMatrix() { return ReadMatrix(s_TransformGetLocalToWorld, this); }

managed::Ref<Transform> Transform::get_parent() { return get_parentInternal(); }

void Transform::set_parent(managed::Ref<Transform> value)
{
    // Exactly RectTransform: a subclass does not count.
    if (GetClass() == RectTransform::StaticClass())
    {
        Debug::LogWarning(managed::String::FromUtf8(kRectTransformParentWarning), managed::Ref<Object>(this));
    }
    // Runs with or without the warning: the warning informs the script and does not stop the
    // change.
    set_parentInternal(std::move(value));
}

managed::Ref<Transform> Transform::get_parentInternal() { return managed::Cast<Transform>(s_TransformGetParentInternal(this)); }
void Transform::set_parentInternal(managed::Ref<Transform> value) { s_TransformSetParentInternal(this, value.Get()); }
// Gives no warning for a RectTransform, because here the caller states whether the world values
// are kept.
void Transform::SetParent(managed::Ref<Transform> parent, bool keepWorldValues)
{
    s_TransformSetParent(this, parent.Get(), keepWorldValues);
}

// Moves the position by the translation, first turned by TransformDirection unless the space is
// World. If that turns (0, 0, 1) into (1, 0, 0), a transform at (5, 0, 0) ends at (6, 0, 0), while
// in World space it ends at (5, 0, 1).
void Transform::Translate(Vector3 translation, Space relativeTo)
{
    Vector3 position = get_position();
    // The test is against World, so any other value acts as Self. Both Rotate overloads test
    // against Self instead, so there any other value acts as World.
    Vector3 delta = relativeTo != Space::World ? TransformDirection(translation) : translation;
    set_position(position + delta);
}

void Transform::Translate(float x, float y, float z, Space relativeTo) { Translate(Vector3(x, y, z), relativeTo); }

// Self changes the local rotation and any other space the world rotation, so the two paths read
// and write different properties.
void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
    Quaternion rotation = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self)
    {
        // The new turn stands on the right, so it applies about the object's own, already turned
        // axes. Swapping the factors would turn about the parent's axes.
        set_localRotation(get_localRotation() * rotation);
        return;
    }
    // rotation * ((Inverse(rotation) * q) * rotation), each read of rotation its own engine call.
    Quaternion r1 = get_rotation();
    Quaternion r2 = get_rotation();
    Quaternion r3 = get_rotation();
    Quaternion t1 = Quaternion::Inverse(r2) * rotation;
    Quaternion t2 = t1 * r3;
    // With three equal reads r1 and Inverse(r2) cancel, which leaves rotation * r3: the turn
    // applied about the world axes. The longer form rounds differently, so shortening it can
    // change the last bits of the result.
    set_rotation(r1 * t2);
}

// Turns about an axis by an angle. A Self axis is first converted with TransformDirection, so both
// spaces share the single engine call at the end.
void Transform::Rotate(Vector3 axis, float angle, Space relativeTo)
{
    if (relativeTo == Space::Self)
        axis = TransformDirection(axis);
    // The engine call takes radians while scripts pass degrees: 180 arrives as about 3.1416. The
    // axis is passed on without being normalized here.
    RotateAroundInternal(axis, angle * kDegreesToRadians);
}

// Scripts can call this directly too, and then no conversion happens: 90 would mean 90 radians,
// more than 14 full turns.
void Transform::RotateAroundInternal(Vector3 axis, float radians)
{
    Vector3f local = ToEngine(axis);
    s_TransformRotateAroundInternal(this, &local, radians);
}

Vector3 Transform::TransformDirection(Vector3 direction) { return Convert(s_TransformTransformDirection, this, direction); }
Vector3 Transform::TransformPoint(Vector3 position) { return Convert(s_TransformTransformPoint, this, position); }
Vector3 Transform::InverseTransformPoint(Vector3 position) { return Convert(s_TransformInverseTransformPoint, this, position); }
// Builds a vector and uses the overload above, so both forms give the same result.
Vector3 Transform::InverseTransformPoint(float x, float y, float z) { return InverseTransformPoint(Vector3(x, y, z)); }

// Asked from the engine at each call, so a loop that tests it again sees children added or removed
// meanwhile.
int32_t Transform::get_childCount() { return s_TransformGetChildCount(this); }
void Transform::SetAsFirstSibling() { s_TransformSetAsFirstSibling(this); }
managed::Ref<Transform> Transform::Find(managed::Ref<managed::String> name)
{
    return managed::Cast<Transform>(s_TransformFind(this, name.Get()));
}
// A second name for Find, with the same lookup and the same result.
managed::Ref<Transform> Transform::FindByName(managed::Ref<managed::String> name) { return Find(std::move(name)); }
// The index goes on unchecked; the range error described in the header comes out of the engine
// call.
managed::Ref<Transform> Transform::GetChild(int32_t index) { return managed::Cast<Transform>(s_TransformGetChild(this, index)); }

managed::IEnumerator Transform::GetEnumerator()
{
    // The enumerator receives a reference to this transform, not a list of its children, so
    // nothing is collected before the walk begins.
    return managed::New<TransformChildEnumerator>(managed::Ref<Transform>(this));
}
}  // namespace ZelvoEngine

// Supplies the code that the extern template line in the header tells other sources not to
// generate. Without it they would fail to link, and it may stand in only one source file.
template class managed::List<managed::Ref<ZelvoEngine::Transform>>;
