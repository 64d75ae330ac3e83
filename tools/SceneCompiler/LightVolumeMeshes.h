#pragma once
// The light volumes of the light pre-pass, made here rather than read from
// model files: a regular icosahedron and a once-subdivided icosphere that
// enclose the unit sphere (point lights, scaled by the range), and a square
// pyramid with its apex at the origin and its base over [-1, 1]² at z 1, which
// encloses a cone of cotangent 1 (spot lights). The compiler adds them to the
// default resources file at the built-in table's local IDs.

#include <cstdint>
#include <vector>

struct SceneValue;

struct LightVolumeMesh
{
    // x, y, z per vertex.
    std::vector<float> positions;
    // Three per triangle, clockwise seen from outside.
    std::vector<uint16_t> indices;
};

LightVolumeMesh MakeIcosahedronMesh();
LightVolumeMesh MakeIcosphereMesh();
LightVolumeMesh MakePyramidMesh();

// When the description has default resources: "icosphere" (10211), "icosahedron" (10212) and
// "pyramid" (10213), each unless an object of that local ID is described. Does nothing in a program
// without the mesh class.
void AddLightVolumeMeshes(SceneValue& root);
