#pragma once
// Index-list conversions between triangle strips and triangle lists. In a
// strip every three consecutive indices form a triangle; triangles with two
// equal indices only join strip pieces and are dropped, and the winding
// alternates: the triangle at an odd position is (s[i+1], s[i], s[i+2]).

#include <cstdint>
#include <vector>

// Non-degenerate triangles of a strip of count indices; 0 below 3 indices.
int CountStripTriangles(const uint16_t* strip, int count);

// Writes 3 x CountStripTriangles indices into destination.
void StripToTriangles16(const uint16_t* strip, int count, uint16_t* destination);

// Appends the strip's triangles, widened to 32 bits, to the list.
void Destripify(const uint16_t* strip, int count, std::vector<uint32_t>& triangles);

// Replaces strip with one strip covering the triangle list of count indices;
// false, with strip empty, when the triangles do not form exactly one strip.
bool BuildSingleStrip(const uint32_t* triangles, int count, std::vector<uint32_t>& strip);
