#pragma once
// The eight step directions of contour tracing, in circular order, and the
// table that turns an offset between neighbouring corners into the direction
// where the search for the next contour point starts.

namespace outline
{
// Direction index d: (kStepX[d], kStepY[d]).
inline constexpr int kStepX[8] = { -1, -1, 0, 1, 1, 1, 0, -1 };
inline constexpr int kStepY[8] = { 0, -1, -1, -1, 0, 1, 1, 1 };
inline constexpr int kNoDirection = -1;

inline int Sign(float v) { return (v > 0.0f) - (v < 0.0f); }

// 0 to 8; 4 is the zero offset.
inline int NeighbourCode(float dx, float dy) { return 4 + 3 * Sign(dx) - Sign(dy); }

// For an offset that is direction d itself this is (d + 1) mod 8.
inline int ScanStartDirection(int neighbourCode)
{
    static constexpr int kScanStart[9] = { 0, 1, 2, 7, kNoDirection, 3, 6, 5, 4 };
    return kScanStart[neighbourCode];
}
}
