// Joint rotations from degree-of-freedom values and back, through a joint's axes and limits.
#include <cmath>

#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
namespace
{
float Lane(const float4& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// The angle a DoF value stands for: 1 is the upper limit, -1 the lower one. A limit of the
// wrong sign passes the value through; a zero limit locks the lane.
float LimitAngle(float dof, float minimum, float maximum)
{
    // Nothing is clamped: with a maximum of 1.2, a DoF of 0.5 gives 0.6 and a DoF of 2 gives 2.4.
    if (dof >= 0)
        return maximum < 0 ? dof : (maximum == 0 ? 0 : dof * maximum);
    // Both factors are negative here, so the minus sign keeps the angle negative: a DoF of -0.5
    // with a minimum of -0.8 gives -0.4.
    return minimum > 0 ? dof : (minimum == 0 ? 0 : -dof * minimum);
}

// Undoes LimitAngle by dividing where that multiplied, so an angle past its limit reads beyond 1
// or -1. The zero-limit case also avoids a division by zero; the angle such a lane held is lost.
float LimitDoF(float angle, float minimum, float maximum)
{
    if (angle >= 0)
        return maximum < 0 ? angle : (maximum == 0 ? 0 : angle / maximum);
    return minimum > 0 ? angle : (minimum == 0 ? 0 : -angle / minimum);
}

// tan(a / 2) by the runtime's rational approximation, the half angle clamped short of ±π/2.
float HalfTangent(float angle)
{
    float h = angle * 0.5f;
    // The denominator below is only about 0.0003 at π/2 and changes sign shortly after, so without
    // the clamp an angle beyond a half turn could flip the result.
    h = h < -1.5707954f ? -1.5707954f : (h > 1.5707973f ? 1.5707973f : h);
    const float h2 = h * h;
    return h * (1.0f - 0.0957823f * h2) * Reciprocal(1.0f - 0.4291162f * h2 + 0.0097099366f * h2 * h2);
}

float SignOf(float lane) { return std::signbit(lane) ? -1.0f : 1.0f; }

float4 AxisRotation(int axis, float angle)
{
    const float s = std::sin(angle * 0.5f), c = std::cos(angle * 0.5f);
    return axis == 0 ? float4{s, 0, 0, c} : (axis == 1 ? float4{0, s, 0, c} : float4{0, 0, s, c});
}

const Axes* AxesOf(const Skeleton& skeleton, int32_t node)
{
    const int32_t id = skeleton.NodeAt(static_cast<uint32_t>(node)).m_AxesId;
    return id < 0 ? nullptr : &skeleton.m_AxesArray[static_cast<uint32_t>(id)];
}

float4 EulerXYZAngles(const float4& r)
{
    const float x = r.x, y = r.y, z = r.z, w = r.w;
    // For a unit quaternion this is minus half the sine of the y angle. Near ±0.5 the x and z
    // turns share one axis, so the whole turn goes to x and z becomes 0; elsewhere the asin stays
    // in its domain. A 60 degree turn about y gives s = -0.433 and y = 1.047.
    const float s = x * z - y * w;
    if (s >= 0.499999f)
        return {std::atan2(x * w - y * z, -x * z - y * w), -1.5707964f, 0, 0};
    if (s <= -0.499999f)
        return {std::atan2(x * y - w * z, y * y + w * w - 0.5f), 1.5707964f, 0, 0};
    return {std::atan2(x * w + y * z, z * z + w * w - 0.5f), -std::asin(2 * s), std::atan2(x * y + w * z, x * x + w * w - 0.5f),
            0};
}

// The X axis (first column of the rotation matrix) of a unit quaternion.
float4 XAxisOf(const float4& q)
{
    return {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y), 0};
}
}  // namespace

void SetNodeRotationFromDoF(const Skeleton& skeleton, SkeletonPose& local, const float4& dof, int32_t node)
{
    float4& q = local.m_X[static_cast<uint32_t>(node)].q;
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr)
    {
        // Without axes the lanes are half-angle tangents: (1, 0, 0) becomes a quarter turn about
        // x.
        q = QuatNormalize(float4{dof.x, dof.y, dof.z, 1});
        return;
    }
    float4 r;
    if (axes->m_Type == kEulerXYZAxes)
    {
        r = QuatMul(AxisRotation(2, dof.z), QuatMul(AxisRotation(1, dof.y), AxisRotation(0, dof.x)));
    }
    else
    {
        float t[3];
        for (int i = 0; i < 3; ++i)
            t[i] = HalfTangent(LimitAngle(Lane(dof, i), Lane(axes->m_Limit.m_Min, i), Lane(axes->m_Limit.m_Max, i))) *
                   SignOf(Lane(axes->m_Sgn, i));
        // Each of the two forms is the product of a roll (x, 0, 0, 1) and a swing (0, y, z, 1):
        // swing times roll for kZYRollAxes, roll times swing for kRollZYAxes. Tangents (1, 0.5, 0)
        // give (1, 0.5, -0.5, 1) in the first.
        if (axes->m_Type == kZYRollAxes)
            r = QuatNormalize(float4{t[0], t[1] + t[0] * t[2], t[2] - t[0] * t[1], 1});
        else if (axes->m_Type == kRollZYAxes)
            r = QuatNormalize(float4{t[0], t[1] - t[0] * t[2], t[2] + t[0] * t[1], 1});
        else
            r = QuatNormalize(float4{t[0], t[1], t[2], 1});
    }
    // r is expressed in the joint's own axes. GetNodeDoF strips the two outer rotations again by
    // conjugation, which needs both to be unit quaternions.
    q = QuatNormalize(QuatMul(QuatMul(axes->m_PreQ, r), QuatConj(axes->m_PostQ)));
}

void MakeZeroDoFPose(const Skeleton& skeleton, SkeletonPose& pose)
{
    for (uint32_t node = 0; node < skeleton.m_NodeCount && node < pose.m_X.size(); ++node)
        SetNodeRotationFromDoF(skeleton, pose, float4{}, static_cast<int32_t>(node));
}

float4 GetNodeDoF(const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    const float4& q = local.m_X[static_cast<uint32_t>(node)].q;
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr)
    {
        const float w = q.w == 0 ? 1e-6f : q.w;
        return {q.x / w, q.y / w, q.z / w, 0};
    }
    const float4 r = QuatNormalize(QuatMul(QuatMul(QuatConj(axes->m_PreQ), q), axes->m_PostQ));
    float4 angles;
    if (axes->m_Type == kEulerXYZAxes)
    {
        angles = EulerXYZAngles(r);
    }
    else
    {
        const float w = r.w == 0 ? 1e-6f : r.w;
        const float X = r.x / w, Y = r.y / w, Z = r.z / w;
        float t[3] = {X, Y, Z};
        if (axes->m_Type == kZYRollAxes)
        {
            // Solves the product built in SetNodeRotationFromDoF for the swing: X = 1, Y = 0.5, Z
            // = -0.5 give back 0.5 and 0.
            t[1] = (Y - X * Z) / (1 + X * X);
            t[2] = (Z + X * Y) / (1 + X * X);
        }
        else if (axes->m_Type == kRollZYAxes)
        {
            t[1] = (Y + X * Z) / (1 + X * X);
            t[2] = (Z - X * Y) / (1 + X * X);
        }
        angles = {2 * std::atan(t[0] * SignOf(axes->m_Sgn.x)), 2 * std::atan(t[1] * SignOf(axes->m_Sgn.y)),
                  2 * std::atan(t[2] * SignOf(axes->m_Sgn.z)), 0};
    }
    const Limit& limit = axes->m_Limit;
    return {LimitDoF(angles.x, limit.m_Min.x, limit.m_Max.x), LimitDoF(angles.y, limit.m_Min.y, limit.m_Max.y),
            LimitDoF(angles.z, limit.m_Min.z, limit.m_Max.z), 0};
}

// Turns q by the shortest arc that brings its x axis, taken through m_PostQ, onto that of the
// reference, so no extra turn about that axis is added. A joint without axes is left alone.
void AlignNodeAxis(const Skeleton& skeleton, const float4& reference, float4& q, int32_t node)
{
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr)
        return;
    const float4 from = XAxisOf(QuatNormalize(QuatMul(q, axes->m_PostQ)));
    const float4 to = XAxisOf(QuatNormalize(QuatMul(reference, axes->m_PostQ)));
    const float4 axis = Cross3(from, to);
    const float4 arc =
        QuatNormalize(float4{axis.x, axis.y, axis.z, Dot3(from, to) + std::sqrt(Dot3(from, from) * Dot3(to, to))});
    q = QuatNormalize(QuatMul(arc, q));
}
}  // namespace stridon
