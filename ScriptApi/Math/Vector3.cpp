/*
 * Implements the script-visible Vector3: indexing, interpolation, damping, projection, text and
 * equality. Most of it is plain float arithmetic done here, while Slerp goes to the engine through
 * an internal call and the short DampTowards fetches the frame time through another. Normalize and
 * ClampMagnitude are building blocks for Angle and DampTowards, so a change to their edge cases
 * spreads to those. The order of float operations is part of the result, as the tests compare
 * bits.
 */
#include "ScriptApi/Math/Vector3.h"

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Exception.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/TimeDeltaCall.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Math/ValueText.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Vector3> && sizeof(ZelvoEngine::Vector3) == sizeof(Vector3f));
static_assert(offsetof(ZelvoEngine::Vector3, x) == offsetof(Vector3f, x) && offsetof(ZelvoEngine::Vector3, y) == offsetof(Vector3f, y) &&
              offsetof(ZelvoEngine::Vector3, z) == offsetof(Vector3f, z));

MANAGED_REGISTER(ZelvoEngine::Vector3, kEngineAssemblyName, "ZelvoEngine", "Vector3")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}

namespace ZelvoEngine {

namespace {
const InternalCall<Vector3f(Vector3f*, Vector3f*, float)> s_Vector3Slerp("ZelvoEngine.Vector3::INTERNAL_CALL_Slerp(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&,System.Single)");

constexpr float kSmallestNormal = 1.17549435e-38f;
constexpr float kMinVectorSmoothTime = 1e-4f;

// Being noreturn, this lets get_Item end in its default case without a return value.
[[noreturn]] void ThrowBadVector3Index() {
    managed::Throw<managed::IndexOutOfRangeException>("Vector3 index out of range: use 0, 1 or 2.");
}
}  // namespace

float Vector3::get_Item(int32_t index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: ThrowBadVector3Index();
    }
}

void Vector3::set_Item(int32_t index, float value) {
    switch (index) {
        case 0: x = value; break;
        case 1: y = value; break;
        case 2: z = value; break;
        default: ThrowBadVector3Index();
    }
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    // Adding the scaled difference to a returns a exactly at t = 0, but at t = 1 the result can
    // differ from b by rounding.
    return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return INTERNAL_CALL_Slerp(a, b, t); }

Vector3 Vector3::INTERNAL_CALL_Slerp(Vector3& a, Vector3& b, float t) {
    // The engine receives pointers to these local copies, not to the caller's vectors.
    Vector3f from = ToEngine(a);
    Vector3f to = ToEngine(b);
    return FromEngine(s_Vector3Slerp(&from, &to, t));
}

Vector3 Vector3::StepTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float distance = Magnitude(delta);
    // The zero test matters when maxDistanceDelta is negative: 0 <= -1 is false, and the division
    // below would be 0 / 0.
    if (distance <= maxDistanceDelta || distance == 0) return target;
    return Vector3(delta.x / distance * maxDistanceDelta + current.x, delta.y / distance * maxDistanceDelta + current.y,
                   delta.z / distance * maxDistanceDelta + current.z);
}

Vector3 Vector3::DampTowards(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime) {
    // The infinite maxSpeed turns the speed limit off, because no finite squared length exceeds it
    // in ClampMagnitude.
    return DampTowards(current, target, velocity, smoothTime, INFINITY, gTimeGetDeltaTime());
}

Vector3 Vector3::DampTowards(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Zero and negative times are raised too. This keeps omega at about 20000 or less and stops an
    // infinite maxSpeed from being multiplied by zero below.
    if (smoothTime < kMinVectorSmoothTime) smoothTime = kMinVectorSmoothTime;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp. For x = 0.2 the divisor is 1 + 0.2 + 0.0192 + 0.00188
    // = 1.22108, so factor is 0.81895 against 0.81873. The grouping of the terms affects the last
    // bits.
    float factor = 1.0f / (((x + 1.0f) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    // change points from the target to current. Shortening it pulls adjustedTarget closer, which
    // is how maxSpeed limits the motion: speed 4 and time 0.5 allow a gap of 2.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 adjustedTarget = current - change;
    // temp must be computed before velocity is overwritten, since it needs the incoming value.
    Vector3 temp((velocity.x + omega * change.x) * deltaTime, (velocity.y + omega * change.y) * deltaTime,
                 (velocity.z + omega * change.z) * deltaTime);
    velocity = Vector3((velocity.x - omega * temp.x) * factor, (velocity.y - omega * temp.y) * factor,
                       (velocity.z - omega * temp.z) * factor);
    Vector3 output(adjustedTarget.x + (change.x + temp.x) * factor, adjustedTarget.y + (change.y + temp.y) * factor,
                   adjustedTarget.z + (change.z + temp.z) * factor);
    // Measured against the real target, not the adjusted one: the product is positive when output
    // lies beyond target as seen from current.
    if (Dot(target - current, output - target) > 0) {  // overshot the target
        output = target;
        // output already equals target, so the difference is zero and the follow stops there for a
        // nonzero deltaTime.
        velocity = (output - target) / deltaTime;
    }
    return output;
}

Vector3 Vector3::Normalize(Vector3 v) {
    float length = Magnitude(v);
    if (length > detail::kNormalizeEpsilon) return v / length;
    return Vector3(0, 0, 0);  // also for a NaN length
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float squared = Dot(onNormal, onNormal);
    // Also catches tiny normals whose square underflows: a length of 1e-20 squares to 1e-40, below
    // the limit, and the result is zero instead of an imprecise quotient.
    if (squared < kSmallestNormal) return Vector3(0, 0, 0);
    float d = Dot(vector, onNormal);
    return Vector3(d * onNormal.x / squared, d * onNormal.y / squared, d * onNormal.z / squared);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float d = Dot(Normalize(from), Normalize(to));
    // Rounding in the two normalised vectors can push the product slightly outside [-1, 1], where
    // acos returns NaN.
    if (d < -1.0f)
        d = -1.0f;
    else if (d > 1.0f)
        d = 1.0f;
    return std::acos(d) * detail::kRad2Deg;
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    // Comparing squares avoids a square root for vectors within the limit.
    if (SqrMagnitude(vector) > maxLength * maxLength) return Normalize(vector) * maxLength;
    return vector;
}

managed::Ref<managed::String> Vector3::ToString() const {
    return detail::FormatFloats("({0:F1}, {1:F1}, {2:F1})", {x, y, z});
}

managed::Ref<managed::String> Vector3::ToString(const managed::Ref<managed::String>& format) const {
    return detail::FormatFloatsAs("({0}, {1}, {2})", format, {x, y, z});
}

int32_t Vector3::GetHashCode() const {
    return detail::FloatHash(x) ^ detail::HashShl(detail::FloatHash(y), 2) ^ detail::HashShr(detail::FloatHash(z), 2);
}

bool Vector3::Equals(managed::Object* other) const {
    if (other == nullptr || other->GetClass() != StaticClass()) return false;
    Vector3 that = managed::Unbox<Vector3>(other);
    return detail::SameFloat(x, that.x) && detail::SameFloat(y, that.y) && detail::SameFloat(z, that.z);
}

bool operator==(Vector3 a, Vector3 b) { return Vector3::SqrMagnitude(a - b) < detail::kEqualityBound; }
bool operator!=(Vector3 a, Vector3 b) { return Vector3::SqrMagnitude(a - b) >= detail::kEqualityBound; }

}  // namespace ZelvoEngine

// These pair with the extern template declarations in Vector3.h; without them, units that use the
// lists would fail to link.
template class managed::List<ZelvoEngine::Vector2>;
template class managed::List<ZelvoEngine::Vector3>;
