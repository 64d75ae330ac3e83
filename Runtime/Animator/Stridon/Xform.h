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

// A fraction w of a transform, as additive layers and loop blending add it: t x w, the rotation's
// vector part x w (its scalar kept, then normalized), scale 1.
inline xform XformWeight(const xform& x, float w)
{
    xform result;
    result.t = x.t * w;
    result.q = QuatNormalize(float4{x.q.x * w, x.q.y * w, x.q.z * w, x.q.w});
    return result;
}

// From a toward b by w; b's rotation flipped onto a's side first.
inline xform XformLerp(const xform& a, const xform& b, float w)
{
    xform result;
    result.t = Lerp(a.t, b.t, w);
    result.q = QuatLerp(a.q, b.q, w);
    result.s = Lerp(a.s, b.s, w);
    return result;
}
}  // namespace stridon
