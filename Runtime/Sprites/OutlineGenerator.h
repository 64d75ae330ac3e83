#pragma once
// Turns the alpha channel of a rectangle of sprite pixels into closed outline
// paths (outer boundaries and, on request, holes), simplified to a chosen detail,
// and into a tight triangle mesh over them. Coordinates are in pixel units of the
// rectangle: (0, 0) is the corner before the first pixel of the first row.
// A generator is filled by one Generate call and then only read.

#include "Runtime/Sprites/CornerGrid.h"
#include "Runtime/Sprites/OutlinePath.h"

#include <cstdint>
#include <vector>

struct Rectf;
struct Vector2f;

class OutlineGenerator
{
public:
    // pixels: width x height pixels of 4 bytes, rows without gaps, alpha in the
    // fourth byte. A pixel is opaque when its alpha is above alphaTolerance.
    // extrusion grows the opaque area by that city-block distance first.
    // mode 1 simplifies by least added area, other modes by span subdivision;
    // a negative detail picks the detail from the outline (and drops small holes).
    // outlineOffset pushes the traced outline outwards by that many pixels.
    void Generate(const uint8_t* pixels, int width, int height, int alphaTolerance, bool detectHoles,
                  int extrusion, int mode, float detail, float outlineOffset);

    int GetPathCount() const { return int(m_Paths.size()); }
    // A copy of the path with its nearly collinear points removed.
    OutlinePath GetPath(int index) const;
    // The rectangle around all paths; false when there are none.
    bool GetBounds(Rectf& bounds) const;

    // Triangulates the paths (holes left out) into whole-number vertices and
    // three indices per triangle. Without paths the outputs are left as they are.
    void BuildTightMesh(std::vector<Vector2f>& vertices, std::vector<int32_t>& indices) const;

private:
    struct TracedContour;

    bool TraceNextContour(TracedContour& contour);
    bool FindNextContourPoint(int previousX, int previousY, int currentX, int currentY, int& nextX, int& nextY) const;
    void FillTracedContour(const std::vector<OutlinePoint>& points);
    float ComputeAutomaticDetail(float netArea) const;

    std::vector<OutlinePath> m_Paths;
    CornerGrid m_ReferenceGrid;
    CornerGrid m_WorkingGrid;
    // No bit before this index is set in the working grid.
    int m_SearchStart = 0;
};

// The opaque mask of the pixels: one byte per pixel, 1 where alpha > tolerance.
std::vector<uint8_t> BuildOpaqueMask(const uint8_t* pixels, int width, int height, int alphaTolerance);

// Makes every pixel within city-block distance `extrusion` of an opaque pixel opaque.
void DilateMask(std::vector<uint8_t>& mask, int width, int height, int extrusion);
