/*
 * Carries bone matrices from CPU memory to the GL in three interchangeable ways. A pass runs
 * BeginUpdate, the caller's writes, EndUpdate, Bind, the draw and Unbind, in that order. Plain
 * uniforms keep their floats until Bind, while the buffer and texture methods upload in EndUpdate.
 * Those two can write through staging arrays held by reference, so an array shared between them
 * must be uploaded before another BeginUpdate reuses it.
 */
#include "Runtime/GfxDevice/GLES/TransformFeedbackMethods.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"

namespace transformfeedbackmethods_detail
{
const int kFloatsPerBone = 12;
const int kBytesPerBone = kFloatsPerBone * 4;
const int kFreeUniformVectors = 10;
const int kVectorsPerBone = 3;
}

using namespace transformfeedbackmethods_detail;

// The size is matched exactly, up or down, because Bind derives its vec4 count from it: 2 bones
// give 24 floats and 6 vectors.
float* UniformTFMethod::BeginUpdate(int floatCount)
{
    if (m_Floats.size() != size_t(floatCount))
        m_Floats.resize(size_t(floatCount));
    return m_Floats.data();
}

void UniformTFMethod::Bind(int location)
{
    // glUniform4fv writes to the program in use, so the skinning program must already be current.
    GL().Uniform4fv(location, GLsizei(m_Floats.size() / 4), m_Floats.data());
}

bool UniformTFMethod::IsSupported(int boneCount) const
{
    return Fits(boneCount);
}

bool UniformTFMethod::Fits(int boneCount)
{
    // With 1024 components, 1024 / 4 = 256 vectors, less 10 is 246, and 246 / 3 = 82, so 81 bones
    // pass and 82 do not.
    return boneCount < (GetDeviceCaps().maxVertexUniformComponents / 4 - kFreeUniformVectors) / kVectorsPerBone;
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    ReleaseDataBuffer(m_Buffer);
}

float* UniformBufferTFMethod::BeginUpdate(int floatCount)
{
    m_Size = floatCount * 4;
    ReleaseDataBuffer(m_Buffer);
    m_Buffer = AcquireDataBuffer(m_Size, kDataBufferDynamicUniforms);
    // Records which path was taken, so that EndUpdate knows whether to unmap or to upload the
    // staging array.
    m_Mapped = false;
    if (GetDeviceCaps().bufferUploadFlag)
    {
        if (void* mapped = m_Buffer->Map(0, m_Size, kMapWriteInvalidate))
        {
            m_Mapped = true;
            return static_cast<float*>(mapped);
        }
    }
    // Without mappings, or when the GL refused one, the values go up from the staging array.
    if (m_Staging.size() < size_t(floatCount))
        m_Staging.resize(size_t(floatCount));
    return m_Staging.data();
}

void UniformBufferTFMethod::EndUpdate()
{
    if (m_Buffer == nullptr)
        return;
    if (m_Mapped)
        m_Buffer->Unmap();
    else
        m_Buffer->Upload(0, m_Size, m_Staging.data());
    m_Mapped = false;
    m_Buffer->RecordUpdate();
}

// The location is ignored: TFSkinningProgramCache::Get ties the block to binding point 0, which
// must match the index used here.
void UniformBufferTFMethod::Bind(int)
{
    if (m_Buffer != nullptr)
        GL().BindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetName());
}

// Gives up the buffer after its pass, so a further Bind does nothing until the next BeginUpdate.
void UniformBufferTFMethod::Unbind()
{
    if (m_Buffer == nullptr)
        return;
    m_Buffer->RecordRender();
    ReleaseDataBuffer(m_Buffer);
    m_Buffer = nullptr;
}

bool UniformBufferTFMethod::IsSupported(int boneCount) const
{
    return Fits(boneCount);
}

void UniformBufferTFMethod::ForgetGLObjects()
{
    ForgetAndFreeDataBuffer(m_Buffer);
    m_Mapped = false;
}

bool UniformBufferTFMethod::Fits(int boneCount)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // A block limit of 16384 bytes gives 16384 / 48 = 341 bones.
    return caps.uniformBufferSkinningAllowed && caps.maxUniformBlockSize / kBytesPerBone >= boneCount;
}

TextureTFMethod::TextureTFMethod(GfxDeviceGLES30& device, std::vector<float>& staging)
    : TFMethod(kTexture), m_Device(device), m_Staging(staging)
{
    GL().GenTextures(3, m_Textures);
}

TextureTFMethod::~TextureTFMethod()
{
    // ForgetGLObjects zeroes the names, so nothing is deleted after a context loss.
    if (m_Textures[0] != 0)
        GL().DeleteTextures(3, m_Textures);
}

float* TextureTFMethod::BeginUpdate(int floatCount)
{
    m_Rows = floatCount / kFloatsPerBone;
    if (m_Staging.size() < size_t(floatCount))
        m_Staging.resize(size_t(floatCount));
    return m_Staging.data();
}

void TextureTFMethod::EndUpdate()
{
    m_Device.BindSkinningTexture(m_Textures[m_Current]);
    if (m_AllocatedRows[m_Current] < m_Rows)
    {
        // Core OpenGL ES 3.0 cannot filter 32-bit float textures, so a linear filter would leave
        // this one incomplete.
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        GL().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Rows, 0, GL_RGBA, GL_FLOAT, m_Staging.data());
    }
    else
        GL().TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Rows, GL_RGBA, GL_FLOAT, m_Staging.data());
    m_AllocatedRows[m_Current] = m_Rows;
}

void TextureTFMethod::Bind(int)
{
    m_Device.BindSkinningTexture(m_Textures[m_Current]);
}

void TextureTFMethod::Unbind()
{
    m_Device.BindSkinningTexture(0);
    // Steps 0, 1, 2, 0, so the next update does not write a texture that the last two passes read.
    m_Current = (m_Current + 1) % 3;
}

bool TextureTFMethod::IsSupported(int boneCount) const
{
    return Fits(boneCount);
}

void TextureTFMethod::ForgetGLObjects()
{
    for (int i = 0; i < 3; ++i)
        m_Textures[i] = 0;
}

bool TextureTFMethod::Fits(int boneCount)
{
    return GetDeviceCaps().maxTextureSize >= boneCount;
}
