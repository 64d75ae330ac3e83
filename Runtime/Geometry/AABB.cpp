/*
 * Measures, grows and transforms boxes held as centre and half sizes. The transform functions move
 * the centre as a point and send the extents separately through RotateExtents, so translation does
 * not reach the half sizes; TransformAABBSlow instead gathers the moved corners in a MinMaxAABB.
 * No state is kept between calls, and out may be the input box.
 */
#include "Runtime/Geometry/AABB.h"

#include <cmath>

#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"

void AABB::GetVertices(Vector3f out[8]) const
{
    for (int k = 0; k < 8; ++k)
    {
        out[k] = Vector3f(center.x + ((k & 1) ? extents.x : -extents.x),
                          center.y + ((k & 2) ? extents.y : -extents.y),
                          center.z + ((k & 4) ? extents.z : -extents.z));
    }
}

bool AABB::IsInside(const Vector3f& point) const
{
    for (int i = 0; i < 3; ++i)
        if (point[i] < center[i] - extents[i] || point[i] > center[i] + extents[i])
            return false;
    return true;
}

void AABB::Encapsulate(const Vector3f& point)
{
    // The box is widened as two corners because one side may move alone: x from -1 to 1 given x =
    // 3 yields min -1 and max 3, hence centre 1 and extent 2.
    Vector3f min = Min(center - extents, point);
    Vector3f max = Max(center + extents, point);
    center = (max + min) * 0.5f;
    extents = (max - min) * 0.5f;
}

float CalculateSqrDistance(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Only the excess past a face counts: d = -3 with e = 1 adds (-3 + 1)² = 4.
        float d = point[i] - box.center[i];
        float e = box.extents[i];
        if (d < -e)
            sum += (d + e) * (d + e);
        else if (d > e)
            sum += (d - e) * (d - e);
    }
    return sum;
}

namespace aabb_detail
{
// extents'_i = Σ_j |M(i, j) · e_j|
Vector3f RotateExtents(const Matrix3x3f& m, const Vector3f& e)
{
    // The absolute values pick, for each output axis, the corner reaching furthest along it. A 45°
    // turn about z takes extents (1, 1, 1) to about (1.41, 1.41, 1).
    Vector3f out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(m.Get(i, 0) * e.x) + std::fabs(m.Get(i, 1) * e.y) + std::fabs(m.Get(i, 2) * e.z);
    return out;
}
}

void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f center = matrix.MultiplyPoint3(box.center);
    out.extents = aabb_detail::RotateExtents(Matrix3x3f(matrix), box.extents);
    out.center = center;
}

void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix(rotation, m);
    Vector3f center = m.MultiplyVector3(box.center) + position;
    out.extents = aabb_detail::RotateExtents(m, box.extents);
    out.center = center;
}

void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    // The conjugate is the inverse only for a unit quaternion. Extents can grow on both trips: 45°
    // there and back takes 1 to 1.41 to 2.
    QuaternionToMatrix(Conjugate(rotation), m);
    Vector3f center = m.MultiplyVector3(box.center - position);
    out.extents = aabb_detail::RotateExtents(m, box.extents);
    out.center = center;
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f corners[8];
    box.GetVertices(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    out = bounds.ToAABB();
}
