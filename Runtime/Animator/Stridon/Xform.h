#pragma once
// A transform of the animation runtime: translation t, rotation q and scale s.

#include "Runtime/Animator/Stridon/Quaternion.h"

namespace stridon
{
struct xform
{
    float4 t;
    float4 q{0, 0, 0, 1};
    float4 s{1, 1, 1, 1};
};

// a ∘ b: b placed under a.
inline xform XformMul(const xform& a, const xform& b)
{
    xform result;
    result.t = a.t + QuatRotate(a.q, a.s * b.t);
    result.q = QuatNormalize(QuatMul(a.q, b.q));
    result.s = a.s * b.s;
    return result;
}

// The local transform whose global is `global` under the parent `parent`.
inline xform XformInvMul(const xform& parent, const xform& global)
{
    xform result;
    const float4 inverseScale = Reciprocal(parent.s);
    result.t = QuatRotate(QuatConj(parent.q), global.t - parent.t) * inverseScale;
    result.q = QuatNormalize(QuatMul(QuatConj(parent.q), global.q));
    result.s = global.s * inverseScale;
    return result;
}

// The inverse of a transform without scale: (conj(q) rotating -t, conj(q)).
inline xform XformInverse(const xform& x)
{
    xform result;
    result.q = QuatConj(x.q);
    result.t = QuatRotate(result.q, -x.t);
    return result;
}
}  // namespace stridon
