// Transform and Behaviour: positions, rotations, scales, parenting, children, path lookup and the
// enabled state.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"

namespace transformcalls_detail
{
// Inline: every transform call starts here, and the position accessors run every frame.
inline Transform& ResolveTransform(managed::Object* wrapper)
{
    // The cast itself checks nothing at run time, so the class ID passed here must be the one of
    // the type cast to.
    return static_cast<Transform&>(ResolveObject(wrapper, kTransformClassID));
}

// A value shorter than this stores the identity.
constexpr float kDegenerateRotationLength = 0.00001f;

// Gives the local rotation setters a unit quaternion: (0, 0, 0, 2) has length 2 and becomes (0, 0,
// 0, 1), while (0, 0, 0, 0) cannot be divided by its length and becomes the identity.
Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    float length = Magnitude(q);
    // Written as a negated >= so that a NaN length, for which every ordered comparison is false,
    // also ends in the identity. A plain < would let it through to the division.
    if (!(length >= kDegenerateRotationLength))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return q / length;
}

// A parent argument: null, destroyed or not a transform means no parent.
Transform* ResolveParent(managed::Object* wrapper)
{
    // The class is tested again on the result before the unchecked cast. The null test has to come
    // first, because IsDerivedFrom is called through the pointer.
    Object* object = ScriptingWrapperToObject(wrapper, kTransformClassID);
    return object != nullptr && object->IsDerivedFrom(kTransformClassID) ? static_cast<Transform*>(object) : nullptr;
}

// The getters for vectors, quaternions and matrices write through a pointer supplied by the caller
// instead of returning the value.
void Transform_GetPosition(managed::Object* self, Vector3f* output)
{
    *output = ResolveTransform(self).GetPosition();
}

void Transform_SetPosition(managed::Object* self, Vector3f* position)
{
    ResolveTransform(self).SetPosition(*position);
}

void Transform_GetLocalPosition(managed::Object* self, Vector3f* output)
{
    *output = ResolveTransform(self).GetLocalPosition();
}

void Transform_SetLocalPosition(managed::Object* self, Vector3f* position)
{
    ResolveTransform(self).SetLocalPosition(*position);
}

// Takes degrees, builds the quaternion from radians and stores it through the same normalizing
// step as Transform_SetLocalRotation.
void Transform_SetLocalEulerAngles(managed::Object* self, Vector3f* degrees)
{
    Transform& transform = ResolveTransform(self);
    // The factor turns degrees into radians: 90 becomes about 1.5708. It is applied to all three
    // components before the conversion.
    transform.SetLocalRotation(NormalizedOrIdentity(EulerToQuaternion(*degrees * 0.017453294f)));
}

void Transform_GetRotation(managed::Object* self, Quaternionf* output)
{
    *output = ResolveTransform(self).GetRotation();
}

void Transform_SetRotation(managed::Object* self, Quaternionf* rotation)
{
    ResolveTransform(self).SetRotation(*rotation);
}

void Transform_GetLocalRotation(managed::Object* self, Quaternionf* output)
{
    *output = ResolveTransform(self).GetLocalRotation();
}

// Script code can pass any four floats, so the value is brought to unit length before it is
// stored; one too short to normalize, or with a NaN in it, resets the local rotation to the
// identity.
void Transform_SetLocalRotation(managed::Object* self, Quaternionf* rotation)
{
    ResolveTransform(self).SetLocalRotation(NormalizedOrIdentity(*rotation));
}

void Transform_GetLocalScale(managed::Object* self, Vector3f* output)
{
    *output = ResolveTransform(self).GetLocalScale();
}

void Transform_SetLocalScale(managed::Object* self, Vector3f* scale)
{
    ResolveTransform(self).SetLocalScale(*scale);
}

managed::Ref<managed::Object> Transform_GetParent(managed::Object* self)
{
    return WrapObject(ResolveTransform(self).GetParent());
}

// Has no flag for the placement and always asks for kWorldPositionStays, which makes it equal to
// Transform_SetParent with true.
void Transform_SetParentInternal(managed::Object* self, managed::Object* parent)
{
    // The object itself is resolved before the parent argument is looked at, so a problem with
    // self is met first.
    Transform& transform = ResolveTransform(self);
    transform.SetParent(ResolveParent(parent), Transform::kWorldPositionStays);
}

// The parent is treated as in Transform_SetParentInternal: an unusable one does not stop the call
// but is passed on as null.
void Transform_SetParent(managed::Object* self, managed::Object* parent, bool worldPositionStays)
{
    Transform& transform = ResolveTransform(self);
    transform.SetParent(ResolveParent(parent),
                        worldPositionStays ? Transform::kWorldPositionStays : Transform::kLocalPositionStays);
}

void Transform_GetWorldToLocalMatrix(managed::Object* self, Matrix4x4f* output)
{
    *output = ResolveTransform(self).GetWorldToLocalMatrix();
}

void Transform_GetLocalToWorldMatrix(managed::Object* self, Matrix4x4f* output)
{
    *output = ResolveTransform(self).GetLocalToWorldMatrix();
}

// The angle goes on exactly as given, with no degree conversion like the one in
// Transform_SetLocalEulerAngles.
void Transform_RotateAround(managed::Object* self, Vector3f* axis, float angle)
{
    ResolveTransform(self).RotateAroundAxis(*axis, angle);
}

// This and the two point conversions take their input by pointer but return the vector by value,
// unlike the getters with an output parameter. The script declarations have to agree with that
// form.
Vector3f Transform_TransformDirection(managed::Object* self, Vector3f* direction)
{
    return ResolveTransform(self).TransformDirection(*direction);
}

Vector3f Transform_TransformPoint(managed::Object* self, Vector3f* point)
{
    return ResolveTransform(self).TransformPoint(*point);
}

Vector3f Transform_InverseTransformPoint(managed::Object* self, Vector3f* point)
{
    return ResolveTransform(self).InverseTransformPoint(*point);
}

int32_t Transform_GetChildCount(managed::Object* self)
{
    return ResolveTransform(self).GetChildCount();
}

void Transform_SetAsFirstSibling(managed::Object* self)
{
    ResolveTransform(self).SetAsFirstSibling();
}

managed::Ref<managed::Object> Transform_Find(managed::Object* self, managed::String* path)
{
    Transform& transform = ResolveTransform(self);
    // The converted path is a temporary that lives until the end of the full expression, so its
    // character pointer is valid throughout the search. Keeping that pointer in a variable for a
    // later statement would leave it dangling.
    return WrapObject(transform.FindDescendant(ScriptingStringToCpp(path).c_str()));
}

// Unlike a parent argument that cannot be used, a bad index is an error raised to the script.
managed::Ref<managed::Object> Transform_GetChild(managed::Object* self, int32_t index)
{
    Transform& transform = ResolveTransform(self);
    // With 3 children, indices 0 to 2 pass while -1 and 3 raise; with no children every index
    // raises. The code relies on the raise not returning, since GetChild would otherwise be handed
    // the bad index.
    if (index < 0 || index >= transform.GetChildCount())
        RaiseZelvoException("Transform child out of bounds");
    return WrapObject(transform.GetChild(index));
}

// The counterpart of ResolveTransform for the three Behaviour calls. Here too the class ID and the
// cast type must be changed together.
Behaviour& ResolveBehaviour(managed::Object* self)
{
    return static_cast<Behaviour&>(ResolveObject(self, kBehaviourClassID));
}

bool Behaviour_GetEnabled(managed::Object* self)
{
    return ResolveBehaviour(self).GetEnabled();
}

void Behaviour_SetEnabled(managed::Object* self, bool enabled)
{
    ResolveBehaviour(self).SetEnabled(enabled);
}

// Answers from whether the behaviour is added to its manager, not from the flag that
// Behaviour_GetEnabled reads, so the two calls can give different results for the same object.
bool Behaviour_GetIsActiveAndEnabled(managed::Object* self)
{
    return ResolveBehaviour(self).IsAddedToManager();
}
}  // namespace transformcalls_detail

using namespace transformcalls_detail;

// The names with INTERNAL_ belong to functions that pass vectors, quaternions or matrices by
// pointer; the others pass only objects, strings, integers and booleans. A new call that handles
// one of those structures should follow the same split.
void RegisterTransformCalls()
{
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_position", &Transform_GetPosition);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_position", &Transform_SetPosition);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_localPosition", &Transform_GetLocalPosition);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_localPosition", &Transform_SetLocalPosition);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_localEulerAngles", &Transform_SetLocalEulerAngles);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_rotation", &Transform_GetRotation);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_rotation", &Transform_SetRotation);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_localRotation", &Transform_GetLocalRotation);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_localRotation", &Transform_SetLocalRotation);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_localScale", &Transform_GetLocalScale);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_localScale", &Transform_SetLocalScale);
    RegisterInternalCall("ZelvoEngine.Transform::get_parentInternal", &Transform_GetParent);
    // The parent property and the SetParent method are separate entries with separate functions,
    // because only the method carries the worldPositionStays argument.
    RegisterInternalCall("ZelvoEngine.Transform::set_parentInternal", &Transform_SetParentInternal);
    RegisterInternalCall("ZelvoEngine.Transform::SetParent", &Transform_SetParent);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_worldToLocalMatrix", &Transform_GetWorldToLocalMatrix);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_localToWorldMatrix", &Transform_GetLocalToWorldMatrix);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_CALL_RotateAroundInternal", &Transform_RotateAround);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_CALL_TransformDirection", &Transform_TransformDirection);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_CALL_TransformPoint", &Transform_TransformPoint);
    RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_CALL_InverseTransformPoint", &Transform_InverseTransformPoint);
    RegisterInternalCall("ZelvoEngine.Transform::get_childCount", &Transform_GetChildCount);
    RegisterInternalCall("ZelvoEngine.Transform::SetAsFirstSibling", &Transform_SetAsFirstSibling);
    RegisterInternalCall("ZelvoEngine.Transform::Find", &Transform_Find);
    RegisterInternalCall("ZelvoEngine.Transform::GetChild", &Transform_GetChild);
    RegisterInternalCall("ZelvoEngine.Behaviour::get_enabled", &Behaviour_GetEnabled);
    RegisterInternalCall("ZelvoEngine.Behaviour::set_enabled", &Behaviour_SetEnabled);
    RegisterInternalCall("ZelvoEngine.Behaviour::get_isActiveAndEnabled", &Behaviour_GetIsActiveAndEnabled);
}
