#pragma once
// One point of a sprite outline, with what simplification keeps per point.
// Traced points have only x and y set; the layout (eight 4-byte fields, x and y
// first) is what the tessellator reads with a 32-byte stride.

#include <cstdint>

struct OutlinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    // Unit bisector of the two edge normals; (0, 0) when undefined.
    float normalX = 0.0f;
    float normalY = 0.0f;
    // +1 when the point can be cut away (joining its neighbours only adds solid area), -1 otherwise.
    int32_t cornerKind = 0;
    // Removal costs handed to this point by removed neighbours.
    float accumulatedError = 0.0f;
    // -1: cannot be removed now.
    float removalCost = 0.0f;
    // For a -1 point: how far its neighbours move along their normals when it is removed.
    float extensionDistance = 0.0f;

    OutlinePoint() = default;
    OutlinePoint(float x_, float y_) : x(x_), y(y_) {}
};

static_assert(sizeof(OutlinePoint) == 32, "the tessellator reads outline points with a 32-byte stride");
