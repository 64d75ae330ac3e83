// Vector3, Quaternion, Matrix4x4, Bounds and Mathf: the operations the engine's math library does.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Core/Log.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/VectorOperations.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/PerlinNoise.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace mathcalls_detail
{
// Components are in x, y, z, w order. The rotation calls return it when their input is too short
// to give a direction.
const Quaternionf kIdentity(0.0f, 0.0f, 0.0f, 1.0f);

Vector3f Vector3_Slerp(Vector3f* from, Vector3f* to, float t)
{
    // NaN passes the clamp on purpose.
    if (t > 1.0f)
        t = 1.0f;
    // The clamp makes t = 1.5 return the end vector and t = -0.2 the start.
    // Quaternion_UnclampedSlerp has no such step.
    if (t < 0.0f)
        t = 0.0f;
    return Vector3Slerp(*from, *to, t);
}

// The axis need not be unit length: dividing the sine by its length normalises it. For 90 degrees
// about (0, 2, 0), half is 0.785 and s is 0.354, giving (0, 0.707, 0, 0.707).
Quaternionf Quaternion_AngleAxis(float degrees, Vector3f* axis)
{
    float length = Magnitude(*axis);
    // Written as a negated test so that a NaN length also gives the identity, which length <=
    // 0.000001f would let through.
    if (!(length > 0.000001f))
        return kIdentity;
    float half = degrees / 360.0f * 2.0f * 3.1415927f * 0.5f;
    float s = std::sin(half) / length;
    return Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

Quaternionf Quaternion_FromToRotation(Vector3f* from, Vector3f* to)
{
    float fromLength = Magnitude(*from);
    float toLength = Magnitude(*to);
    if (fromLength < 0.00001f || toLength < 0.00001f)
        return kIdentity;
    // Both vectors are scaled to unit length first, so only their directions count. The test above
    // keeps the divisions away from zero.
    return FromToRotation(*from / fromLength, *to / toLength);
}

Quaternionf Quaternion_LookRotation(Vector3f* forward, Vector3f* up)
{
    Quaternionf result;
    // The up vector is used only on this path. If no rotation can be built from the pair, the code
    // below works from forward alone.
    if (LookRotation(*forward, *up, result))
        return result;
    float length = Magnitude(*forward);
    // Turns +Z onto the forward direction and leaves the roll to FromToRotation. Only a forward
    // vector of nearly zero length gets to the message.
    if (length > 0.00001f)
        return FromToRotation(Vector3f(0.0f, 0.0f, 1.0f), *forward / length);
    LogString("Look rotation viewing vector is zero");
    return kIdentity;
}

// t goes on unclamped, so values outside 0 to 1 reach QuaternionSlerp as they are.
Quaternionf Quaternion_UnclampedSlerp(Quaternionf* from, Quaternionf* to, float t)
{
    return QuaternionSlerp(*from, *to, t);
}

// The conjugate equals the inverse only for unit quaternions, so callers must pass a normalised
// one.
Quaternionf Quaternion_Inverse(Quaternionf* q)
{
    return Conjugate(*q);
}

Vector3f Quaternion_ToEulerRad(Quaternionf* q)
{
    float length = Magnitude(*q);
    // Normalised before the conversion, so (0, 0, 0, 2) reads the same as the identity. A length
    // near zero would blow up in the division and is replaced by the identity.
    Quaternionf unit = length < 0.00001f ? kIdentity : *q / length;
    return QuaternionToEuler(unit);
}

Quaternionf Quaternion_FromEulerRad(Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

// A matrix that cannot be inverted gives the zero matrix, with no error. Matrix4x4_Invert also
// reports it.
Matrix4x4f Matrix4x4_Inverse(Matrix4x4f* m)
{
    Matrix4x4f result;
    if (!m->Invert(result))
        result.SetZero();
    return result;
}

bool Matrix4x4_Invert(Matrix4x4f* m, Matrix4x4f* out)
{
    // Computed in a local and stored last, so m and out may point to the same matrix.
    Matrix4x4f result;
    bool invertible = m->Invert(result);
    if (!invertible)
        result.SetZero();
    *out = result;
    return invertible;
}

Matrix4x4f Matrix4x4_Transpose(Matrix4x4f* m)
{
    // Transposes a copy, leaving the caller's matrix as it was.
    Matrix4x4f result = *m;
    result.Transpose();
    return result;
}

bool Matrix4x4_IsIdentity(Matrix4x4f* m)
{
    // Compared with a tolerance, so small rounding errors still count as identity.
    return m->IsIdentity(0.00001f);
}

Matrix4x4f Matrix4x4_TRS(Vector3f* position, Quaternionf* rotation, Vector3f* scale)
{
    Matrix4x4f result;
    result.SetTRS(*position, *rotation, *scale);
    return result;
}

Matrix4x4f Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f result;
    result.SetOrtho(left, right, bottom, top, zNear, zFar);
    return result;
}

Matrix4x4f Matrix4x4_Perspective(float fieldOfView, float aspect, float zNear, float zFar)
{
    Matrix4x4f result;
    result.SetPerspective(fieldOfView, aspect, zNear, zFar);
    return result;
}

// Points on a face are inside, since both comparisons include equality. The negated condition
// makes a NaN coordinate count as outside.
bool Bounds_Contains(AABB* box, Vector3f* point)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        float low = box->center[axis] - box->extents[axis];
        float high = box->center[axis] + box->extents[axis];
        if (!((*point)[axis] >= low && (*point)[axis] <= high))
            return false;
    }
    return true;
}

// Sums the squared overshoot per axis, and is 0 inside the box. With centre 0 and extents 1, the
// point (3, 0, 2) gives 2*2 + 0 + 1*1 = 5.
float Bounds_SqrDistance(AABB* box, Vector3f* point)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        float low = box->center[axis] - box->extents[axis];
        float high = box->center[axis] + box->extents[axis];
        float outside = 0.0f;
        if ((*point)[axis] < low)
            outside = low - (*point)[axis];
        else if ((*point)[axis] > high)
            outside = (*point)[axis] - high;
        sum += outside * outside;
    }
    return sum;
}

// Intersects the ray's parameter ranges between the box's three pairs of planes. From the origin
// along +Z, a box at (0, 0, 5) with extents 1 leaves 4 to 6 and the distance is 4. On a miss,
// distance is not written.
bool Bounds_IntersectRay(::Ray* ray, AABB* box, float* distance)
{
    float entry = -INFINITY;
    float exit = INFINITY;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A zero component gives an infinite inverse. With the origin strictly between the planes
        // the range runs from -infinity to infinity, so that axis limits nothing.
        float inverse = 1.0f / ray->direction[axis];
        float offset = box->center[axis] - ray->origin[axis];
        float t1 = (offset + box->extents[axis]) * inverse;
        float t2 = (offset - box->extents[axis]) * inverse;
        // min and max sort the two plane hits, because a negative direction swaps them.
        entry = std::max(entry, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
        // An empty range is a miss, and a negative exit means the box lies behind the origin. With
        // the origin inside, the entry is negative and is returned as such.
        if (exit < entry || exit < 0.0f)
            return false;
    }
    *distance = entry;
    return true;
}

// Copies the highest set bit of v - 1 into all lower bits, then adds 1. For 5, 4 becomes 7 and the
// result is 8. Subtracting first keeps 8 at 8, and 0 wraps around and back to 0.
uint32_t NextPowerOfTwo(uint32_t v)
{
    v -= 1;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return v + 1;
}

int32_t Mathf_NextPowerOfTwo(int32_t value)
{
    return static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(value)));
}

int32_t Mathf_ClosestPowerOfTwo(int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    uint32_t next = NextPowerOfTwo(v);
    uint32_t previous = next / 2;
    // A tie goes to the larger power: 5 is nearer to 4, but 6 lies 2 from both 4 and 8 and gives
    // 8.
    return static_cast<int32_t>(v - previous < next - v ? previous : next);
}

float Mathf_PerlinNoise(float x, float y)
{
    // Maps noise from -0.69 to 0.793 onto 0 to 1, so raw 0 becomes about 0.465. There is no clamp
    // after it.
    return (PerlinNoise(x, y) + 0.69f) / 1.483f;
}
}  // namespace mathcalls_detail

using namespace mathcalls_detail;

void RegisterMathCalls()
{
    // Vectors, quaternions, matrices and bounds arrive by pointer, plain numbers by value.
    RegisterInternalCall("ZelvoEngine.Vector3::INTERNAL_CALL_Slerp", &Vector3_Slerp);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_AngleAxis", &Quaternion_AngleAxis);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_FromToRotation", &Quaternion_FromToRotation);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_LookRotation", &Quaternion_LookRotation);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp", &Quaternion_UnclampedSlerp);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_Inverse", &Quaternion_Inverse);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", &Quaternion_ToEulerRad);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", &Quaternion_FromEulerRad);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::INTERNAL_CALL_Inverse", &Matrix4x4_Inverse);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::INTERNAL_CALL_Transpose", &Matrix4x4_Transpose);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::INTERNAL_CALL_Invert", &Matrix4x4_Invert);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::get_isIdentity", &Matrix4x4_IsIdentity);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::INTERNAL_CALL_TRS", &Matrix4x4_TRS);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::Ortho", &Matrix4x4_Ortho);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::Perspective", &Matrix4x4_Perspective);
    RegisterInternalCall("ZelvoEngine.Bounds::INTERNAL_CALL_Internal_Contains", &Bounds_Contains);
    RegisterInternalCall("ZelvoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance", &Bounds_SqrDistance);
    RegisterInternalCall("ZelvoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay", &Bounds_IntersectRay);
    RegisterInternalCall("ZelvoEngine.Mathf::ClosestPowerOfTwo", &Mathf_ClosestPowerOfTwo);
    RegisterInternalCall("ZelvoEngine.Mathf::NextPowerOfTwo", &Mathf_NextPowerOfTwo);
    RegisterInternalCall("ZelvoEngine.Mathf::PerlinNoise", &Mathf_PerlinNoise);
}
