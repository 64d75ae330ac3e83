#pragma once
// Merges bit-for-bit equal vertex positions before a mesh becomes collision
// data, so that triangles share their corners.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

// Keeps the first of each group of equal positions (floating-point equality, so
// 0 and -0 merge and NaN never does), packs the kept ones to the front in order,
// and points every index at its kept position. remap receives, for each old
// position, its new number. Returns false, with positions and indices unchanged
// and remap the identity, when nothing merged. More positions than 16-bit
// indices can name are left alone (false, remap empty); indices that name no
// position stay as they are.
bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap);
