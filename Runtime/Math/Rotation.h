#pragma once
// Conversions between the engine's rotation forms and the rotations built from directions.
// Euler angles (x, y, z) in radians mean Ry(y) × Rx(x) × Rz(z): z applies first, then x, then y.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

class Matrix3x3f;

Quaternionf EulerToQuaternion(const Vector3f& euler);
// Angles wrapped into [-0.0001, 2π - 0.0001].
Vector3f QuaternionToEuler(const Quaternionf& q);
// False in the two gimbal cases (|m12| ≥ 0.999), where z is 0.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler);
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);

// Columns right, up, forward. False for a degenerate view or up; out is left unwritten
// when the basis is not orthonormal.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out);
// The quaternion is written only on success.
bool LookRotation(const Vector3f& view, const Vector3f& up, Quaternionf& out);
Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to);

// t is not clamped.
Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t);
float QuaternionAngularDistance(const Quaternionf& q1, const Quaternionf& q2);
