// Texture units, texture coordinate generation and texture objects of the
// OpenGL ES 2.0 device. Sampler parameters, uploads and the fixed-function
// combiner stages arrive with the texture code; until then they do nothing
// and no combiners are made.

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

namespace gles20textures_detail
{
GLenum TextureTarget(int dimension)
{
    switch (dimension)
    {
    case kTexDim2D: return GL_TEXTURE_2D;
    case kTexDimCube: return GL_TEXTURE_CUBE_MAP;
    default: return 0;
    }
}

bool IsProjective(int dimension, bool identity, const Matrix4x4f& matrix)
{
    return dimension == kTexDim2D && !identity
        && !(matrix.Get(3, 0) == 0.0f && matrix.Get(3, 1) == 0.0f && matrix.Get(3, 2) == 0.0f
             && matrix.Get(3, 3) == 1.0f);
}
}

using namespace gles20textures_detail;

void GfxDeviceGLES20::RefreshTexGenMasks(int unit)
{
    const TextureUnitCache& cache = m_Cache.textureUnits[unit];
    const uint32_t bit = 1u << unit;
    m_Cache.texGenPositionMask = cache.texGenNeedsPosition ? (m_Cache.texGenPositionMask | bit)
                                                           : (m_Cache.texGenPositionMask & ~bit);
    m_Cache.texGenNormalMask = cache.texGenNeedsNormal ? (m_Cache.texGenNormalMask | bit)
                                                       : (m_Cache.texGenNormalMask & ~bit);
}

void GfxDeviceGLES20::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension dimension, float)
{
    if (unit < 0 || unit >= kGLESMaxTextureUnits)
        return;
    const uint32_t name = uint32_t(TextureNameMap::Lookup(texture));
    if (unit != m_Cache.activeTextureUnit)
    {
        GL().ActiveTexture(GL_TEXTURE0 + GLenum(unit));
        m_Cache.activeTextureUnit = unit;
    }
    TextureUnitCache& cache = m_Cache.textureUnits[unit];
    if (unit < m_Cache.textureUnitCount && name == cache.textureName)
        return;
    if (const GLenum target = TextureTarget(dimension))
        GL().BindTexture(target, name);
    m_Cache.textureUnitCount = std::max(m_Cache.textureUnitCount, unit + 1);
    cache.textureName = name;
    cache.dimension = dimension;
    if (cache.texGenMode == kUnsetInt)
        cache.texGenMode = kTexGenDisabled;
    RefreshTexGenMasks(unit);
}

void GfxDeviceGLES20::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                          const Matrix4x4f& matrix)
{
    if (unit < 0 || unit >= kGLESMaxTextureUnits)
        return;
    TextureUnitCache& cache = m_Cache.textureUnits[unit];
    cache.texGenMode = texGen;
    cache.texGenNeedsPosition = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    cache.texGenNeedsNormal = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    if (identity)
        cache.textureMatrix.SetIdentity();
    else
        cache.textureMatrix = matrix;
    cache.identityMatrix = identity;
    cache.projective = IsProjective(dimension, identity, matrix);
    RefreshTexGenMasks(unit);
}

bool GfxDeviceGLES20::TexGenUsesPosition(int unit) const
{
    return unit >= 0 && unit < m_Cache.textureUnitCount && m_Cache.glslProgram == nullptr
        && m_Cache.textureUnits[unit].texGenNeedsPosition;
}

bool GfxDeviceGLES20::TexGenUsesNormal(int unit) const
{
    return unit >= 0 && unit < m_Cache.textureUnitCount && m_Cache.glslProgram == nullptr
        && m_Cache.textureUnits[unit].texGenNeedsNormal;
}

bool GfxDeviceGLES20::AnyTexGenUsesPosition() const
{
    return m_Cache.texGenPositionMask != 0 && m_Cache.glslProgram == nullptr;
}

bool GfxDeviceGLES20::AnyTexGenUsesNormal() const
{
    return m_Cache.texGenNormalMask != 0 && m_Cache.glslProgram == nullptr;
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    const GLuint name = GLuint(TextureNameMap::Lookup(texture));
    if (name == 0)
        return;
    MemoryManager::UnregisterAllocation(texture);
    GL().DeleteTextures(1, &name);
    const int units = std::min(GetDeviceCaps().maxTextureUnits, int(kGLESMaxTextureUnits));
    for (int unit = 0; unit < units; ++unit)
        if (m_Cache.textureUnits[unit].textureName == name)
            m_Cache.textureUnits[unit].Reset();
    TextureNameMap::Erase(texture);
}

uint64_t GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture)
{
    return TextureNameMap::Lookup(texture);
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES20::SetTextureParams(TextureID, TextureDimension, int, int, int, bool)
{
}

void GfxDeviceGLES20::UploadTexture2D(TextureID, TextureDimension, const uint8_t*, int, int, int, int, int, uint32_t,
                                      int, int, int)
{
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int)
{
}

void GfxDeviceGLES20::UploadTextureCube(TextureID, const uint8_t*, int, int, int, int, uint32_t, int)
{
}

TextureCombiners* GfxDeviceGLES20::CreateTextureCombiners(int, const Tintforge::ParserTextureStage*,
                                                          const Tintforge::PropertySheet*, bool, bool)
{
    return nullptr;
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    combiners = nullptr;
}

void GfxDeviceGLES20::SetTextureCombiners(TextureCombiners*, const Tintforge::PropertySheet*)
{
}

void GfxDeviceGLES20::SetTextureCombinersThreadable(TextureCombiners*, const TexturePropertyRecord*, const ColorRGBA*)
{
}
