#pragma once
// The scene's light probes: positions with nine RGB spherical-harmonics
// coefficients each, joined into tetrahedral cells whose outside is closed by
// cells extruded from the hull triangles along the hull normals. A position is
// lit by the probes of the cell that holds it, blended by barycentric weights.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

// Probe indices: the fourth is -1 (cubic) or -2 (quadratic) for an outer cell. Neighbours: the cell
// across the face opposite each vertex. M: 3x3 row by row; K: the outer cells' constants.
struct LightProbeCell
{
    int32_t indices[4] = {0, 0, 0, 0};
    int32_t neighbours[4] = {-1, -1, -1, -1};
    float matrix[9] = {};
    float k[3] = {};
};

struct LightProbes
{
    std::vector<Vector3f> positions;
    // 27 per probe: nine coefficients, each R, G, B.
    std::vector<float> coefficients;
    std::vector<Vector3f> hullNormals;
    std::vector<LightProbeCell> cells;
};

// The scene's probes, or null; set by whoever loads or builds them.
LightProbes* GetSceneLightProbes();
void SetSceneLightProbes(LightProbes* probes);

// Weights of the position in the cell; (0, 0, 0, -1) on the inner side of an outer cell's hull face.
// t: the outer cells' extrusion parameter. A cell naming a probe outside the set gives all -1.
void GetLightProbeCellWeights(const LightProbes& probes, const LightProbeCell& cell, const Vector3f& position,
                              float weights[4], float& t);
// Walks from the hint cell towards the position, at most once per cell; the hint ends on the cell the
// walk stopped in. A neighbour outside the cells ends the walk with the hint -1.
void FindLightProbeCell(const LightProbes& probes, const Vector3f& position, int& cell, float weights[4], float& t,
                        int& steps);
// The 27 coefficients at the position (zero when there are no probes or the walk fails). The hint
// starts from *remembered when it is outside the cells, and a found cell is stored back there.
void InterpolateLightProbes(const LightProbes* probes, const Vector3f& position, int32_t* remembered, float out[27],
                            int& hint, float weights[4], float& t);
