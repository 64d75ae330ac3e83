#include "Runtime/Math/MatrixKernels.h"

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Simd4f.h"

namespace matrix_kernels_detail
{
// out = a × b, one output column at a time: a's columns weighted by that column of b.
void MultiplySimd(const Simd4fColumns& a, const float* b, Simd4f out[4])
{
    for (int c = 0; c < 4; ++c)
    {
        const float* column = b + 4 * c;
        out[c] = a.c0 * Splat(column[0]) + a.c1 * Splat(column[1]) + a.c2 * Splat(column[2]) + a.c3 * Splat(column[3]);
    }
}
}

void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[r + 4 * c] = source.m_Data[c + 4 * r];
    for (int i = 0; i < 16; ++i)
        destination.m_Data[i] = t[i];
}

void MultiplyMatrixPalette(const Matrix4x4f& root, const Matrix4x4f* matrices, const Matrix4x4f* bindPoses,
                           Matrix4x4f* destination, int count)
{
    using matrix_kernels_detail::MultiplySimd;
    Simd4fColumns rootColumns = LoadColumns(root.m_Data);
    for (int i = 0; i < count; ++i)
    {
        // matrices[i] is read completely before destination[i] is written, so the two may alias.
        Simd4f rootTimesMatrix[4];
        MultiplySimd(rootColumns, matrices[i].m_Data, rootTimesMatrix);
        Simd4fColumns left{rootTimesMatrix[0], rootTimesMatrix[1], rootTimesMatrix[2], rootTimesMatrix[3]};
        Simd4f result[4];
        MultiplySimd(left, bindPoses[i].m_Data, result);
        for (int c = 0; c < 4; ++c)
            Store4(destination[i].m_Data + 4 * c, result[c]);
    }
}
