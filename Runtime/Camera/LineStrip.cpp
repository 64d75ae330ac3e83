/*
 * Widens a polyline into pairs of vertices that face the viewer. Each point is moved into view
 * space once and carried over to the next step, and its pair is pushed apart at right angles to
 * the segment as the eye sees it.
 */
#include "Runtime/Camera/LineStrip.h"

#include <cmath>

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count)
{
    // Fewer than two points have no direction, and a single one would also divide by zero when u
    // is computed.
    if (count < 2 || parameters.output == nullptr)
        return;
    const Matrix4x4f& view = parameters.viewMatrix;
    const ColorRGBA start = parameters.startColor.ToColorRGBA();
    const ColorRGBA end = parameters.endColor.ToColorRGBA();
    Vector3f delta(0, 0, 0);
    Vector3f current = view.MultiplyPoint3(points[0]);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f p = current;
        // The last point starts no segment, so it keeps the direction of the one before it.
        if (i < count - 1)
        {
            current = view.MultiplyPoint3(points[i + 1]);
            delta = p - current;
        }
        // Across the plane through the eye and the segment, in the view's x and y.
        float cx = p.y * delta.z - p.z * delta.y;
        float cy = p.z * delta.x - p.x * delta.z;
        // For p = (0,0,-5) and next point (1,0,-5), delta is (-1,0,0) and the result is (0,5),
        // scaled to (0,1): a horizontal line widens vertically. A segment pointing straight at the
        // eye, or of no length, gives 0; the division is skipped and both vertices coincide.
        const float length = std::sqrt(cx * cx + cy * cy);
        if (length > 0.0f)
        {
            cx /= length;
            cy /= length;
        }
        const float u = static_cast<float>(i) / static_cast<float>(count - 1);
        // Blending goes by point index, not by length along the line. With 3 points and widths 1
        // and 3, the middle one has u = 0.5, width 2 and half width 1.
        const float halfWidth = ((1.0f - u) * parameters.startWidth + u * parameters.endWidth) * 0.5f;
        const float ox = halfWidth * cx, oy = halfWidth * cy;
        const ColorRGBA blended((1.0f - u) * start.r + u * end.r, (1.0f - u) * start.g + u * end.g,
                                (1.0f - u) * start.b + u * end.b, (1.0f - u) * start.a + u * end.a);
        const uint32_t color = ColorRGBA32::FromColorRGBA(blended).AsUInt32();
        LineStripVertex& left = parameters.output[2 * i];
        LineStripVertex& right = parameters.output[2 * i + 1];
        left = LineStripVertex{Vector3f(p.x - ox, p.y - oy, p.z), color, u, 1.0f};
        right = LineStripVertex{Vector3f(p.x + ox, p.y + oy, p.z), color, u, 0.0f};
    }
}
