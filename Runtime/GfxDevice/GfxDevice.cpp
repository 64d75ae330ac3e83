#include "Runtime/GfxDevice/GfxDevice.h"

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    SetWorldMatrix(matrix);
    SetNormalizationBackface(transformType & 3, ((transformType >> 2) & 1) != 0);
}
