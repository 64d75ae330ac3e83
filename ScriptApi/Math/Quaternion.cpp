/*
 * Gives script code its rotation type. Building, inverting and interpolating rotations, and
 * converting them to and from Euler angles, go to the engine: a by-value method calls its
 * INTERNAL_CALL_ counterpart, which converts the arguments, makes the call and converts the
 * result. Angles between rotations, limited turns and the degree-radian conversion for Euler
 * angles are worked out here on top of those calls.
 */
#include "ScriptApi/Math/Quaternion.h"

#include "Platform/Managed/Boxing.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Math/ValueText.h"
#include "ScriptApi/Math/Vector4.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Quaternion> && sizeof(ZelvoEngine::Quaternion) == sizeof(Quaternionf));
// x and w are the first and last of four floats, so with equal sizes these two offsets fix the
// ends of the layout.
static_assert(offsetof(ZelvoEngine::Quaternion, x) == offsetof(Quaternionf, x) &&
              offsetof(ZelvoEngine::Quaternion, w) == offsetof(Quaternionf, w));

MANAGED_REGISTER(ZelvoEngine::Quaternion, kEngineAssemblyName, "ZelvoEngine", "Quaternion")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
    MANAGED_FIELD(w);
}

namespace ZelvoEngine {

namespace {
const InternalCall<Quaternionf(float, Vector3f*)> s_QuaternionAngleAxis("ZelvoEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,ZelvoEngine.Vector3&)");
const InternalCall<Quaternionf(Vector3f*, Vector3f*)> s_QuaternionFromToRotation("ZelvoEngine.Quaternion::INTERNAL_CALL_FromToRotation(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)");
const InternalCall<Quaternionf(Vector3f*, Vector3f*)> s_QuaternionLookRotation("ZelvoEngine.Quaternion::INTERNAL_CALL_LookRotation(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)");
const InternalCall<Quaternionf(Quaternionf*, Quaternionf*, float)> s_QuaternionUnclampedSlerp("ZelvoEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp(ZelvoEngine.Quaternion&,ZelvoEngine.Quaternion&,System.Single)");
const InternalCall<Quaternionf(Quaternionf*)> s_QuaternionInverse("ZelvoEngine.Quaternion::INTERNAL_CALL_Inverse(ZelvoEngine.Quaternion&)");
// The two Euler calls work in radians; get_eulerAngles and Euler convert from and to degrees
// around them.
const InternalCall<Vector3f(Quaternionf*)> s_QuaternionToEulerRad("ZelvoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(ZelvoEngine.Quaternion&)");
const InternalCall<Quaternionf(Vector3f*)> s_QuaternionFromEulerRad("ZelvoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(ZelvoEngine.Vector3&)");
}  // namespace

// Taking axis by value gives the reference parameter a named object to bind to, so callers may
// pass temporaries. The wrappers below do the same.
Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) { return INTERNAL_CALL_AngleAxis(angle, axis); }
Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    return INTERNAL_CALL_FromToRotation(fromDirection, toDirection);
}
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) { return INTERNAL_CALL_LookRotation(forward, upwards); }
Quaternion Quaternion::UnclampedSlerp(Quaternion from, Quaternion to, float t) { return INTERNAL_CALL_UnclampedSlerp(from, to, t); }
Quaternion Quaternion::Inverse(Quaternion rotation) { return INTERNAL_CALL_Inverse(rotation); }
Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation) { return INTERNAL_CALL_Internal_ToEulerRad(rotation); }
Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler) { return INTERNAL_CALL_Internal_FromEulerRad(euler); }

Quaternion Quaternion::INTERNAL_CALL_AngleAxis(float angle, Vector3& axis) {
    Vector3f engineAxis = ToEngine(axis);
    return FromEngine(s_QuaternionAngleAxis(angle, &engineAxis));
}

Quaternion Quaternion::INTERNAL_CALL_FromToRotation(Vector3& fromDirection, Vector3& toDirection) {
    Vector3f from = ToEngine(fromDirection), to = ToEngine(toDirection);
    return FromEngine(s_QuaternionFromToRotation(&from, &to));
}

Quaternion Quaternion::INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards) {
    Vector3f engineForward = ToEngine(forward), engineUp = ToEngine(upwards);
    return FromEngine(s_QuaternionLookRotation(&engineForward, &engineUp));
}

// t is handed on without clamping; TurnTowards depends on this for negative steps.
Quaternion Quaternion::INTERNAL_CALL_UnclampedSlerp(Quaternion& from, Quaternion& to, float t) {
    Quaternionf engineFrom = ToEngine(from), engineTo = ToEngine(to);
    return FromEngine(s_QuaternionUnclampedSlerp(&engineFrom, &engineTo, t));
}

Quaternion Quaternion::INTERNAL_CALL_Inverse(Quaternion& rotation) {
    Quaternionf engineRotation = ToEngine(rotation);
    return FromEngine(s_QuaternionInverse(&engineRotation));
}

Vector3 Quaternion::INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation) {
    Quaternionf engineRotation = ToEngine(rotation);
    return FromEngine(s_QuaternionToEulerRad(&engineRotation));
}

Quaternion Quaternion::INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler) {
    Vector3f engineEuler = ToEngine(euler);
    return FromEngine(s_QuaternionFromEulerRad(&engineEuler));
}

Quaternion Quaternion::TurnTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Prevents a division by zero below. Angle also returns 0 when the dot product is NaN, so that
    // case ends here with to as well.
    if (angle == 0) return to;
    // With 90 degrees between the rotations and a limit of 30, t is 1/3. A limit of 120 gives
    // about 1.33, which is cut to 1 so that the turn stops at to.
    float t = maxDegreesDelta / angle;
    if (t > 1) t = 1;  // a negative t stays negative
    // A negative limit arrives here as a negative t and asks for a rotation on the far side of
    // from, away from to.
    return UnclampedSlerp(from, to, t);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, but their dot products with a third quaternion have opposite
    // signs; the absolute value makes them give the same angle.
    float d = std::fabs(Dot(a, b));
    // Rounding can lift d slightly above 1, where acos returns NaN. Writing the test as a negation
    // also catches a NaN d, which d >= 1.0f would let through; both cases give an angle of 0.
    if (!(d < 1.0f)) d = 1.0f;
    // For unit quaternions acos gives half the angle, hence the doubling. Identity against a
    // quarter turn has d near 0.7071, acos gives 0.7854, and the result is 1.5708 radians, or 90
    // degrees.
    return std::acos(d) * 2.0f * detail::kRad2Deg;
}

Vector3 Quaternion::get_eulerAngles() const { return Internal_ToEulerRad(*this) * detail::kRad2Deg; }

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Euler(0, 90, 0) passes on about (0, 1.5708, 0).
    return Internal_FromEulerRad(Vector3(x * detail::kDeg2Rad, y * detail::kDeg2Rad, z * detail::kDeg2Rad));
}

Quaternion Quaternion::Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }

managed::Ref<managed::String> Quaternion::ToString() const {
    return detail::FormatFloats(detail::kFourFloatsFormat, {x, y, z, w});
}

int32_t Quaternion::GetHashCode() const { return detail::HashOfFour(x, y, z, w); }

bool Quaternion::Equals(managed::Object* other) const {
    // Must precede Unbox, which reads the object as a Quaternion.
    if (other == nullptr || other->GetClass() != StaticClass()) return false;
    Quaternion that = managed::Unbox<Quaternion>(other);
    // Compares components, not rotations: a unit q and its negation are unequal here although
    // Angle puts them 0 degrees apart.
    return detail::SameFloat(x, that.x) && detail::SameFloat(y, that.y) && detail::SameFloat(z, that.z) &&
           detail::SameFloat(w, that.w);
}

}  // namespace ZelvoEngine
