#pragma once
// Two-dimensional gradient noise: improved noise at (|x|, |y|, 0). Smooth, repeating every 256
// units, 0 at every lattice point, the same for x and -x (and y and -y), roughly within [-1, 1].
float PerlinNoise(float x, float y);
