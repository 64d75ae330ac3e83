/*
 * Derives a light's final colour and world-to-light matrix from its other fields, so Refresh has
 * to run after they change.
 */
#include "Runtime/RenderLoop/Light.h"

#include <cmath>

void Light::Refresh()
{
    finalColor = ColorRGBA(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity);
    // Light space: the light at the origin looking down +z.
    Vector3f z = forward;
    const float length = Magnitude(z);
    z = length > 1e-6f ? z / length : Vector3f(0, 0, 1);
    // For a light pointing almost straight up or down, the cross product with the y axis would be
    // near zero, so x is used.
    Vector3f up = std::abs(z.y) < 0.999f ? Vector3f(0, 1, 0) : Vector3f(1, 0, 0);
    Vector3f x = Normalize(Cross(up, z));
    Vector3f y = Cross(z, x);
    worldToLight.SetIdentity();
    const Vector3f axes[3] = {x, y, z};
    for (int row = 0; row < 3; ++row)
    {
        worldToLight.Get(row, 0) = axes[row].x;
        worldToLight.Get(row, 1) = axes[row].y;
        worldToLight.Get(row, 2) = axes[row].z;
        // Moves the light to the origin: at (0, 0, 5) facing +z, the last row's offset is -5.
        worldToLight.Get(row, 3) = -Dot(axes[row], position);
    }
}
