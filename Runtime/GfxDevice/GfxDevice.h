#pragma once
// The abstract graphics device through which the engine draws. Concrete devices
// (OpenGL ES) derive from it; only the operations the engine core calls so far are
// declared here.

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/TextureID.h"

class Matrix4x4f;

class GfxDevice
{
public:
    GfxDevice() = default;
    virtual ~GfxDevice() = default;
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // transformType bits 0-1: normalization mode, bit 2: flip the backface.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetNormalizationBackface(int normalizationMode, bool backface) = 0;

    virtual void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                            TextureDimension dimension, float mipBias) = 0;
    // identity set means the unit's texture matrix is the identity and matrix is ignored.
    virtual void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                     const Matrix4x4f& matrix) = 0;

    // Whether some unit generates texture coordinates from vertex positions (or normals)
    // while no GPU program is bound; such draws must see untransformed vertices.
    virtual bool AnyTexGenUsesPosition() const = 0;
    virtual bool AnyTexGenUsesNormal() const = 0;

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }

private:
    BuiltinShaderParamValues m_BuiltinParamValues;
};
