#pragma once
// Vectorised matrix kernels for the renderer's hot loops.

class Matrix4x4f;

// destination(r, c) = source(c, r); the two may be the same matrix.
void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);
// destination[i] = root × matrices[i] × bindPoses[i]; destination may be matrices (skinning palettes).
void MultiplyMatrixPalette(const Matrix4x4f& root, const Matrix4x4f* matrices, const Matrix4x4f* bindPoses,
                           Matrix4x4f* destination, int count);
