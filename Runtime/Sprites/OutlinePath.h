#pragma once
// One closed outline of a sprite: an outer boundary ('+', positive signed area)
// or a hole ('-', negative signed area), in pixel units of the traced rectangle.
// The base points are the straightened outline; every simplification starts
// again from them and leaves its result in points.

#include "Runtime/Sprites/OutlinePoint.h"

#include <vector>

enum OutlineKind
{
    kOutlineOuter = '+',
    kOutlineHole = '-',
};

// Simplification mode of the sprite code: least-area point removal.
enum { kOutlineSimplifyAreaCost = 1 };

struct OutlineBounds
{
    float xMin, yMin, xMax, yMax;
};

class OutlinePath
{
public:
    OutlinePath() = default;
    // Straightens the traced corners, pushes them out by offset and takes the bounds.
    OutlinePath(const std::vector<OutlinePoint>& traced, int imageWidth, int imageHeight, int kind, float area, float offset);

    // Reduces the points to the target the detail asks for (0 keeps all, 1 the fewest).
    void Simplify(int mode, float detail);

    void UpdateBounds();
    void ComputeNormal(int i);
    void ComputeCornerKind(int i);

    // Simplification steps, public for the tests that drive them point by point.
    void ComputeCutCost(int i);
    void ComputeExtensionCost(int i);
    int FindCheapestPoint() const;
    bool RemoveCheapestPoint();
    bool SegmentCrossesOutline(const OutlinePoint& a, const OutlinePoint& b) const;
    void ClipToBounds();
    int FindFarthestPoint(int from) const;

    std::vector<OutlinePoint> points;
    int imageWidth = 0;
    int imageHeight = 0;
    int kind = kOutlineOuter;
    // Absolute area enclosed by the traced contour, before straightening.
    float area = 0.0f;
    OutlineBounds bounds = {};
    std::vector<OutlinePoint> basePoints;
    // Indices whose normal, kind and cost must be recomputed.
    std::vector<int> refreshQueue;

private:
    void SimplifyByAreaCost(int target);
    void SimplifyBySpans(int target);
    void RefreshQueuedPoints();
    void QueueRefresh(int i) { refreshQueue.push_back(i); }
    void RemovePoint(int i);
    bool KeepsHoleInBounds(const OutlinePoint& movedP, const OutlinePoint& movedN) const;
};
