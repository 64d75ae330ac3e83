/*
 * Builds frustum corners, cuts slices out of them and fits spheres round them. The functions share
 * one corner order, near face first with each far corner four places later, which lets
 * SliceFrustumPoints interpolate by index and FrustumBoundingSphere pick its points. The sphere
 * fit falls back on CircumsphereOfFourPoints, which solves for the sphere with 4 × 4 determinants.
 */
#include "Runtime/Geometry/FrustumPoints.h"

#include <cmath>

#include "Runtime/Math/Matrix4x4f.h"

namespace frustum_points_detail
{
const Vector3f kClipCorners[8] = {
    Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
    Vector3f(-1, -1, 1),  Vector3f(1, -1, 1),  Vector3f(1, 1, 1),  Vector3f(-1, 1, 1),
};

float DeterminantOfRows(const float rows[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return float(m.GetDeterminant());
}
}

void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f out[8])
{
    for (int k = 0; k < 8; ++k)
        clipToWorld.PerspectiveMultiplyPoint3(frustum_points_detail::kClipCorners[k], out[k]);
}

void SliceFrustumPoints(const Vector3f points[8], Vector3f out[8], float a, float b)
{
    // Computed into a copy so that out may be points.
    Vector3f sliced[8];
    for (int k = 0; k < 4; ++k)
    {
        // Fractions run linearly along each edge: with near z = 0 and far z = 8, a = 0.25 and b =
        // 0.5 give faces at z = 2 and z = 4.
        sliced[k] = points[k] * (1.0f - a) + points[k + 4] * a;
        sliced[k + 4] = points[k] * (1.0f - b) + points[k + 4] * b;
    }
    for (int k = 0; k < 8; ++k)
        out[k] = sliced[k];
}

void FrustumBoundingSphere(const Vector3f points[8], Vector3f& center, float& radius)
{
    const Vector3f& a = points[0];
    const Vector3f& b = points[3];
    const Vector3f& c = points[5];
    const Vector3f& d = points[7];

    // Try the spheres on the far and the near diagonals before the one through all four.
    Vector3f candidate = (c + d) * 0.5f;
    // The far diagonal serves as a diameter when the chosen near points fall within it, as in a
    // wide, short frustum. Far corners at ±4 give r2 = 32; a near corner at ±1, 3 units in front,
    // is at 1 + 1 + 9 = 11 and fits.
    float r2 = SqrMagnitude(c - candidate);
    if (SqrMagnitude(a - candidate) <= r2 && SqrMagnitude(b - candidate) <= r2)
    {
        center = candidate;
        radius = std::sqrt(r2);
        return;
    }
    candidate = (a + b) * 0.5f;
    r2 = SqrMagnitude(a - candidate);
    if (SqrMagnitude(c - candidate) <= r2 && SqrMagnitude(d - candidate) <= r2)
    {
        center = candidate;
        radius = std::sqrt(r2);
        return;
    }
    CircumsphereOfFourPoints(a, b, c, d, center, radius);
}

void CircumsphereOfFourPoints(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, Vector3f& center, float& radius)
{
    using frustum_points_detail::DeterminantOfRows;
    const Vector3f* p[4] = {&p0, &p1, &p2, &p3};
    float a[4][4], dx[4][4], dy[4][4], dz[4][4], k[4][4];
    for (int i = 0; i < 4; ++i)
    {
        // Each point gives one row of every determinant. The numerators for x, y and z replace
        // that coordinate's column in a with the squared length, as in Cramer's rule.
        float x = p[i]->x, y = p[i]->y, z = p[i]->z;
        float r2 = x * x + y * y + z * z;
        float rowA[4] = {x, y, z, 1}, rowDx[4] = {r2, y, z, 1}, rowDy[4] = {x, r2, z, 1}, rowDz[4] = {x, y, r2, 1}, rowK[4] = {r2, x, y, z};
        for (int c = 0; c < 4; ++c)
        {
            a[i][c] = rowA[c];
            dx[i][c] = rowDx[c];
            dy[i][c] = rowDy[c];
            dz[i][c] = rowDz[c];
            k[i][c] = rowK[c];
        }
    }
    // This is 0 when the four points lie in one plane, where no unique sphere exists, so callers
    // must pass points that span a volume.
    float detA = DeterminantOfRows(a);
    float detDx = DeterminantOfRows(dx), detDy = DeterminantOfRows(dy), detDz = DeterminantOfRows(dz);
    float detK = DeterminantOfRows(k);

    center = Vector3f(float(double(detDx) * 0.5 / double(detA)),
                      float(double(detDy) * 0.5 / double(detA)),
                      float(double(detDz) * 0.5 / double(detA)));
    // From |p|² - 2 p · center + detK / detA = 0. For (1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, 0, 1),
    // detA = 2 and detK = -2, so the centre is the origin and the radius √(0 + 1) = 1.
    radius = std::sqrt(SqrMagnitude(center) - detK / detA);
}

void GetViewPyramidPoints(const Matrix4x4f& cameraToWorld, Vector3f out[5], float distance, float divisor)
{
    // The same half size serves both axes, so the base is square: distance 10 with divisor 2
    // reaches 5 each way. The divisor must not be 0.
    float s = distance / divisor;
    Vector3f apex = cameraToWorld.GetPosition();
    Vector3f right = cameraToWorld.GetAxisX();
    Vector3f up = cameraToWorld.GetAxisY();
    Vector3f forward = cameraToWorld.GetAxisZ() * distance;
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    out[0] = apex;
    for (int i = 0; i < 4; ++i)
        out[i + 1] = apex + right * (signs[i][0] * s) + up * (signs[i][1] * s) + forward;
}
