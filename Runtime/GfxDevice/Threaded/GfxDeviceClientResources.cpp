// The command-stream client's resources: combiners, programs, textures,
// render surfaces, buffers, skinning, immediate mode and read-backs.

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/ClientGPUSkinningInfo.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/Image/TextureFormat.h"

using namespace gfxstream;

namespace
{
constexpr int kMaxCombinerStages = 8;

uint64_t Address(const void* pointer)
{
    return uint64_t(reinterpret_cast<uintptr_t>(pointer));
}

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
    {
        const ParserTextureStage& stage = handle->stages[size_t(i)];
        int source = 0;
        const TexEnv& texture = PropertySheet::FindTexEnv(properties, stage.textureProperty, kTexEnvDimensionAny, source);
        FillTextureBindingSlot(texture, stage.matrixProperty, properties, bindings[i]);
        const ParserColor& color = stage.constantColor;
        float values[4] = {};
        if (color.vectorProperty.IsValid())
        {
            const Vector4f& vector = PropertySheet::FindVector(properties, color.vectorProperty, source);
            std::copy(vector.GetPtr(), vector.GetPtr() + 4, values);
        }
        else
            for (int c = 0; c < 4; ++c)
                values[c] = color.components[c].property.IsValid()
                    ? PropertySheet::FindFloat(properties, color.components[c].property, source)
                    : color.components[c].value;
        colors[i] = ColorRGBA(values[0], values[1], values[2], values[3]);
    }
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
    WriteBulkData(data, uint32_t(value.dataSize));
    Submit();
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
    WriteBulkData(data, uint32_t(value.dataSize));
    Submit();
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
    WriteBulkData(data, uint32_t(value.dataSize));
    Submit();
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
    WriteBulkData(data, uint32_t(value.dataSize));
    Submit();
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

// Programs --------------------------------------------------------------------------------------

GpuProgram* GfxDeviceClient::CreateGpuProgram(const char* source, ProgramCreateResult& result)
{
    if (!m_Threaded || m_RealDevice == nullptr)
        return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(source, result) : nullptr;
    if (!m_Serializing && m_RecordingDepth == 0)
        return m_RealDevice->CreateGpuProgram(source, result);
    // Always through the main stream, also while a list is recorded: the caller waits for it.
    CommandRingBuffer* previous = m_CurrentStream;
    m_CurrentStream = &m_MainStream;
    GpuProgram* program = nullptr;
    GfxCmdProgramCreate record = Zeroed<GfxCmdProgramCreate>();
    record.source = Address(source);
    record.result = Address(&result);
    record.resultSlot = Address(&program);
    WriteCommand(kGfxCmdCreateGpuProgram);
    Write(Stream(), record);
    const bool answered = WaitForAnswer();
    m_CurrentStream = previous;
    return answered ? program : nullptr;
}

bool GfxDeviceClient::PatchFogForProgram(GpuProgram* program, int fogMode, ProgramParamSet& fogParams)
{
    if (m_RealDevice == nullptr)
        return false;
    GfxThreadableDevice* threadable = m_RealDevice->AsThreadable();
    if (threadable == nullptr)
        return false;
    if (!m_Threaded || (!m_Serializing && m_RecordingDepth == 0))
        return threadable->PatchFogForProgram(program, fogMode, fogParams);
    CommandRingBuffer* previous = m_CurrentStream;
    m_CurrentStream = &m_MainStream;
    bool patched = false;
    WriteCommand(kGfxCmdCreateFogVariantProgram);
    WritePointer(Stream(), program);
    WritePointer(Stream(), &fogParams);
    Write(Stream(), int32_t(fogMode));
    WritePointer(Stream(), &patched);
    const bool answered = WaitForAnswer();
    m_CurrentStream = previous;
    return answered && patched;
}

void GfxDeviceClient::SetShaderValueSources(const ParamPropertyRefs* const refs[kShaderTypeCount],
                                            const Tintforge::PropertySheet* properties, bool missingTexture)
{
    if (m_RecordingDepth == 0)
        return;
    std::copy(refs, refs + kShaderTypeCount, m_ShaderValueSources);
    m_ShaderValueSheet = properties;
    // A default texture cannot be found again by its property at a later call.
    if (missingTexture)
        m_RecordingInvalid = true;
}

void GfxDeviceClient::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                           const ProgramParamSet* const params[kShaderTypeCount],
                                           const uint8_t* const buffers[kShaderTypeCount])
{
    for (int i = 0; i < kShaderTypeCount; ++i)
        m_ShaderActive[i] = programs[i] != nullptr;
    if (!m_Serializing)
    {
        if (GfxThreadableDevice* threadable = m_RealDevice->AsThreadable())
            threadable->SetShadersThreadable(programs, params, buffers);
        return;
    }
    GfxCmdSetShaders record = Zeroed<GfxCmdSetShaders>();
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        record.programs[i] = Address(programs[i]);
        record.params[i] = Address(params[i]);
        const int size = params[i] != nullptr && buffers[i] != nullptr ? params[i]->GetValueBufferSize() : 0;
        record.parameterBytes[i] = std::max(size, 0);
    }
    WriteCommand(kGfxCmdSetShadersMainThread);
    Write(Stream(), record);
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        if (record.parameterBytes[i] <= 0)
            continue;
        const uint32_t offset = Stream().GetCurrentSize();
        WriteBytes(Stream(), buffers[i], uint32_t(record.parameterBytes[i]));
        if (m_RecordingDepth > 0 && m_ShaderValueSources[i] != nullptr)
            AddProgramPatches(*m_ShaderValueSources[i], buffers[i], offset);
    }
    std::fill(m_ShaderValueSources, m_ShaderValueSources + kShaderTypeCount, nullptr);
    m_ShaderValueSheet = nullptr;
}

void GfxDeviceClient::DestroySubProgram(Tintforge::SubProgram*& program)
{
    AcquireThreadOwnership();
    m_RealDevice->DestroySubProgram(program);
    ReleaseThreadOwnership();
}

void GfxDeviceClient::DestroyGpuProgram(GpuProgram*& program)
{
    if (program == nullptr)
        return;
    // The render thread may still use it: destroyed once it has given the device back.
    AcquireThreadOwnership();
    if (m_RealDevice != nullptr)
        m_RealDevice->DestroyGpuProgram(program);
    else
        GfxDevice::DestroyGpuProgram(program);
    ReleaseThreadOwnership();
}

// Vertex buffers --------------------------------------------------------------------------------

VBO* GfxDeviceClient::CreateVBO()
{
    ThreadedVBO* vbo = new ThreadedVBO(*this);
    RegisterVBO(vbo);
    return vbo;
}

void GfxDeviceClient::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnregisterVBO(vbo);
    delete vbo;
}

DynamicVBO& GfxDeviceClient::GetDynamicVBO()
{
    if (m_DynamicVBO != nullptr && m_Serializing)
        return *m_DynamicVBO;
    return m_RealDevice->GetDynamicVBO();
}

// CPU skinning ----------------------------------------------------------------------------------

void GfxDeviceClient::BeginSkinning(int count)
{
    // A list would hand the records' bone data over at every call, after the first had freed it.
    m_SkinningOnRenderThread = m_Threaded && m_Serializing && m_RecordingDepth == 0;
    m_SkinMeshesAnnounced = std::max(count, 0);
    m_SkinMeshesSent = 0;
    if (m_SkinningOnRenderThread)
    {
        WriteCommand(kGfxCmdBeginSkinning);
        Write(Stream(), int32_t(m_SkinMeshesAnnounced));
    }
    GfxDevice::BeginSkinning(count);
}

bool GfxDeviceClient::SkinMesh(const SkinMeshInfo& skin, VBO* vbo)
{
    if (!m_SkinningOnRenderThread)
        return GfxDevice::SkinMesh(skin, vbo);
    // Both sides' meshes count against the one announcement.
    std::string refusal;
    if (m_SkinMeshesSent >= m_SkinMeshesAnnounced)
        refusal = FormatString("More skinned meshes than the %d announced to BeginSkinning", m_SkinMeshesAnnounced);
    else if (!skin.IsComplete(vbo != nullptr))
        refusal = "Skinning record without source, destination or bone data";
    if (!refusal.empty())
    {
        ErrorString(refusal);
        SkinMeshInfo refused = skin;
        refused.Release();
        return false;
    }
    ++m_SkinMeshesSent;
    if (vbo == nullptr || skin.destination != nullptr)
        return GfxDevice::SkinMesh(skin, vbo);
    // The record's bone data now belongs to the render side, which frees it at the pass's end.
    WriteCommand(kGfxCmdSkinMesh);
    Write(Stream(), skin);
    WritePointer(Stream(), static_cast<ThreadedVBO*>(vbo)->GetCell());
    Submit();
    return true;
}

void GfxDeviceClient::EndSkinning()
{
    if (m_SkinningOnRenderThread)
        WriteCommand(kGfxCmdEndSkinning);
    m_SkinningOnRenderThread = false;
    GfxDevice::EndSkinning();
}

// GPU skinning ----------------------------------------------------------------------------------

GPUSkinningInfo* GfxDeviceClient::CreateGPUSkinningInfo()
{
    if (m_RealDevice == nullptr)
        return nullptr;
    if (!m_Threaded)
        return m_RealDevice->CreateGPUSkinningInfo();
    // The real record joins the render side's registry: made while the render thread waits.
    AcquireThreadOwnership();
    GPUSkinningInfo* real = m_RealDevice->CreateGPUSkinningInfo();
    ReleaseThreadOwnership();
    return real != nullptr ? new ClientGPUSkinningInfo(real) : nullptr;
}

void GfxDeviceClient::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    if (m_RealDevice == nullptr || info == nullptr)
        return;
    if (!m_Threaded)
    {
        m_RealDevice->DeleteGPUSkinningInfo(info);
        return;
    }
    ClientGPUSkinningInfo* proxy = static_cast<ClientGPUSkinningInfo*>(info);
    if (!m_Serializing)
        m_RealDevice->DeleteGPUSkinningInfo(proxy->GetReal());
    else
    {
        WriteCommand(kGfxCmdDeleteGPUSkinningInfo);
        WritePointer(Stream(), proxy->GetReal());
        Submit();
    }
    delete proxy;
}

void GfxDeviceClient::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (m_RealDevice == nullptr || info == nullptr)
        return;
    if (!m_Threaded)
    {
        m_RealDevice->SkinOnGPU(info, lastThisFrame);
        return;
    }
    ClientGPUSkinningInfo* proxy = static_cast<ClientGPUSkinningInfo*>(info);
    ThreadedVBO* destination = static_cast<ThreadedVBO*>(proxy->GetDestVBO());
    if (!m_Serializing)
    {
        ClientGPUSkinningInfo::Apply(*proxy->GetReal(), proxy->GetValues());
        proxy->GetReal()->SetDestVBO(destination != nullptr ? destination->GetRealVBO() : nullptr);
        m_RealDevice->SkinOnGPU(proxy->GetReal(), lastThisFrame);
        return;
    }
    WriteCommand(kGfxCmdSkinOnGPU);
    WritePointer(Stream(), proxy->GetReal());
    WritePointer(Stream(), destination != nullptr ? destination->GetCell() : nullptr);
    Write(Stream(), proxy->GetValues());
    Write(Stream(), int32_t(lastThisFrame ? 1 : 0));
    Submit();
}

void GfxDeviceClient::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty)
{
    if (m_RealDevice == nullptr || info == nullptr)
        return;
    if (!m_Threaded)
    {
        m_RealDevice->UpdateSkinSourceData(info, vertices, skin, dirty);
        return;
    }
    ClientGPUSkinningInfo* proxy = static_cast<ClientGPUSkinningInfo*>(info);
    if (!m_Serializing)
    {
        ClientGPUSkinningInfo::Apply(*proxy->GetReal(), proxy->GetValues());
        m_RealDevice->UpdateSkinSourceData(proxy->GetReal(), vertices, skin, dirty);
        return;
    }
    WriteCommand(kGfxCmdUpdateSkinSourceData);
    WritePointer(Stream(), proxy->GetReal());
    WritePointer(Stream(), vertices);
    WritePointer(Stream(), skin);
    Write(Stream(), proxy->GetValues());
    Write(Stream(), int32_t(dirty ? 1 : 0));
    // The data stays the caller's: back only once the render thread has read it.
    WaitOnCPUFence(InsertCPUFence());
}

void GfxDeviceClient::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses)
{
    if (m_RealDevice == nullptr || info == nullptr)
        return;
    if (!m_Threaded)
    {
        m_RealDevice->UpdateSkinBonePoses(info, boneCount, poses);
        return;
    }
    ClientGPUSkinningInfo* proxy = static_cast<ClientGPUSkinningInfo*>(info);
    if (!m_Serializing)
    {
        m_RealDevice->UpdateSkinBonePoses(proxy->GetReal(), boneCount, poses);
        return;
    }
    const int32_t count = poses != nullptr ? std::max(boneCount, 0) : 0;
    WriteCommand(kGfxCmdUpdateSkinBonePoses);
    WritePointer(Stream(), proxy->GetReal());
    Write(Stream(), count);
    if (count > 0)
        WriteBytesAligned(Stream(), poses, uint32_t(count) * uint32_t(sizeof(Matrix4x4f)));
    Submit();
}

// Render surfaces -------------------------------------------------------------------------------

RenderSurfaceHandle GfxDeviceClient::RealSurface(RenderSurfaceHandle surface) const
{
    if (surface == nullptr)
        return nullptr;
    if (surface == m_BackBufferColorProxy.get())
        return m_RealDevice->GetBackBufferColorSurface();
    if (surface == m_BackBufferDepthProxy.get())
        return m_RealDevice->GetBackBufferDepthSurface();
    return static_cast<ClientRenderSurface*>(surface)->real;
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int depth, TextureDimension dimension, int colorFormat,
                                                              uint32_t createFlags)
{
    ClientRenderSurface* surface = new ClientRenderSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->flags = createFlags;
    surface->isColor = true;
    if (!m_Serializing)
    {
        surface->real = m_RealDevice->CreateRenderColorSurface(texture, width, height, samples, depth, dimension,
                                                               colorFormat, createFlags);
        return surface;
    }
    GfxCmdColorSurface value = Zeroed<GfxCmdColorSurface>();
    value.textureID = int64_t(texture);
    value.width = width;
    value.height = height;
    value.samples = samples;
    value.depth = depth;
    value.dimension = dimension;
    value.format = colorFormat;
    value.createFlags = int32_t(createFlags);
    WriteCommand(kGfxCmdCreateRenderColorSurface);
    WritePointer(Stream(), surface);
    Write(Stream(), value);
    Submit();
    return surface;
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              TextureDimension dimension, int depthFormat,
                                                              uint32_t createFlags)
{
    ClientRenderSurface* surface = new ClientRenderSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->flags = createFlags;
    if (!m_Serializing)
    {
        surface->real = m_RealDevice->CreateRenderDepthSurface(texture, width, height, samples, dimension,
                                                               depthFormat, createFlags);
        return surface;
    }
    GfxCmdDepthSurface value = Zeroed<GfxCmdDepthSurface>();
    value.textureID = int64_t(texture);
    value.width = width;
    value.height = height;
    value.samples = samples;
    value.dimension = dimension;
    value.depthFormat = depthFormat;
    value.createFlags = int32_t(createFlags);
    WriteCommand(kGfxCmdCreateRenderDepthSurface);
    WritePointer(Stream(), surface);
    Write(Stream(), value);
    Submit();
    return surface;
}

void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    ClientRenderSurface* proxy = static_cast<ClientRenderSurface*>(surface);
    // The caller's handle is cleared at once, also when the render thread destroys the proxy later.
    surface = nullptr;
    if (proxy == nullptr || proxy == m_BackBufferColorProxy.get() || proxy == m_BackBufferDepthProxy.get())
        return;
    for (RenderSurfaceHandle& active : m_ActiveColors)
        if (active == proxy)
            active = nullptr;
    if (m_ActiveDepth == proxy)
        m_ActiveDepth = nullptr;
    if (!m_Serializing)
    {
        if (proxy->real != nullptr)
            m_RealDevice->DestroyRenderSurface(proxy->real);
        delete proxy;
        return;
    }
    WriteCommand(kGfxCmdDestroyRenderSurface);
    WritePointer(Stream(), proxy);
    Submit();
}

bool GfxDeviceClient::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int mipLevel, int cubeFace)
{
    if (count < 0 || count > 4)
    {
        ErrorString("SetRenderTargets: more than 4 colour targets refused");
        return false;
    }
    bool changed = m_ActiveDepth != depth;
    for (int i = 0; i < 4; ++i)
    {
        RenderSurfaceHandle next = i < count && colors != nullptr ? colors[i] : nullptr;
        changed = changed || m_ActiveColors[i] != next;
        m_ActiveColors[i] = next;
    }
    m_ActiveDepth = depth;
    // Told once per binding; the binding goes on as asked.
    const RenderSurfaceHandle first = m_ActiveColors[0];
    if (first != nullptr && !first->backBuffer && depth != nullptr &&
        (first->width != depth->width || first->height != depth->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");
    if (!m_Serializing)
    {
        RenderSurfaceHandle realColors[4] = {};
        for (int i = 0; i < count; ++i)
            realColors[i] = RealSurface(colors[i]);
        return m_RealDevice->SetRenderTargets(count, realColors, RealSurface(depth), mipLevel, cubeFace);
    }
    GfxCmdRenderTargets value = Zeroed<GfxCmdRenderTargets>();
    for (int i = 0; i < count; ++i)
        value.colors[i] = Address(colors[i] == m_BackBufferColorProxy.get() ? nullptr : colors[i]);
    value.depth = Address(depth == m_BackBufferDepthProxy.get() ? nullptr : depth);
    value.count = count;
    value.mipLevel = mipLevel;
    value.face = cubeFace;
    WriteCommand(kGfxCmdSetRenderTargets);
    Write(Stream(), value);
    Submit();
    return changed;
}

RenderSurfaceHandle GfxDeviceClient::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < 4 ? m_ActiveColors[index] : nullptr;
}

int GfxDeviceClient::GetBackBufferHeight() const
{
    if (m_RealDevice == nullptr)
        return 0;
    // Threaded: as the real device answered when the render thread last gave it back.
    return m_Threaded ? m_BackBufferHeight : m_RealDevice->GetBackBufferHeight();
}

bool GfxDeviceClient::IsRenderTargetSizeSupported(int width, int height) const
{
    return m_RealDevice != nullptr ? m_RealDevice->IsRenderTargetSizeSupported(width, height)
                                   : GfxDevice::IsRenderTargetSizeSupported(width, height);
}

int GfxDeviceClient::GetDefaultRTFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultRTFormat() : GfxDevice::GetDefaultRTFormat();
}

int GfxDeviceClient::GetDefaultHDRRTFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultHDRRTFormat() : GfxDevice::GetDefaultHDRRTFormat();
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    if (!m_Serializing)
    {
        m_RealDevice->ResolveColorSurface(RealSurface(source), RealSurface(destination));
        return;
    }
    WriteCommand(kGfxCmdResolveColorSurface);
    WritePointer(Stream(), source);
    WritePointer(Stream(), destination);
    Submit();
}

void GfxDeviceClient::DiscardContents(RenderSurfaceHandle surface)
{
    if (!m_Serializing)
    {
        if (RenderSurfaceHandle real = RealSurface(surface))
            m_RealDevice->DiscardContents(real);
        return;
    }
    WriteCommand(kGfxCmdDiscardContents);
    WritePointer(Stream(), surface);
    Submit();
}

void GfxDeviceClient::SetStereoTarget(int eye)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetStereoTarget(eye);
        return;
    }
    WriteCommand(kGfxCmdSetStereoTarget);
    Write(Stream(), int32_t(eye));
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (!m_Serializing)
    {
        m_RealDevice->ResolveDepthIntoTexture(RealSurface(color), RealSurface(depth));
        return;
    }
    WriteCommand(kGfxCmdResolveDepthIntoTexture);
    WritePointer(Stream(), color);
    WritePointer(Stream(), depth);
    Submit();
}

void GfxDeviceClient::SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask)
{
    if (surface != nullptr)
        surface->flags = (surface->flags & keepMask) | flags;
    if (!m_Serializing)
    {
        if (RenderSurfaceHandle real = RealSurface(surface))
            m_RealDevice->SetSurfaceFlags(real, flags, keepMask);
        return;
    }
    GfxCmdSurfaceFlags value = Zeroed<GfxCmdSurfaceFlags>();
    value.surface = Address(surface);
    value.setFlags = int32_t(flags);
    value.keepMask = int32_t(keepMask);
    WriteCommand(kGfxCmdSetRenderSurfaceFlags);
    Write(Stream(), value);
    Submit();
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                            int width, int height)
{
    IncrementGrabCount();
    if (!m_Serializing)
    {
        m_RealDevice->GrabIntoRenderTexture(RealSurface(color), RealSurface(depth), x, y, width, height);
        return;
    }
    GfxCmdGrab value = Zeroed<GfxCmdGrab>();
    value.color = Address(color);
    value.depth = Address(depth);
    value.x = x;
    value.y = y;
    value.width = width;
    value.height = height;
    WriteCommand(kGfxCmdGrabIntoRenderTexture);
    Write(Stream(), value);
    Submit();
}

// Read-backs ------------------------------------------------------------------------------------

bool GfxDeviceClient::ReadbackImage(int x, int y, int width, int height, uint8_t* rgba)
{
    if (!m_Serializing)
        return m_RealDevice->ReadbackImage(x, y, width, height, rgba);
    if (RefuseWhileRecording("ReadbackImage"))
        return false;
    bool result = false;
    GfxCmdCaptureScreenshot value = Zeroed<GfxCmdCaptureScreenshot>();
    value.x = x;
    value.y = y;
    value.width = width;
    value.height = height;
    value.rgba = Address(rgba);
    value.resultByte = Address(&result);
    WriteCommand(kGfxCmdCaptureScreenshot);
    Write(Stream(), value);
    return WaitForAnswer() && result;
}

bool GfxDeviceClient::ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                                          int destY)
{
    if (!m_Serializing)
        return m_RealDevice->ReadbackImageBuffer(image, left, bottom, width, height, destX, destY);
    if (RefuseWhileRecording("ReadbackImage"))
        return false;
    bool result = false;
    GfxCmdReadbackImage value = Zeroed<GfxCmdReadbackImage>();
    value.image = Address(&image);
    value.left = left;
    value.bottom = bottom;
    value.width = width;
    value.height = height;
    value.destX = destX;
    value.destY = destY;
    value.resultByte = Address(&result);
    WriteCommand(kGfxCmdReadbackImage);
    Write(Stream(), value);
    return WaitForAnswer() && result;
}

// Immediate mode --------------------------------------------------------------------------------

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (!m_Serializing)
    {
        m_RealDevice->ImmediateVertex(x, y, z);
        return;
    }
    const float values[3] = {x, y, z};
    WriteCommand(kGfxCmdImmediateVertex);
    WriteBytesAligned(Stream(), values, sizeof(values));
    Submit();
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (!m_Serializing)
    {
        m_RealDevice->ImmediateNormal(x, y, z);
        return;
    }
    const float values[3] = {x, y, z};
    WriteCommand(kGfxCmdImmediateNormal);
    WriteBytesAligned(Stream(), values, sizeof(values));
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (!m_Serializing)
    {
        m_RealDevice->ImmediateColor(r, g, b, a);
        return;
    }
    const float values[4] = {r, g, b, a};
    WriteCommand(kGfxCmdImmediateColor);
    WriteBytesAligned(Stream(), values, sizeof(values));
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (!m_Serializing)
    {
        m_RealDevice->ImmediateTexCoordAll(x, y, z);
        return;
    }
    const float values[3] = {x, y, z};
    WriteCommand(kGfxCmdImmediateTexCoordAll);
    WriteBytesAligned(Stream(), values, sizeof(values));
}

void GfxDeviceClient::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (!m_Serializing)
    {
        m_RealDevice->ImmediateTexCoord(unit, x, y, z);
        return;
    }
    const float values[3] = {x, y, z};
    WriteCommand(kGfxCmdImmediateTexCoord);
    Write(Stream(), int32_t(unit));
    WriteBytesAligned(Stream(), values, sizeof(values));
}

void GfxDeviceClient::ImmediateBegin(int primitiveType)
{
    if (!m_Serializing)
    {
        m_RealDevice->ImmediateBegin(primitiveType);
        return;
    }
    WriteCommand(kGfxCmdImmediateBegin);
    Write(Stream(), int32_t(primitiveType));
    Submit();
}

void GfxDeviceClient::ImmediateEnd()
{
    BeforeDraw();
    if (!m_Serializing)
    {
        m_RealDevice->ImmediateEnd();
        return;
    }
    WriteCommand(kGfxCmdImmediateEnd);
    Submit();
}
