/*
 * Finds the outlines in an opaque mask and reduces them to whole-number points. Generate builds
 * two corner grids from the mask: the reference grid stays as built, while each traced contour is
 * erased from the working grid, which exposes what is nested inside it. TraceNextContour repeats
 * search, walk and fill until no set bit is left. Simplification waits until all paths are known,
 * because the automatic detail depends on them together. GetPath and GetBounds then read the
 * result.
 */
#include "Runtime/Sprites/OutlineGenerator.h"

#include "Runtime/Math/Rectf.h"
#include "Runtime/Sprites/OutlineCollinearPoints.h"
#include "Runtime/Sprites/OutlineDirections.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace generator_detail
{
// Contours enclosing less than this many square pixels are dropped.
const float kMinimumContourArea = 4.0f;
// With automatic detail, holes below this share of the rectangle are dropped.
const float kAutomaticHoleShare = 0.25f;
// 5 / 12288 in single precision.
const float kAutomaticDetailFactor = 0.00040690103f;
}

// One contour as walked, before it becomes a path. The start point is not repeated at the end, and
// the area is stored without sign once tracing succeeds.
struct OutlineGenerator::TracedContour
{
    std::vector<OutlinePoint> points;
    int kind = kOutlineOuter;
    float area = 0.0f;
};

void OutlineGenerator::Generate(const uint8_t* pixels, int width, int height, int alphaTolerance, bool detectHoles,
                                int extrusion, int mode, float detail, float outlineOffset)
{
    using namespace generator_detail;
    // Bad input becomes a 0 x 0 rectangle: the mask is empty, the grids hold one clear corner
    // each, and no path results.
    if (pixels == nullptr || width < 0 || height < 0)
        width = height = 0;

    std::vector<uint8_t> mask = BuildOpaqueMask(pixels, width, height, alphaTolerance);
    if (extrusion != 0)
        DilateMask(mask, width, height, extrusion);
    m_ReferenceGrid.BuildFromAlpha(mask.data(), width, height);
    m_WorkingGrid.BuildFromAlpha(mask.data(), width, height);
    m_SearchStart = 0;

    float netArea = 0.0f;
    TracedContour contour;
    while (TraceNextContour(contour))
    {
        const bool hole = contour.kind == kOutlineHole;
        // A skipped hole has already been erased from the working grid, so opaque islands inside
        // it are still found as outer contours.
        if (hole && !detectHoles)
            continue;
        if (hole && detail < 0.0f && contour.area < float(width) * float(height) * kAutomaticHoleShare)
            continue;
        m_Paths.emplace_back(contour.points, width, height, contour.kind, contour.area, outlineOffset);
        netArea += hole ? -contour.area : contour.area;
    }

    if (detail < 0.0f)
        detail = ComputeAutomaticDetail(netArea);
    for (OutlinePath& path : m_Paths)
        path.Simplify(mode, detail);
    for (OutlinePath& path : m_Paths)
        for (OutlinePoint& p : path.points)
        {
            p.x = std::floor(p.x + 0.5f);
            p.y = std::floor(p.y + 0.5f);
        }
}

bool OutlineGenerator::TraceNextContour(TracedContour& contour)
{
    using namespace generator_detail;
    const int gridWidth = m_WorkingGrid.GetWidth();
    // A closed walk visits each corner at most a few times; the cap only guards
    // against a walk that never returns to its start.
    const size_t maxSteps = 8 * size_t(gridWidth) * size_t(m_WorkingGrid.GetHeight()) + 8;
    for (;;)
    {
        contour.points.clear();
        const int start = m_WorkingGrid.FindFirstSet(m_SearchStart);
        if (start < 0)
            return false;
        // The start is the leftmost corner of the contour's first row, so the fill below changes
        // no bit before it and the next search can resume here.
        m_SearchStart = start;
        const int sx = start % gridWidth, sy = start / gridWidth;
        // A corner that is set now but clear in the reference grid was switched on by an earlier
        // fill, so it belongs to a hole.
        contour.kind = m_ReferenceGrid.Get(sx, sy) ? kOutlineOuter : kOutlineHole;

        int px = sx - 1, py = sy, cx = sx, cy = sy;
        int64_t twiceArea = 0;
        for (;;)
        {
            contour.points.push_back(OutlinePoint(float(cx), float(cy)));
            int nx, ny;
            // A lone corner has no next point. A hole of 2 x 2 pixels leaves just its centre
            // corner, which ends the walk with one point and area 0.
            if (!FindNextContourPoint(px, py, cx, cy, nx, ny) || contour.points.size() > maxSteps)
                break;
            twiceArea += int64_t(cx) * ny - int64_t(cy) * nx;
            if (nx == sx && ny == sy)
                break;
            px = cx;
            py = cy;
            cx = nx;
            cy = ny;
        }
        // Must run even for contours dropped below: with the start bit still set, the next search
        // would find the same contour forever.
        FillTracedContour(contour.points);

        const float area = float(twiceArea) * 0.5f;
        if (std::fabs(area) < kMinimumContourArea)
            continue;
        // Gives outer contours a positive signed area and holes a negative one, whichever way they
        // were walked.
        if ((contour.kind == kOutlineOuter && area < 0.0f) || (contour.kind == kOutlineHole && area > 0.0f))
            std::reverse(contour.points.begin(), contour.points.end());
        contour.area = std::fabs(area);
        return true;
    }
}

bool OutlineGenerator::FindNextContourPoint(int previousX, int previousY, int currentX, int currentY, int& nextX, int& nextY) const
{
    // The scan begins one direction past the previous point and so tries that point last: the walk
    // turns back only at the tip of a one-corner-wide spur.
    const int code = outline::NeighbourCode(float(previousX - currentX), float(previousY - currentY));
    const int first = outline::ScanStartDirection(code);
    if (first == outline::kNoDirection)
        return false;
    for (int k = 0; k < 8; ++k)
    {
        const int d = (first + k) % 8;
        const int x = currentX + outline::kStepX[d], y = currentY + outline::kStepY[d];
        if (m_WorkingGrid.Get(x, y))
        {
            nextX = x;
            nextY = y;
            return true;
        }
    }
    return false;
}

// Removes the region inside the contour from the working grid by toggling, row by
// row, the columns between a reference column and where the contour crosses the
// row. Corners of holes inside an outer contour end up set, ready to be traced.
void OutlineGenerator::FillTracedContour(const std::vector<OutlinePoint>& points)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    const int reference = int(points[0].x);
    int previousRow = int(points[n - 1].y);
    size_t j = 0;
    while (j < n)
    {
        const int row = int(points[j].y);
        int crossing = int(points[j].x);
        size_t k = j + 1;
        for (; k < n && int(points[k].y) == row; ++k)
        {
            const int x = int(points[k].x);
            if ((crossing < x && previousRow < row) || (crossing > x && previousRow > row))
                crossing = x;
        }
        // Columns toggled by both sides cancel out. With reference 3 and sides at 5 and 8, columns
        // 3 to 7 and 3 to 4 are toggled, which leaves 5 to 7 flipped.
        const int from = std::min(crossing, reference), to = std::max(crossing, reference);
        for (int x = from; x < to; ++x)
            m_WorkingGrid.Toggle(x, row);
        // A turning point: the contour comes back to the row it came from, crossing this row twice.
        if (k < n && previousRow != row && int(points[k].y) == previousRow && from < to)
            for (int x = from; x < to; ++x)
                m_WorkingGrid.Toggle(x, row);
        previousRow = row;
        j = k;
    }
    // The toggled range leaves out its right end, so the contour's own corners are cleared
    // separately. This also guarantees that the start bit is gone.
    for (const OutlinePoint& p : points)
        m_WorkingGrid.Clear(int(p.x), int(p.y));
}

float OutlineGenerator::ComputeAutomaticDetail(float netArea) const
{
    int weight = 0;
    for (const OutlinePath& path : m_Paths)
        weight += path.kind == kOutlineHole ? 2 : int(path.points.size()) - 2;
    // Avoids dividing by zero when there are no paths. Otherwise, one outer path of 256 points
    // with net area 4096 has weight 254 and gets detail 1 - 1.6667 / 254, about 0.993.
    if (weight <= 0)
        return 0.0f;
    const float detail = 1.0f - generator_detail::kAutomaticDetailFactor * netArea / float(weight);
    return std::clamp(detail, 0.0f, 1.0f);
}

OutlinePath OutlineGenerator::GetPath(int index) const
{
    // The index must be below GetPathCount, as it is not checked. Thinning a copy leaves the
    // stored path as it is.
    OutlinePath copy = m_Paths[index];
    RemoveNearlyCollinearPoints(copy.points);
    return copy;
}

bool OutlineGenerator::GetBounds(Rectf& rect) const
{
    if (m_Paths.empty())
        return false;
    OutlineBounds all = m_Paths[0].bounds;
    for (const OutlinePath& path : m_Paths)
    {
        all.xMin = std::min(all.xMin, path.bounds.xMin);
        all.yMin = std::min(all.yMin, path.bounds.yMin);
        all.xMax = std::max(all.xMax, path.bounds.xMax);
        all.yMax = std::max(all.yMax, path.bounds.yMax);
    }
    rect = Rectf(all.xMin, all.yMin, all.xMax - all.xMin, all.yMax - all.yMin);
    return true;
}
