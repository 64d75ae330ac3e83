#pragma once
// The current values of the built-in shader parameters, one block per graphics device.
// Which of the matrices belongs to which built-in matrix is up to the device and the
// render loop that write them.

#include <cstdint>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/TexEnvRecord.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"

class BuiltinShaderParamValues
{
public:
    // Vectors and matrices zero, except light positions which start as (1, 0, 0, 0).
    BuiltinShaderParamValues();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }

    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return m_Matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }

    const TexEnvRecord& GetTexEnv(int index) const { return m_TexEnvs[index]; }
    TexEnvRecord& GetWritableTexEnv(int index) { return m_TexEnvs[index]; }

    // The per-object vector "zelvo_Scale": (0, 0, 0, inverse scale).
    const Vector4f& GetInverseScale() const { return m_InverseScale; }
    void SetInverseScale(const Vector4f& value) { m_InverseScale = value; }

private:
    Vector4f m_Vectors[kBuiltinVectorParamCount];
    Matrix4x4f m_Matrices[kBuiltinMatrixParamCount];
    TexEnvRecord m_TexEnvs[kBuiltinTexturePropertyCount];
    Vector4f m_InverseScale;
};
