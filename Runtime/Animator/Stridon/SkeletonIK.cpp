// Limb stretching and the two-bone limb solver.
#include <cmath>

#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
namespace
{
float4 Position(const SkeletonPose& global, int32_t node) { return global.m_X[static_cast<uint32_t>(node)].t; }

float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// The shortest rotation that takes direction a onto direction b.
float4 ShortestArc(const float4& a, const float4& b)
{
    // Cross product and dot plus length product form an unscaled quaternion of half the angle, so
    // no trigonometry is needed: perpendicular unit vectors give w = 1 and a quarter turn.
    const float4 axis = Cross3(a, b);
    return QuatNormalize(float4{axis.x, axis.y, axis.z, Dot3(a, b) + std::sqrt(Dot3(a, a) * Dot3(b, b))});
}

float4 BlendRotation(const float4& from, const float4& to, float weight)
{
    // q and -q are the same rotation; flipping the sign makes the blend take the short way round.
    const float s = Dot4(from, to) < 0 ? -1.0f : 1.0f;
    return QuatNormalize(from + (to * s - from) * weight);
}
}  // namespace

void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const float4& goal, float stretch,
                 SkeletonPose& local, SkeletonPose& global)
{
    (void)skeleton;
    const float4 pTop = Position(global, top), pMid = Position(global, mid), pEnd = Position(global, end);
    const float length = Length3(pMid - pTop) + Length3(pEnd - pMid);
    const float reach = Length3(goal - pTop) * Reciprocal(length);
    if (reach <= 1 - stretch)
        return;
    // With stretch 0.1 the limb starts to grow at 90% of its length and reaches the full factor of
    // 1.1 at 110%. At a reach of 1, k is 0.5 and the factor 1.025.
    const float k = Clamp((reach - (1 - stretch)) * Reciprocal(2 * stretch), 0, 1);
    const float factor = 1 + stretch * k * k;
    // Both offsets grow by the same factor, which keeps the limb's proportions. global still holds
    // the unstretched limb afterwards and has to be recomputed.
    local.m_X[static_cast<uint32_t>(mid)].t = local.m_X[static_cast<uint32_t>(mid)].t * factor;
    local.m_X[static_cast<uint32_t>(end)].t = local.m_X[static_cast<uint32_t>(end)].t * factor;
}

// Bends mid until the limb has the right length, then swings top to aim it at the goal. The
// globals of mid's ancestors must be valid on entry, since the first pass starts at mid.
void SolveTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const float4& goal,
                    SkeletonPose& local, SkeletonPose& global, float weight)
{
    xform& topLocal = local.m_X[static_cast<uint32_t>(top)];
    xform& midLocal = local.m_X[static_cast<uint32_t>(mid)];
    const float4 keptTop = topLocal.q;
    const float4 keptMid = midLocal.q;
    if (weight <= 0)
    {
        // Nothing of the solution is kept: the limb stays exactly as it was.
        SkeletonPoseComputeGlobalChain(skeleton, local, global, end, top);
        return;
    }

    const float4 dof = GetNodeDoF(skeleton, local, mid);
    SetNodeRotationFromDoF(skeleton, local, float4{dof.x, 0, 0.9f * dof.z, 0}, mid);
    SkeletonPoseComputeGlobalChain(skeleton, local, global, end, mid);

    const float4 pTop = Position(global, top), pMid = Position(global, mid), pEnd = Position(global, end);
    const float a = Length3(pMid - pTop), b = Length3(pEnd - pMid);
    const float twoAB = Reciprocal(2 * a * b);
    // Law of cosines for the inner angle at mid: two bones of length 1 and a goal at distance 1
    // give 60 degrees. The clamp makes a goal out of reach ask for a straight limb instead of
    // producing a NaN.
    const float current = std::acos(Clamp((a * a + b * b - Dot3(pEnd - pTop, pEnd - pTop)) * twoAB, -1, 1));
    const float wanted = std::acos(Clamp((a * a + b * b - Dot3(goal - pTop, goal - pTop)) * twoAB, -1, 1));
    const float4 axis = Cross3(pMid - pTop, pEnd - pMid);
    const float axisLength = Length3(axis);
    // A straight limb has no bending plane, so this step leaves mid as it is.
    if (axisLength > 0)
    {
        const float4 n = axis * Reciprocal(axisLength);
        // A positive turn about n closes the angle, hence current minus wanted; the quaternion
        // takes half of it.
        const float half = (current - wanted) * 0.5f;
        const float s = std::sin(half);
        const float4 bend{n.x * s, n.y * s, n.z * s, std::cos(half)};
        xform& midGlobal = global.m_X[static_cast<uint32_t>(mid)];
        midGlobal.q = QuatNormalize(QuatMul(bend, midGlobal.q));
        SkeletonPoseComputeLocalChain(skeleton, global, local, mid, mid);
    }
    midLocal.q = weight >= 1 ? midLocal.q : BlendRotation(keptMid, midLocal.q, weight);

    // The blend may have changed mid, so the end is placed again before the limb is aimed. pTop
    // still holds, because nothing has moved top.
    SkeletonPoseComputeGlobalChain(skeleton, local, global, end, mid);
    const float4 reached = Position(global, end);
    xform& topGlobal = global.m_X[static_cast<uint32_t>(top)];
    topGlobal.q = QuatNormalize(QuatMul(ShortestArc(reached - pTop, goal - pTop), topGlobal.q));
    SkeletonPoseComputeLocalChain(skeleton, global, local, top, top);
    // At weight 0.5 only 0.0625 of the old top rotation comes back, while mid is blended halfway.
    const float back = (1 - weight) * (1 - weight) * (1 - weight) * (1 - weight);
    if (back > 0)
        topLocal.q = BlendRotation(topLocal.q, keptTop, back);
    SkeletonPoseComputeGlobalChain(skeleton, local, global, end, top);
}
}  // namespace stridon
