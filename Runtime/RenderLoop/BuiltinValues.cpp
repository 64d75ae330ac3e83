/*
 * Looks a name up among the built-in parameters of its kind, vector or matrix, and writes the
 * value into the device's parameter table at the index found.
 */
#include "Runtime/RenderLoop/BuiltinValues.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void SetBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    int index = 0;
    if (FindBuiltinVectorParam(name, index))
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value)
{
    int index = 0;
    if (FindBuiltinMatrixParam(name, index))
        device.GetBuiltinParamValues().SetMatrixParam(index, value);
}
