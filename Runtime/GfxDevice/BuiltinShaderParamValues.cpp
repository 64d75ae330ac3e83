/*
 * Gives a new block its starting vectors and matrices.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    for (Vector4f& vector : m_Vectors)
        vector = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    for (Matrix4x4f& matrix : m_Matrices)
        matrix.SetZero();
    // Must follow the zero fill, which would erase these ones in vectors 8 to 15.
    for (int light = 0; light < 8; ++light)
        m_Vectors[kBuiltinVectorLightPosition0 + light].x = 1.0f;
}
