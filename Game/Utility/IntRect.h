/*
 * Plain data: a default rectangle is all zero, and the other constructor stores its arguments
 * unchecked, so negative sizes are kept as given.
 */
#pragma once
// IntRect: a rectangle of four integers.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace Game
{
class IntRect final : public managed::Object
{
    MANAGED_CLASS(IntRect, managed::Object)
public:
    IntRect() = default;
    IntRect(int32_t x_, int32_t y_, int32_t width_, int32_t height_) : x(x_), y(y_), width(width_), height(height_) {}

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
}  // namespace Game
