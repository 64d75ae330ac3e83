// Texture units, sampler parameters, texture coordinate generation, texture
// objects, uploads and the fixed-function combiner stages of the OpenGL ES 2.0
// device.

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GLES2TextureUpload.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/Shaders/CombinerStageValues.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

namespace gles20textures_detail
{
const GLenum kTextureMaxAnisotropy = 0x84FE;
// Stage lists up to these sizes are built on the stack.
const int kStackBindings = 22;
const int kStackColors = 124;

enum TextureFilter
{
    kFilterPoint = 0,
    kFilterBilinear = 1,
    kFilterTrilinear = 2,
};

enum TextureWrap
{
    kWrapRepeat = 0,
    kWrapClamp = 1,
};

// Zero means the dimension has no target here. Callers test for it and skip the GL calls that
// would need a target.
GLenum TextureTarget(int dimension)
{
    switch (dimension)
    {
    case kTexDim2D: return GL_TEXTURE_2D;
    case kTexDimCube: return GL_TEXTURE_CUBE_MAP;
    default: return 0;
    }
}

// A matrix is projective when its last row differs from 0 0 0 1, because the coordinate then needs
// a divide. A scale or offset keeps that row and gives false; a last row of 0 0 1 0 gives true.
// The comparison is exact, and cube maps are left out.
bool IsProjective(int dimension, bool identity, const Matrix4x4f& matrix)
{
    return dimension == kTexDim2D && !identity
        && !(matrix.Get(3, 0) == 0.0f && matrix.Get(3, 1) == 0.0f && matrix.Get(3, 2) == 0.0f
             && matrix.Get(3, 3) == 1.0f);
}
}

using namespace gles20textures_detail;

// Copies the unit's two flags into one bit per unit, so unit 2 owns the value 4 in both masks. It
// must run after each change of the flags, since AnyTexGenUsesPosition and AnyTexGenUsesNormal
// look at the masks alone.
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
    // The unit is made active before the test for a repeated texture. SetTextureParams depends on
    // this: its TexParameteri calls act on the active unit even when the bind was skipped.
    if (unit != m_Cache.activeTextureUnit)
    {
        GL().ActiveTexture(GL_TEXTURE0 + GLenum(unit));
        m_Cache.activeTextureUnit = unit;
    }
    TextureUnitCache& cache = m_Cache.textureUnits[unit];
    // A cached name counts only below textureUnitCount. With a count of 2, setting the same
    // texture on unit 3 binds it again.
    if (unit < m_Cache.textureUnitCount && name == cache.textureName)
        return;
    if (const GLenum target = TextureTarget(dimension))
        GL().BindTexture(target, name);
    RecordTextureBinding(unit, name, dimension);
}

void GfxDeviceGLES20::RecordTextureBinding(int unit, uint32_t name, int dimension)
{
    TextureUnitCache& cache = m_Cache.textureUnits[unit];
    // The count grows to cover the highest unit used: unit 3 with a count of 2 makes it 4. It
    // doesn't shrink here; SetTextureCombinersThreadable sets it outright.
    m_Cache.textureUnitCount = std::max(m_Cache.textureUnitCount, unit + 1);
    cache.textureName = name;
    cache.dimension = dimension;
    // A unit used for the first time gets generation switched off; a mode already chosen through
    // SetTextureTransform survives a change of texture.
    if (cache.texGenMode == kUnsetInt)
        cache.texGenMode = kTexGenDisabled;
    RefreshTexGenMasks(unit);
}

// Stores the transform and generation mode without any GL call. When identity is set the matrix
// argument is ignored, so a caller may pass any matrix with it.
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
    // Generation counts only while no glslProgram is set, and units at or past textureUnitCount
    // answer false even if their flags are still set.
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
    // A texture with no GL name has nothing to delete. Since the mapping is erased at the end,
    // deleting the same texture twice stops here the second time.
    if (name == 0)
        return;
    MemoryManager::UnregisterAllocation(texture);
    GL().DeleteTextures(1, &name);
    const int units = std::min(GetDeviceCaps().maxTextureUnits, int(kGLESMaxTextureUnits));
    // GL may hand the freed name to a new texture. A unit still caching it would then take the new
    // texture as already bound and skip the bind.
    for (int unit = 0; unit < units; ++unit)
        if (m_Cache.textureUnits[unit].textureName == name)
            m_Cache.textureUnits[unit].Reset();
    TextureNameMap::Erase(texture);
}

void GfxDeviceGLES20::SetTextureName(TextureID texture, uint64_t nativeObject)
{
    const GLuint previous = GLuint(TextureNameMap::Lookup(texture));
    // Setting the name the texture already has leaves the unit caches alone, as they still
    // describe what is bound.
    if (previous != 0 && previous != GLuint(nativeObject))
    {
        // Its owner may delete the old name next, and GL may hand it out again: forget it is bound.
        const int units = std::min(GetDeviceCaps().maxTextureUnits, int(kGLESMaxTextureUnits));
        for (int unit = 0; unit < units; ++unit)
            if (m_Cache.textureUnits[unit].textureName == previous)
                m_Cache.textureUnits[unit].Reset();
    }
    // Zero stands for no native object, so the mapping is removed instead of storing a zero name.
    if (nativeObject == 0)
        TextureNameMap::Erase(texture);
    else
        TextureNameMap::Register(texture, nativeObject);
}

uint64_t GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture)
{
    return TextureNameMap::Lookup(texture);
}

// Makes no range check, so the caller has to pass a unit that exists. A unit that is already
// active costs no GL call.
void GfxDeviceGLES20::SetActiveTextureUnit(int unit)
{
    if (unit == m_Cache.activeTextureUnit)
        return;
    GL().ActiveTexture(GL_TEXTURE0 + GLenum(unit));
    m_Cache.activeTextureUnit = unit;
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                       int anisoLevel, bool hasMipmaps)
{
    const GLenum target = TextureTarget(dimension);
    // A texture may get its parameters before its first upload, so the name is created on demand.
    // It must exist before the bind below, or that would bind name 0.
    if (TextureNameMap::Lookup(texture) == 0)
    {
        GLuint name = 0;
        GL().GenTextures(1, &name);
        TextureNameMap::Register(texture, name);
    }
    SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    if (target != 0)
    {
        const DeviceCaps& caps = GetDeviceCaps();
        // The smaller of the request and the device maximum is used: a request of 16 on a device
        // that allows 8 sets 8.
        if (caps.hasAnisotropicFilter)
            GL().TexParameteri(target, kTextureMaxAnisotropy, std::min(caps.maxAnisotropy, anisoLevel));
        const GLint wrapMode = wrap == kWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        GL().TexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
        GL().TexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
        // Trilinear filtering blends between mip levels, so without mipmaps it drops to bilinear.
        if (filter == kFilterTrilinear && !hasMipmaps)
            filter = kFilterBilinear;
        const GLint magnification = filter == kFilterPoint ? GL_NEAREST : GL_LINEAR;
        static const GLint kMipmapMinification[3] = { GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                                       GL_LINEAR_MIPMAP_LINEAR };
        // With mipmaps, bilinear (1) selects GL_LINEAR_MIPMAP_NEAREST. Without them the
        // magnification filter is reused, because a mipmap filter on a texture lacking its chain
        // leaves it incomplete for sampling.
        const GLint minification = hasMipmaps ? kMipmapMinification[std::clamp(filter, 0, 2)] : magnification;
        GL().TexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
        GL().TexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
    }
    // Clears unit 0 through the real device when there is one, so that the cache of the device
    // that receives the call matches GL afterwards.
    GfxDevice* real = GetRealGfxDevice();
    (real != nullptr ? real : this)->SetTexture(kShaderFragment, 0, 0, 0, kTexDim2D, 0.0f);
}

void GfxDeviceGLES20::FinishBeforeReupload(TextureID texture)
{
    // Some drivers corrupt a texture that is re-specified while a draw still reads it.
    if (!GetDeviceCaps().adrenoES2Workaround || m_FinishedForReupload)
        return;
    // A texture without a GL name can't have been drawn yet, so its first upload needs no wait and
    // doesn't use up the frame's single Finish.
    if (TextureNameMap::Lookup(texture) != 0)
    {
        GL().Finish();
        m_FinishedForReupload = true;
    }
}

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int,
                                      int width, int height, int format, int mipCount, uint32_t uploadFlags,
                                      int skipMipLevels, int, int colorSpace)
{
    FinishBeforeReupload(texture);
    UploadTexture2DGLES2(*this, texture, dimension, data, width, height, format, mipCount, uploadFlags, skipMipLevels,
                         colorSpace);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y,
                                             int width, int height, int format, int colorSpace)
{
    FinishBeforeReupload(texture);
    UploadTextureSubData2DGLES2(*this, texture, data, mipLevel, x, y, width, height, format, colorSpace);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size,
                                        int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    FinishBeforeReupload(texture);
    UploadTextureCubeGLES2(*this, texture, data, faceDataSize, size, format, mipCount, uploadFlags, colorSpace);
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, uint32_t)
{
    // Reports the error and returns; no texture name is created and no data is read.
    ErrorString("3D textures are not supported by OpenGLES!");
}

// Returns null when the stages would need more attributes than the device has. With 8 attributes,
// 4 stages pass (4 + 3 is below 8) and 5 are refused. The caller must therefore expect null.
TextureCombiners* GfxDeviceGLES20::CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                                          const Tintforge::PropertySheet*, bool, bool)
{
    // Texture coordinates take the attributes from 3 on.
    if (count < 0 || count + 3 >= GetDeviceCaps().maxVertexAttribs)
        return nullptr;
    TextureCombiners* combiners = NewObject<TextureCombiners>(kMemGfxDevice);
    combiners->count = count;
    // The stages are copied, so the caller's array needn't outlive this call.
    combiners->stages.assign(stages, stages + count);
    return combiners;
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    DeleteObject(combiners, kMemGfxDevice);
    combiners = nullptr;
}

// Resolves each stage against the property sheet into plain arrays, then hands them to
// SetTextureCombinersThreadable, which needs no sheet. The arrays are local and live until this
// call returns.
void GfxDeviceGLES20::SetTextureCombiners(TextureCombiners* combiners, const Tintforge::PropertySheet* properties)
{
    if (combiners == nullptr)
        return;
    using namespace Tintforge;
    const int count = combiners->count;
    TexturePropertyRecord stackBindings[kStackBindings];
    ColorRGBA stackColors[kStackColors];
    std::vector<TexturePropertyRecord> heapBindings;
    std::vector<ColorRGBA> heapColors;
    TexturePropertyRecord* bindings = stackBindings;
    ColorRGBA* colors = stackColors;
    if (count > kStackBindings)
    {
        heapBindings.resize(size_t(count));
        bindings = heapBindings.data();
    }
    // Bindings and colours have separate stack limits. Thirty stages put the bindings on the heap
    // while the colours still fit on the stack.
    if (count > kStackColors)
    {
        heapColors.resize(size_t(count));
        colors = heapColors.data();
    }
    for (int i = 0; i < count; ++i)
        ResolveCombinerStage(combiners->stages[size_t(i)], properties, bindings[i], colors[i]);
    SetTextureCombinersThreadable(combiners, bindings, colors);
}

void GfxDeviceGLES20::SetTextureCombinersThreadable(TextureCombiners* combiners,
                                                    const TexturePropertyRecord* bindings, const ColorRGBA* colors)
{
    if (combiners == nullptr)
        return;
    const int limit = std::min(GetDeviceCaps().maxTextureUnits, int(kGLESMaxTextureUnits));
    // Stages beyond the usable units are dropped: with a limit of 8, ten stages set up eight
    // units.
    const int count = std::clamp(combiners->count, 0, limit);
    m_Cache.textureUnitCount = count;
    for (int unit = 0; unit < count; ++unit)
    {
        BindTextureOnRealDevice(unit, unit, bindings[unit]);
        TextureUnitCache& cache = m_Cache.textureUnits[unit];
        std::copy(colors[unit].GetPtr(), colors[unit].GetPtr() + 4, cache.stageColor);
        cache.colorCombiner = combiners->stages[size_t(unit)].colorCombiner;
        cache.alphaCombiner = combiners->stages[size_t(unit)].alphaCombiner;
    }
    // Units past the last stage lose their mask bits. Otherwise the whole-device queries would go
    // on reporting generation for units that are no longer in use.
    for (int unit = count; unit < limit; ++unit)
    {
        m_Cache.texGenPositionMask &= ~(1u << unit);
        m_Cache.texGenNormalMask &= ~(1u << unit);
    }
    // Combiners replace a GLSL program. The texture generation queries answer true only once this
    // pointer is null.
    m_Cache.glslProgram = nullptr;
    m_Cache.programParams = nullptr;
    SetActiveTextureUnit(0);
}
