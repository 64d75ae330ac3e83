#pragma once
// The float components of a curve value (float, Vector3f, Quaternionf), for code that works on
// each component alike.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

namespace curve_detail
{
inline int ComponentCount(const float&) { return 1; }
inline int ComponentCount(const Vector3f&) { return 3; }
inline int ComponentCount(const Quaternionf&) { return 4; }

inline float* Components(float& v) { return &v; }
inline float* Components(Vector3f& v) { return v.GetPtr(); }
inline float* Components(Quaternionf& v) { return v.GetPtr(); }
inline const float* Components(const float& v) { return &v; }
inline const float* Components(const Vector3f& v) { return v.GetPtr(); }
inline const float* Components(const Quaternionf& v) { return v.GetPtr(); }
}  // namespace curve_detail
