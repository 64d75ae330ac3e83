// The command-stream client's texture combiners and textures.

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/Shaders/CombinerStageValues.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/Image/TextureFormat.h"

using namespace gfxstream;

namespace
{
constexpr int kMaxCombinerStages = 8;

uint32_t ImageBytes(int width, int height, int format)
{
    return uint32_t(std::min<size_t>(ComputeTextureImageSize(std::max(width, 1), std::max(height, 1), format),
                                     0x7FFFFFFF));
}
}

// Combiners -------------------------------------------------------------------------------------

TextureCombiners* GfxDeviceClient::CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                                          const Tintforge::PropertySheet*,
                                                          bool hasVertexColorOrLighting, bool usesAddSpecular)
{
    if (count < 0 || count > kMaxCombinerStages || (count > 0 && stages == nullptr))
        return nullptr;
    ClientTextureCombiners* handle = new ClientTextureCombiners();
    handle->count = count;
    handle->stages.assign(stages, stages + count);
    if (!m_Serializing)
    {
        handle->real = m_RealDevice->CreateTextureCombiners(count, handle->stages.data(), nullptr,
                                                            hasVertexColorOrLighting, usesAddSpecular);
        if (handle->real == nullptr)
        {
            delete handle;
            return nullptr;
        }
        return handle;
    }
    GfxCmdCombinersCreate create = Zeroed<GfxCmdCombinersCreate>();
    create.stageCount = count;
    create.hasVertexColor = hasVertexColorOrLighting ? 1 : 0;
    create.usesAddSpecular = usesAddSpecular ? 1 : 0;
    WriteCommand(kGfxCmdCreateTextureCombiners);
    WritePointer(Stream(), handle);
    Write(Stream(), create);
    return handle;
}

void GfxDeviceClient::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    ClientTextureCombiners* handle = static_cast<ClientTextureCombiners*>(combiners);
    combiners = nullptr;
    if (handle == nullptr)
        return;
    if (!m_Serializing)
    {
        if (handle->real != nullptr)
            m_RealDevice->DeleteTextureCombiners(handle->real);
        delete handle;
        return;
    }
    WriteCommand(kGfxCmdDeleteTextureCombiners);
    WritePointer(Stream(), handle);
}

void GfxDeviceClient::SetTextureCombiners(TextureCombiners* combiners, const Tintforge::PropertySheet* properties)
{
    using namespace Tintforge;
    ClientTextureCombiners* handle = static_cast<ClientTextureCombiners*>(combiners);
    if (handle == nullptr)
        return;
    const int count = handle->count;
    TexturePropertyRecord bindings[kMaxCombinerStages];
    ColorRGBA colors[kMaxCombinerStages];
    for (int i = 0; i < count; ++i)
        ResolveCombinerStage(handle->stages[size_t(i)], properties, bindings[i], colors[i]);
    SetTextureCombinersThreadable(handle, bindings, colors);
    if (m_RecordingDepth > 0 && m_Serializing)
        AddCombinerTexturePatches(*handle, properties);
}

void GfxDeviceClient::SetTextureCombinersThreadable(TextureCombiners* combiners,
                                                    const TexturePropertyRecord* bindings, const ColorRGBA* colors)
{
    ClientTextureCombiners* handle = static_cast<ClientTextureCombiners*>(combiners);
    if (handle == nullptr)
        return;
    m_TextureUnitCount = handle->count;
    if (!m_Serializing)
    {
        if (handle->real != nullptr)
            if (GfxThreadableDevice* threadable = m_RealDevice->AsThreadable())
                threadable->SetTextureCombinersThreadable(handle->real, bindings, colors);
        return;
    }
    WriteCommand(kGfxCmdSetTextureCombiners);
    WritePointer(Stream(), handle);
    if (handle->count > 0)
    {
        const uint32_t bindingBytes = uint32_t(sizeof(TexturePropertyRecord) * size_t(handle->count));
        void* target = Stream().WriteValue(bindingBytes, 8);
        m_CombinerBindingsEnd = Stream().GetCurrentSize();
        if (target != nullptr)
            memcpy(target, bindings, bindingBytes);
        WriteBytesAligned(Stream(), colors, uint32_t(sizeof(ColorRGBA) * size_t(handle->count)));
    }
    Submit();
}

// Textures --------------------------------------------------------------------------------------

void GfxDeviceClient::SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                                 TextureDimension dimension, float mipBias)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetTexture(shaderType, unit, samplerUnit, texture, dimension, mipBias);
        return;
    }
    GfxCmdSetTexture value = Zeroed<GfxCmdSetTexture>();
    value.shaderType = shaderType;
    value.unit = unit;
    value.samplerUnit = samplerUnit;
    value.textureID = int64_t(texture);
    value.dimension = dimension;
    value.mipBias = mipBias;
    WriteCommand(kGfxCmdSetTexture);
    Write(Stream(), value);
}

void GfxDeviceClient::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                       int anisoLevel, bool hasMipmaps)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetTextureParams(texture, dimension, filter, wrap, anisoLevel, hasMipmaps);
        return;
    }
    GfxCmdTextureParams value = Zeroed<GfxCmdTextureParams>();
    value.textureID = int64_t(texture);
    value.dimension = dimension;
    value.filter = filter;
    value.wrap = wrap;
    value.anisoLevel = anisoLevel;
    value.hasMipMap = hasMipmaps ? 1 : 0;
    WriteCommand(kGfxCmdSetTextureParams);
    Write(Stream(), value);
    Submit();
}

void GfxDeviceClient::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                          const Matrix4x4f& matrix)
{
    if (unit >= 0 && unit < 32)
    {
        const uint32_t bit = 1u << unit;
        const bool position = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
        const bool normal = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
        m_TexGenPositionMask = position ? (m_TexGenPositionMask | bit) : (m_TexGenPositionMask & ~bit);
        m_TexGenNormalMask = normal ? (m_TexGenNormalMask | bit) : (m_TexGenNormalMask & ~bit);
    }
    if (!m_Serializing)
    {
        m_RealDevice->SetTextureTransform(unit, dimension, texGen, identity, matrix);
        return;
    }
    GfxCmdTextureTransform value = Zeroed<GfxCmdTextureTransform>();
    value.unit = unit;
    value.dimension = dimension;
    value.texGenMode = texGen;
    value.identity = identity ? 1 : 0;
    memcpy(value.matrix, matrix.GetPtr(), sizeof(value.matrix));
    WriteCommand(kGfxCmdSetTextureTransform);
    Write(Stream(), value);
}

void GfxDeviceClient::SetTextureName(TextureID texture, uint64_t nativeObject)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetTextureName(texture, nativeObject);
        return;
    }
    WriteCommand(kGfxCmdSetTextureName);
    Write(Stream(), int64_t(texture));
    Write(Stream(), nativeObject);
}

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, uint64_t nativeObject)
{
    AcquireThreadOwnership();
    m_RealDevice->RegisterNativeTexture(texture, nativeObject);
    ReleaseThreadOwnership();
}

uint64_t GfxDeviceClient::GetNativeTextureObject(uint64_t nativeObject)
{
    AcquireThreadOwnership();
    const uint64_t result = m_RealDevice->GetNativeTextureObject(nativeObject);
    ReleaseThreadOwnership();
    return result;
}

void* GfxDeviceClient::GetNativeDevicePointer()
{
    AcquireThreadOwnership();
    void* result = m_RealDevice->GetNativeDevicePointer();
    ReleaseThreadOwnership();
    return result;
}

uint64_t GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    AcquireThreadOwnership();
    const uint64_t result = m_RealDevice->GetNativeTexturePointer(texture);
    ReleaseThreadOwnership();
    return result;
}

uint32_t GfxDeviceClient::GetNativeTextureID(TextureID texture)
{
    AcquireThreadOwnership();
    const uint32_t result = m_RealDevice->GetNativeTextureID(texture);
    ReleaseThreadOwnership();
    return result;
}

void GfxDeviceClient::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data,
                                      int dataSize, int width, int height, int format, int mipCount,
                                      uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace)
{
    if (!m_Serializing)
    {
        m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                      uploadFlags, skipMipLevels, usageMode, colorSpace);
        return;
    }
    // A list keeps no texture data of its own: the upload is refused and the list is invalid.
    if (RefuseWhileRecording("UploadTexture2D"))
        return;
    GfxCmdUploadTexture2D value = Zeroed<GfxCmdUploadTexture2D>();
    value.textureID = int64_t(texture);
    value.dimension = dimension;
    value.dataSize = data != nullptr ? std::max(dataSize, 0) : 0;
    value.width = width;
    value.height = height;
    value.format = format;
    value.mipCount = mipCount;
    value.uploadFlags = uploadFlags;
    value.skipMips = skipMipLevels;
    value.colorSpace = colorSpace;
    value.usageMode = usageMode;
    WriteCommand(kGfxCmdUploadTexture2D);
    Write(Stream(), value);
    SubmitTextureData(data, uint32_t(value.dataSize));
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y,
                                             int width, int height, int format, int colorSpace)
{
    if (!m_Serializing)
    {
        m_RealDevice->UploadTextureSubData2D(texture, data, mipLevel, x, y, width, height, format, colorSpace);
        return;
    }
    // A list keeps no texture data of its own: the upload is refused and the list is invalid.
    if (RefuseWhileRecording("UploadTextureSubData2D"))
        return;
    GfxCmdUploadTextureSubData2D value = Zeroed<GfxCmdUploadTextureSubData2D>();
    value.textureID = int64_t(texture);
    value.dataSize = data != nullptr ? int32_t(ImageBytes(width, height, format)) : 0;
    value.mipLevel = mipLevel;
    value.x = x;
    value.y = y;
    value.width = width;
    value.height = height;
    value.format = format;
    value.colorSpace = colorSpace;
    WriteCommand(kGfxCmdUploadTextureSubData2D);
    Write(Stream(), value);
    SubmitTextureData(data, uint32_t(value.dataSize));
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size,
                                        int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    if (!m_Serializing)
    {
        m_RealDevice->UploadTextureCube(texture, data, faceDataSize, size, format, mipCount, uploadFlags, colorSpace);
        return;
    }
    // A list keeps no texture data of its own: the upload is refused and the list is invalid.
    if (RefuseWhileRecording("UploadTextureCube"))
        return;
    GfxCmdUploadTextureCube value = Zeroed<GfxCmdUploadTextureCube>();
    value.textureID = int64_t(texture);
    value.dataSize = data != nullptr ? std::max(faceDataSize, 0) * 6 : 0;
    value.faceDataSize = faceDataSize;
    value.size = size;
    value.format = format;
    value.mipCount = mipCount;
    value.uploadFlags = uploadFlags;
    value.colorSpace = colorSpace;
    WriteCommand(kGfxCmdUploadTextureCube);
    Write(Stream(), value);
    SubmitTextureData(data, uint32_t(value.dataSize));
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth,
                                      int format, int mipCount, uint32_t uploadFlags)
{
    if (!m_Serializing)
    {
        m_RealDevice->UploadTexture3D(texture, data, width, height, depth, format, mipCount, uploadFlags);
        return;
    }
    uint64_t total = 0;
    for (int mip = 0; data != nullptr && mip < std::max(mipCount, 1); ++mip)
        total += uint64_t(ImageBytes(std::max(width >> mip, 1), std::max(height >> mip, 1), format)) *
                 uint64_t(std::max(depth >> mip, 1));
    // A list keeps no texture data of its own: the upload is refused and the list is invalid.
    if (RefuseWhileRecording("UploadTexture3D"))
        return;
    GfxCmdUploadTexture3D value = Zeroed<GfxCmdUploadTexture3D>();
    value.textureID = int64_t(texture);
    value.dataSize = int32_t(std::min<uint64_t>(total, 0x7FFFFFFF));
    value.width = width;
    value.height = height;
    value.depth = depth;
    value.format = format;
    value.mipCount = mipCount;
    value.uploadFlags = uploadFlags;
    WriteCommand(kGfxCmdUploadTexture3D);
    Write(Stream(), value);
    SubmitTextureData(data, uint32_t(value.dataSize));
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    if (!m_Serializing)
    {
        m_RealDevice->DeleteTexture(texture);
        return;
    }
    WriteCommand(kGfxCmdDeleteTexture);
    Write(Stream(), int64_t(texture));
    Submit();
}
