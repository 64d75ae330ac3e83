#pragma once
// Two-dimensional gradient noise over the integer lattice: smooth, repeating every 256 units,
// 0 at every lattice point, roughly within [-0.7, 0.8].
float PerlinNoise(float x, float y);
