// The command-stream client's resources: programs, vertex buffers, skinning and immediate mode.

#include <algorithm>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/ClientGPUSkinningInfo.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"
#include "Runtime/Shaders/PropertySheet.h"

using namespace gfxstream;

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
