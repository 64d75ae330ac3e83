#pragma once
// The script value types as the engine's types of the same layout, for internal calls (include
// it only from .cpp files: it pulls in the engine's math headers).
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/ValueMath.h"

namespace ZelvoEngine {

inline Vector2f ToEngine(Vector2 v) { return detail::Reinterpret<Vector2f>(v); }
inline Vector3f ToEngine(Vector3 v) { return detail::Reinterpret<Vector3f>(v); }
inline Quaternionf ToEngine(Quaternion q) { return detail::Reinterpret<Quaternionf>(q); }
inline Matrix4x4f ToEngine(const Matrix4x4& m) { return detail::Reinterpret<Matrix4x4f>(m); }
inline ColorRGBA ToEngine(Color c) { return detail::Reinterpret<ColorRGBA>(c); }
inline Rectf ToEngine(Rect r) { return detail::Reinterpret<Rectf>(r); }
inline AABB ToEngine(const Bounds& b) { return detail::Reinterpret<AABB>(b); }
inline ::Ray ToEngine(const Ray& r) { return detail::Reinterpret<::Ray>(r); }

inline Vector2 FromEngine(const Vector2f& v) { return detail::Reinterpret<Vector2>(v); }
inline Vector3 FromEngine(const Vector3f& v) { return detail::Reinterpret<Vector3>(v); }
inline Quaternion FromEngine(const Quaternionf& q) { return detail::Reinterpret<Quaternion>(q); }
inline Matrix4x4 FromEngine(const Matrix4x4f& m) { return detail::Reinterpret<Matrix4x4>(m); }
inline Color FromEngine(const ColorRGBA& c) { return detail::Reinterpret<Color>(c); }
inline Rect FromEngine(const Rectf& r) { return detail::Reinterpret<Rect>(r); }
inline Bounds FromEngine(const AABB& b) { return detail::Reinterpret<Bounds>(b); }

}  // namespace ZelvoEngine
