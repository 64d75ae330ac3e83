#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/ClientGPUSkinningInfo.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/StreamReadback.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Textures/Image/ImageBuffer.h"

using namespace gfxstream;

namespace
{
RealGfxDeviceFactory g_RealFactory = nullptr;

RenderSurfaceHandle RealSurface(const void* clientSurface)
{
    return clientSurface != nullptr ? static_cast<const ClientRenderSurface*>(clientSurface)->real : nullptr;
}

VBO* RealVBO(const ThreadedVBOCell* cell)
{
    return cell != nullptr ? cell->real : nullptr;
}
}

void SetRealGfxDeviceFactory(RealGfxDeviceFactory factory) { g_RealFactory = factory; }
RealGfxDeviceFactory GetRealGfxDeviceFactory() { return g_RealFactory; }

GfxDeviceWorker::GfxDeviceWorker(int maximumCallDepth, CommandRingBuffer* mainStream)
    : m_MaximumCallDepth(maximumCallDepth), m_MainStream(mainStream)
{
    m_FrameSemaphore.Create();
    m_ClientSignal.Create();
    for (int i = 0; i < maximumCallDepth; ++i)
        m_PlaybackStreams.push_back(new CommandRingBuffer());
    m_CallStack.assign(size_t(maximumCallDepth), nullptr);
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Thread != nullptr)
    {
        // The client sent the quit command and waited for its answer; a broken stream ends the loop too.
        m_Thread->WaitForExit(true);
        delete m_Thread;
        m_Thread = nullptr;
    }
    // A pass left open holds mapped buffers of the real device.
    EndSkinningPass();
    if (m_RealDevice != nullptr && m_OwnsRealDevice)
    {
        m_RealDevice->AcquireThreadOwnership();
        if (GetRealGfxDevice() == m_RealDevice)
            DestroyRealGfxDevice();
        else
            DeleteObject(m_RealDevice, kMemGfxDevice);
    }
    for (ThreadedDisplayList* list : m_CallStack)
        if (list != nullptr)
            list->Release();
    for (CommandRingBuffer* stream : m_PlaybackStreams)
        delete stream;
    m_FrameSemaphore.Destroy();
    m_ClientSignal.Destroy();
}

GfxDevice* GfxDeviceWorker::Startup(int renderer, bool threaded, bool)
{
    GfxDevice* device = g_RealFactory != nullptr ? g_RealFactory(renderer) : nullptr;
    if (device == nullptr)
        return nullptr;
    m_RealDevice = device;
    m_OwnsRealDevice = true;
    SetRealGfxDevice(device);
    if (!threaded)
        return device;
    m_Thread = new Thread();
    m_Thread->SetName("ZelvoGfxDeviceWorker");
    device->ReleaseThreadOwnership();
    m_Thread->Run(&GfxDeviceWorker::RunThread, this);
    m_Thread->SetPriority(kNormalPriority);
    if (renderer == 2)
        PostFrameSemaphore();
    return device;
}

void* GfxDeviceWorker::RunThread(void* argument)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(argument);
    // The system keeps 15 characters of a thread's name.
    pthread_setname_np(pthread_self(), std::string("ZelvoGfxDeviceWorker").substr(0, 15).c_str());
    worker.m_RealDevice->AcquireThreadOwnership();
    SetGfxDeviceOwnerThread();
    while (!worker.HasQuit() && !worker.IsStreamBroken())
        worker.RunCommand();
    return nullptr;
}

CommandRingBuffer& GfxDeviceWorker::CurrentStream()
{
    return m_CallDepth > 0 ? *m_PlaybackStreams[size_t(m_CallDepth - 1)] : *m_MainStream;
}

const uint8_t* GfxDeviceWorker::ReadBulkData(uint32_t size)
{
    CommandRingBuffer& stream = CurrentStream();
    if (UsesStreamingForm(stream.GetBufferSize(), size, m_CallDepth > 0))
    {
        if (m_BulkBuffer.size() < size)
            m_BulkBuffer.resize(size);
        ReadStreamed(stream, m_BulkBuffer.data(), size);
        return m_BulkBuffer.data();
    }
    stream.ReadReleaseData();
    const uint32_t rounded = (size + 3u) & ~3u;
    if (rounded == 0)
        return nullptr;
    return static_cast<const uint8_t*>(stream.ReadValue(rounded, 4));
}

void GfxDeviceWorker::SignalClient()
{
    if (m_Thread == nullptr)
        m_UnthreadedSignals.fetch_add(1, std::memory_order_release);
    else
        m_ClientSignal.Signal();
}

bool GfxDeviceWorker::WaitForSignal()
{
    if (IsStreamBroken())
    {
        ErrorString("The render thread stopped: no answer will come");
        return false;
    }
    if (m_Thread == nullptr)
    {
        // No render thread: the caller's thread plays the stream up to the answer.
        while (m_UnthreadedSignals.load(std::memory_order_acquire) == 0)
            if (!RunCommand())
                return false;
        m_UnthreadedSignals.fetch_sub(1, std::memory_order_acq_rel);
        return true;
    }
    return m_ClientSignal.WaitForSignal() && !IsStreamBroken();
}

void GfxDeviceWorker::PostFrameSemaphore()
{
    if (m_Thread == nullptr)
        m_UnthreadedFrames.fetch_add(1, std::memory_order_release);
    else
        m_FrameSemaphore.Signal();
}

void GfxDeviceWorker::WaitForFrameSemaphore()
{
    if (IsStreamBroken())
        return;
    if (m_Thread == nullptr)
    {
        while (m_UnthreadedFrames.load(std::memory_order_acquire) == 0)
            if (!RunCommand())
                return;
        m_UnthreadedFrames.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    m_FrameSemaphore.WaitForSignal();
}

void GfxDeviceWorker::WaitOnCPUFence(uint32_t fence)
{
    while (int32_t(fence - GetCPUFenceCounter()) > 0 && !IsStreamBroken())
    {
        if (m_Thread == nullptr)
        {
            if (!RunCommand())
                return;
            continue;
        }
        Thread::Sleep(0.001);
    }
}

void GfxDeviceWorker::GetFrameStats(GfxDeviceStats& out)
{
    Mutex::AutoLock lock(m_StatsLock);
    out.CopyCountersFrom(m_Stats);
}

void GfxDeviceWorker::BreakStream(int32_t command)
{
    ErrorString(FormatString("Gfx command not handled: %d (Last command: %d)", command, m_LastCommand));
    m_Broken.store(true, std::memory_order_release);
    // Whoever waits for an answer is woken and sees the broken stream.
    if (m_Thread != nullptr)
    {
        m_ClientSignal.Signal();
        m_FrameSemaphore.Signal();
    }
}

bool GfxDeviceWorker::RunCommand()
{
    if (IsStreamBroken())
        return false;
    const int32_t command = Read<int32_t>(CurrentStream());
    ExecuteCommand(command);
    if (!IsStreamBroken())
        m_LastCommand = command;
    return !IsStreamBroken();
}

void GfxDeviceWorker::ExecuteCommand(int32_t command)
{
    bool handled = false;
    ExecuteStateCommand(command, handled);
    if (!handled)
        ExecuteTextureCommand(command, handled);
    if (!handled)
        ExecuteSurfaceCommand(command, handled);
    if (!handled)
        ExecuteBufferCommand(command, handled);
    if (!handled)
        ExecuteFrameCommand(command, handled);
    if (!handled)
        ExecuteBatchingCommand(command, handled);
    if (!handled)
        ExecuteBatchDrawCommand(command, handled);
    if (!handled)
        ExecuteExtensionCommand(command, handled);
    if (!handled)
        BreakStream(command);
}

void GfxDeviceWorker::ExecuteStateCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdInvalidateState: device.InvalidateState(); break;
    case kGfxCmdClear:
    {
        const GfxCmdClear& clear = Read<GfxCmdClear>(stream);
        const ColorRGBA color(clear.color[0], clear.color[1], clear.color[2], clear.color[3]);
        device.Clear(int(clear.clearFlags), color, clear.depth, clear.stencil);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdSetUserBackfaceMode: device.SetUserBackfaceMode(Read<int32_t>(stream) != 0); break;
    case kGfxCmdSetInvertProjectionMatrix: device.SetInvertProjectionMatrix(Read<int32_t>(stream) != 0); break;
    case kGfxCmdCreateBlendState:
    {
        ClientBlendState* record = ReadPointer<ClientBlendState>(stream);
        record->real = device.CreateBlendState(record->sourceState);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdCreateDepthState:
    {
        ClientDepthState* record = ReadPointer<ClientDepthState>(stream);
        record->real = device.CreateDepthState(record->sourceState);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdCreateStencilState:
    {
        ClientStencilState* record = ReadPointer<ClientStencilState>(stream);
        record->real = device.CreateStencilState(record->sourceState);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdCreateRasterState:
    {
        ClientRasterState* record = ReadPointer<ClientRasterState>(stream);
        record->real = device.CreateRasterState(record->sourceState);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdSetBlendState:
    {
        const ClientBlendState* record = ReadPointer<ClientBlendState>(stream);
        const float alphaRef = Read<float>(stream);
        device.SetBlendState(record != nullptr ? record->real : nullptr, alphaRef);
        break;
    }
    case kGfxCmdSetDepthState:
    {
        const ClientDepthState* record = ReadPointer<ClientDepthState>(stream);
        device.SetDepthState(record != nullptr ? record->real : nullptr);
        break;
    }
    case kGfxCmdSetStencilState:
    {
        const ClientStencilState* record = ReadPointer<ClientStencilState>(stream);
        const int32_t reference = Read<int32_t>(stream);
        device.SetStencilState(record != nullptr ? record->real : nullptr, reference);
        break;
    }
    case kGfxCmdSetRasterState:
    {
        const ClientRasterState* record = ReadPointer<ClientRasterState>(stream);
        device.SetRasterState(record != nullptr ? record->real : nullptr);
        break;
    }
    case kGfxCmdSetSRGBWrite: device.SetSRGBWrite(Read<int32_t>(stream) != 0); break;
    case kGfxCmdSetWireframe: device.SetWireframe(Read<int32_t>(stream) != 0); break;
    case kGfxCmdSetWorldMatrix: device.SetWorldMatrix(ReadCopy<Matrix4x4f>(stream)); break;
    case kGfxCmdSetViewMatrix: device.SetViewMatrix(ReadCopy<Matrix4x4f>(stream)); break;
    case kGfxCmdSetProjectionMatrix: device.SetProjectionMatrix(ReadCopy<Matrix4x4f>(stream)); break;
    case kGfxCmdSetInverseScale:
    {
        const float* values = static_cast<const float*>(stream.ReadValue(16, 4));
        if (values != nullptr)
            device.GetBuiltinParamValues().SetInverseScale(Vector4f(values[0], values[1], values[2], values[3]));
        break;
    }
    case kGfxCmdSetNormalizationBackface:
    {
        const GfxCmdNormalizationBackface& value = Read<GfxCmdNormalizationBackface>(stream);
        device.SetNormalizationBackface(value.normalizationMode, (value.backface & 0xFF) != 0);
        break;
    }
    case kGfxCmdSetFFLighting:
    {
        const GfxCmdFFLighting& value = Read<GfxCmdFFLighting>(stream);
        device.SetLightingFlags(value.on != 0, value.separateSpecular != 0, value.colorMaterialMode);
        break;
    }
    case kGfxCmdSetMaterial:
    {
        const GfxCmdMaterial& value = Read<GfxCmdMaterial>(stream);
        device.SetMaterial(value.ambient, value.diffuse, value.specular, value.emissive, value.shininess);
        break;
    }
    case kGfxCmdSetColor: device.SetColor(static_cast<const float*>(stream.ReadValue(16, 4))); break;
    case kGfxCmdSetViewport:
    {
        const int32_t* rect = static_cast<const int32_t*>(stream.ReadValue(16, 4));
        device.SetViewport(rect[0], rect[1], rect[2], rect[3]);
        break;
    }
    case kGfxCmdSetScissorRect:
    {
        const int32_t* rect = static_cast<const int32_t*>(stream.ReadValue(16, 4));
        device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
        break;
    }
    case kGfxCmdDisableScissor: device.DisableScissor(); break;
    case kGfxCmdDisableLights: device.SetLightCount(Read<int32_t>(stream)); break;
    case kGfxCmdSetLight:
    {
        const int32_t index = Read<int32_t>(stream);
        const VertexLight light = ReadCopy<VertexLight>(stream);
        device.SetLight(index, light);
        break;
    }
    case kGfxCmdSetAmbient: device.SetAmbient(static_cast<const float*>(stream.ReadValue(16, 4))); break;
    case kGfxCmdEnableFog:
    {
        const GfxCmdFog& record = Read<GfxCmdFog>(stream);
        GfxFogParams fog;
        fog.mode = record.fogMode;
        fog.color = ColorRGBA(record.color[0], record.color[1], record.color[2], record.color[3]);
        fog.start = record.start;
        fog.end = record.end;
        fog.density = record.density;
        device.SetFog(fog);
        break;
    }
    case kGfxCmdDisableFog: device.DisableFog(); break;
    case kGfxCmdSetShadersMainThread:
    {
        const GfxCmdSetShaders record = Read<GfxCmdSetShaders>(stream);
        GpuProgram* programs[kShaderTypeCount] = {};
        const ProgramParamSet* params[kShaderTypeCount] = {};
        const uint8_t* buffers[kShaderTypeCount] = {};
        for (int i = 0; i < kShaderTypeCount; ++i)
        {
            programs[i] = reinterpret_cast<GpuProgram*>(uintptr_t(record.programs[i]));
            params[i] = reinterpret_cast<const ProgramParamSet*>(uintptr_t(record.params[i]));
            if (record.parameterBytes[i] > 0)
                buffers[i] = ReadBytes(stream, uint32_t(record.parameterBytes[i]));
        }
        if (GfxThreadableDevice* threadable = device.AsThreadable())
            threadable->SetShadersThreadable(programs, params, buffers);
        break;
    }
    case kGfxCmdCreateFogVariantProgram:
    {
        GpuProgram* program = ReadPointer<GpuProgram>(stream);
        ProgramParamSet* params = ReadPointer<ProgramParamSet>(stream);
        const int32_t fogMode = Read<int32_t>(stream);
        bool* result = ReadPointer<bool>(stream);
        GfxThreadableDevice* threadable = device.AsThreadable();
        *result = threadable != nullptr && threadable->PatchFogForProgram(program, fogMode, *params);
        SignalClient();
        break;
    }
    case kGfxCmdCreateGpuProgram:
    {
        const GfxCmdProgramCreate& record = Read<GfxCmdProgramCreate>(stream);
        const char* source = reinterpret_cast<const char*>(uintptr_t(record.source));
        ProgramCreateResult* result = reinterpret_cast<ProgramCreateResult*>(uintptr_t(record.result));
        GpuProgram** slot = reinterpret_cast<GpuProgram**>(uintptr_t(record.resultSlot));
        *slot = device.CreateGpuProgram(source, *result);
        std::atomic_thread_fence(std::memory_order_release);
        stream.ReadReleaseData();
        SignalClient();
        break;
    }
    case kGfxCmdCreateTextureCombiners:
    {
        ClientTextureCombiners* handle = ReadPointer<ClientTextureCombiners>(stream);
        const GfxCmdCombinersCreate& create = Read<GfxCmdCombinersCreate>(stream);
        handle->real = device.CreateTextureCombiners(create.stageCount, handle->stages.data(), nullptr,
                                                     create.hasVertexColor != 0, create.usesAddSpecular != 0);
        break;
    }
    case kGfxCmdDeleteTextureCombiners:
    {
        ClientTextureCombiners* handle = ReadPointer<ClientTextureCombiners>(stream);
        if (handle->real != nullptr)
            device.DeleteTextureCombiners(handle->real);
        delete handle;
        break;
    }
    case kGfxCmdSetTextureCombiners:
    {
        ClientTextureCombiners* handle = ReadPointer<ClientTextureCombiners>(stream);
        const int count = handle->count;
        const TexturePropertyRecord* bindings = nullptr;
        const ColorRGBA* colors = nullptr;
        if (count > 0)
        {
            bindings = static_cast<const TexturePropertyRecord*>(
                stream.ReadValue(uint32_t(sizeof(TexturePropertyRecord) * size_t(count)), 8));
            colors = static_cast<const ColorRGBA*>(stream.ReadValue(uint32_t(sizeof(ColorRGBA) * size_t(count)), 4));
        }
        GfxThreadableDevice* threadable = device.AsThreadable();
        if (handle->real != nullptr && threadable != nullptr)
            threadable->SetTextureCombinersThreadable(handle->real, bindings, colors);
        break;
    }
    default: handled = false; break;
    }
}

void GfxDeviceWorker::ExecuteTextureCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdSetTexture:
    {
        const GfxCmdSetTexture& value = Read<GfxCmdSetTexture>(stream);
        device.SetTexture(ShaderType(value.shaderType), value.unit, value.samplerUnit, TextureID(value.textureID),
                          TextureDimension(value.dimension), value.mipBias);
        break;
    }
    case kGfxCmdSetTextureParams:
    {
        const GfxCmdTextureParams& value = Read<GfxCmdTextureParams>(stream);
        device.SetTextureParams(TextureID(value.textureID), TextureDimension(value.dimension), value.filter,
                                value.wrap, value.anisoLevel, value.hasMipMap != 0);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdSetTextureTransform:
    {
        const GfxCmdTextureTransform& value = Read<GfxCmdTextureTransform>(stream);
        Matrix4x4f matrix;
        memcpy(matrix.GetPtr(), value.matrix, sizeof(value.matrix));
        device.SetTextureTransform(value.unit, TextureDimension(value.dimension), TexGenMode(value.texGenMode),
                                   (value.identity & 0xFF) != 0, matrix);
        break;
    }
    case kGfxCmdSetTextureName:
    {
        const int64_t texture = Read<int64_t>(stream);
        const uint64_t native = Read<uint64_t>(stream);
        device.SetTextureName(TextureID(texture), native);
        break;
    }
    case kGfxCmdUploadTexture2D:
    {
        const GfxCmdUploadTexture2D value = Read<GfxCmdUploadTexture2D>(stream);
        const uint8_t* data = ReadBulkData(uint32_t(value.dataSize));
        device.UploadTexture2D(TextureID(value.textureID), TextureDimension(value.dimension), data, value.dataSize,
                               value.width, value.height, value.format, value.mipCount, value.uploadFlags,
                               value.skipMips, value.usageMode, value.colorSpace);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdUploadTextureSubData2D:
    {
        const GfxCmdUploadTextureSubData2D value = Read<GfxCmdUploadTextureSubData2D>(stream);
        const uint8_t* data = ReadBulkData(uint32_t(value.dataSize));
        device.UploadTextureSubData2D(TextureID(value.textureID), data, value.mipLevel, value.x, value.y, value.width,
                                      value.height, value.format, value.colorSpace);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdUploadTextureCube:
    {
        const GfxCmdUploadTextureCube value = Read<GfxCmdUploadTextureCube>(stream);
        const uint8_t* data = ReadBulkData(uint32_t(value.dataSize));
        device.UploadTextureCube(TextureID(value.textureID), data, value.faceDataSize, value.size, value.format,
                                 value.mipCount, value.uploadFlags, value.colorSpace);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdUploadTexture3D:
    {
        const GfxCmdUploadTexture3D value = Read<GfxCmdUploadTexture3D>(stream);
        const uint8_t* data = ReadBulkData(uint32_t(value.dataSize));
        device.UploadTexture3D(TextureID(value.textureID), data, value.width, value.height, value.depth,
                               value.format, value.mipCount, value.uploadFlags);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdDeleteTexture:
        device.DeleteTexture(TextureID(Read<int64_t>(stream)));
        stream.ReadReleaseData();
        break;
    case kGfxCmdUpdateTextureData:
    {
        const GfxCmdUpdateTextureData value = Read<GfxCmdUpdateTextureData>(stream);
        const uint8_t* data = ReadOptionalBulkData(uint32_t(std::max(value.dataSize, 0)));
        device.UpdateTextureData(TextureID(value.textureID), value.a, value.b, value.c, data, value.dataSize,
                                 value.e);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdQueryTextureInfo:
    {
        const GfxCmdQueryTextureInfo value = Read<GfxCmdQueryTextureInfo>(stream);
        int32_t* answer = reinterpret_cast<int32_t*>(uintptr_t(value.resultSlot));
        device.QueryTextureInfo(TextureID(value.textureID), value.a, value.b, value.c, value.d, value.e, answer);
        stream.ReadReleaseData();
        SignalClient();
        break;
    }
    case kGfxCmdSetPropertyBlock:
    {
        const GfxCmdPropertyBlockCounts counts = Read<GfxCmdPropertyBlockCounts>(stream);
        const void* entries = counts.entryCount > 0
            ? stream.ReadValue(uint32_t(counts.entryCount) * uint32_t(sizeof(GfxPropertyEntry)), 4)
            : nullptr;
        const void* values =
            counts.floatCount > 0 ? stream.ReadValue(uint32_t(counts.floatCount) * uint32_t(sizeof(float)), 4) : nullptr;
        device.SetPropertyBlock(static_cast<const GfxPropertyEntry*>(entries), entries != nullptr ? counts.entryCount : 0,
                                static_cast<const float*>(values), values != nullptr ? counts.floatCount : 0);
        break;
    }
    default: handled = false; break;
    }
}

void GfxDeviceWorker::ExecuteSurfaceCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdCreateRenderColorSurface:
    {
        ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
        const GfxCmdColorSurface& value = Read<GfxCmdColorSurface>(stream);
        surface->real = device.CreateRenderColorSurface(TextureID(value.textureID), value.width, value.height,
                                                        value.samples, value.depth,
                                                        TextureDimension(value.dimension), value.format,
                                                        uint32_t(value.createFlags));
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdCreateRenderDepthSurface:
    {
        ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
        const GfxCmdDepthSurface& value = Read<GfxCmdDepthSurface>(stream);
        surface->real = device.CreateRenderDepthSurface(TextureID(value.textureID), value.width, value.height,
                                                        value.samples, TextureDimension(value.dimension),
                                                        value.depthFormat, uint32_t(value.createFlags));
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdDestroyRenderSurface:
    {
        ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
        RenderSurfaceHandle real = surface->real;
        if (real != nullptr)
            device.DestroyRenderSurface(real);
        delete surface;
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdDiscardContents:
    {
        RenderSurfaceHandle real = RealSurface(ReadPointer<void>(stream));
        if (real != nullptr)
            device.DiscardContents(real);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdSetRenderTargets:
    {
        const GfxCmdRenderTargets& value = Read<GfxCmdRenderTargets>(stream);
        if (value.count < 0 || value.count > 4)
        {
            ErrorString("SetRenderTargets: more than 4 colour targets refused");
            stream.ReadReleaseData();
            break;
        }
        RenderSurfaceHandle colors[4] = {};
        for (int i = 0; i < value.count; ++i)
        {
            colors[i] = RealSurface(reinterpret_cast<const void*>(uintptr_t(value.colors[i])));
            if (colors[i] == nullptr)
                colors[i] = device.GetBackBufferColorSurface();
        }
        RenderSurfaceHandle depth = RealSurface(reinterpret_cast<const void*>(uintptr_t(value.depth)));
        if (depth == nullptr)
            depth = device.GetBackBufferDepthSurface();
        device.SetRenderTargets(value.count, colors, depth, value.mipLevel, value.face);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdResolveColorSurface:
    {
        RenderSurfaceHandle source = RealSurface(ReadPointer<void>(stream));
        RenderSurfaceHandle destination = RealSurface(ReadPointer<void>(stream));
        device.ResolveColorSurface(source, destination);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdResolveDepthIntoTexture:
    {
        RenderSurfaceHandle color = RealSurface(ReadPointer<void>(stream));
        RenderSurfaceHandle depth = RealSurface(ReadPointer<void>(stream));
        device.ResolveDepthIntoTexture(color, depth);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdSetRenderSurfaceFlags:
    {
        const GfxCmdSurfaceFlags& value = Read<GfxCmdSurfaceFlags>(stream);
        RenderSurfaceHandle real = RealSurface(reinterpret_cast<const void*>(uintptr_t(value.surface)));
        if (real != nullptr)
            device.SetSurfaceFlags(real, uint32_t(value.setFlags), uint32_t(value.keepMask));
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdGrabIntoRenderTexture:
    {
        const GfxCmdGrab& value = Read<GfxCmdGrab>(stream);
        device.GrabIntoRenderTexture(RealSurface(reinterpret_cast<const void*>(uintptr_t(value.color))),
                                     RealSurface(reinterpret_cast<const void*>(uintptr_t(value.depth))), value.x,
                                     value.y, value.width, value.height);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdSetStereoTarget: device.SetStereoTarget(Read<int32_t>(stream)); break;
    case kGfxCmdCaptureScreenshot:
    {
        const GfxCmdCaptureScreenshot& value = Read<GfxCmdCaptureScreenshot>(stream);
        bool* result = reinterpret_cast<bool*>(uintptr_t(value.resultByte));
        *result = device.ReadbackImage(value.x, value.y, value.width, value.height,
                                       reinterpret_cast<uint8_t*>(uintptr_t(value.rgba)));
        stream.ReadReleaseData();
        SignalClient();
        break;
    }
    case kGfxCmdReadbackImage:
    {
        const GfxCmdReadbackImage& value = Read<GfxCmdReadbackImage>(stream);
        bool* result = reinterpret_cast<bool*>(uintptr_t(value.resultByte));
        *result = device.ReadbackImageBuffer(*reinterpret_cast<ImageBuffer*>(uintptr_t(value.image)), value.left,
                                             value.bottom, value.width, value.height, value.destX, value.destY);
        SignalClient();
        break;
    }
    default: handled = false; break;
    }
}

void GfxDeviceWorker::ExecuteBufferCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdCreateVBO: ReadPointer<ThreadedVBOCell>(stream)->real = device.CreateVBO(); break;
    case kGfxCmdDeleteVBO:
    {
        ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        if (cell->real != nullptr)
            device.DeleteVBO(cell->real);
        delete cell;
        break;
    }
    case kGfxCmdVBOUpdateVertexData:
    {
        ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        const GfxCmdVertexData description = ReadCopy<GfxCmdVertexData>(stream);
        const uint8_t* data = description.hasData != 0 ? ReadBulkData(description.dataSize) : nullptr;
        if (data != nullptr)
            cell->vertexBytes.assign(data, data + description.dataSize);
        else
            cell->vertexBytes.clear();
        VertexData view;
        view.SetView(description.channels, description.streams, description.vertexCount,
                     data != nullptr ? cell->vertexBytes.data() : nullptr);
        if (VBO* real = RealVBO(cell))
            real->UpdateVertexData(view);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdVBOUpdateIndexData:
    {
        ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        const int32_t count = Read<int32_t>(stream);
        Read<int32_t>(stream);
        const uint8_t* data = ReadBulkData(uint32_t(count) * 2u);
        if (data != nullptr)
            cell->indices.assign(reinterpret_cast<const uint16_t*>(data),
                                 reinterpret_cast<const uint16_t*>(data) + count);
        else
            cell->indices.clear();
        IndexBufferData indices;
        indices.indices = cell->indices.empty() ? nullptr : cell->indices.data();
        indices.count = count;
        if (VBO* real = RealVBO(cell))
            real->UpdateIndexData(indices);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdVBODraw:
    {
        const GfxCmdVBODraw value = ReadCopy<GfxCmdVBODraw>(stream);
        if (VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell))))
            real->DrawVBO(value.channels, uint32_t(value.a), uint32_t(value.b), value.c, uint32_t(value.d),
                          uint32_t(value.e));
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdVBODrawCustomIndexed:
    {
        const GfxCmdVBODraw value = ReadCopy<GfxCmdVBODraw>(stream);
        const uint32_t size = uint32_t(value.a) * 2u;
        if (m_BulkBuffer.size() < size)
            m_BulkBuffer.resize(size);
        ReadStreamed(stream, m_BulkBuffer.data(), size);
        if (VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell))))
            real->DrawCustomIndexed(value.channels, reinterpret_cast<const uint16_t*>(m_BulkBuffer.data()),
                                    uint32_t(value.a), value.b, uint32_t(value.c), uint32_t(value.d),
                                    uint32_t(value.e));
        break;
    }
    case kGfxCmdVBORecreate:
        if (VBO* real = RealVBO(ReadPointer<ThreadedVBOCell>(stream)))
            real->RecreateBuffers();
        break;
    case kGfxCmdVBOUnmapVertexStream:
    {
        const GfxCmdVBOStream value = Read<GfxCmdVBOStream>(stream);
        stream.ReadReleaseData();
        VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell)));
        VertexStreamMapping mapping;
        if (real != nullptr && real->MapVertexStream(mapping, int(value.stream)))
        {
            const uint32_t capacity = mapping.stride * mapping.vertexCount;
            if (capacity >= value.value)
                ReadStreamed(stream, mapping.data, value.value);
            else
                ReadStreamed(stream, nullptr, value.value);
            real->UnmapVertexStream(int(value.stream));
        }
        else
        {
            ErrorString("Failed to map vertex stream!");
            ReadStreamed(stream, nullptr, value.value);
        }
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdVBOSetVertexStreamMode:
    {
        const GfxCmdVBOStream value = Read<GfxCmdVBOStream>(stream);
        if (VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell))))
            real->SetVertexStreamMode(int(value.stream), int(value.value));
        break;
    }
    case kGfxCmdVBOSetIndicesDynamic:
    {
        const GfxCmdVBOStream value = Read<GfxCmdVBOStream>(stream);
        if (VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell))))
            real->SetIndicesDynamic(value.stream != 0);
        break;
    }
    case kGfxCmdDynamicVBOChunk:
    {
        const GfxCmdDynamicChunk value = Read<GfxCmdDynamicChunk>(stream);
        DynamicVBO& dynamic = device.GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        const bool gotChunk = dynamic.GetChunk(value.channelMask, value.vertexCount, value.indexCount,
                                               value.renderMode, &vertices, &indices);
        ReadStreamed(stream, gotChunk ? vertices : nullptr, value.vertexCount * value.stride);
        if (value.indexCount != 0)
            ReadStreamed(stream, gotChunk ? indices : nullptr, value.indexCount * 2u);
        if (gotChunk)
            dynamic.ReleaseChunk(value.vertexCount, value.indexCount);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdDynamicVBODrawChunk:
    {
        const VertexChannelBinding channels = ReadCopy<VertexChannelBinding>(stream);
        device.GetDynamicVBO().DrawChunk(channels);
        stream.ReadReleaseData();
        break;
    }
    default: handled = false; break;
    }
}

void GfxDeviceWorker::ExecuteFrameCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdBeginFrame: device.BeginFrame(); break;
    case kGfxCmdEndFrame: device.EndFrame(); break;
    case kGfxCmdPresentFrame:
    {
        const GfxCmdPresent value = Read<GfxCmdPresent>(stream);
        device.PresentFrame();
        // Counted before the client is woken, so it sees the frame it waited for.
        m_LastPresentedFrame.store(value.presentCount, std::memory_order_release);
        if (value.signalFrame & 1)
            PostFrameSemaphore();
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdFinishRendering:
        device.FinishRendering();
        stream.ReadReleaseData();
        SignalClient();
        break;
    case kGfxCmdHandleInvalidState:
    {
        bool* result = ReadPointer<bool>(stream);
        *result = device.HandleInvalidState();
        SignalClient();
        break;
    }
    case kGfxCmdReadCapabilities:
    {
        uint32_t size = 0;
        const uint8_t* values = CapabilityValueBytes(GetDeviceCaps(), size);
        AnswerReadback(stream, values, size);
        break;
    }
    case kGfxCmdInsertCPUFence:
        stream.ReadReleaseData();
        m_CPUFence.fetch_add(1, std::memory_order_acq_rel);
        break;
    case kGfxCmdImmediateVertex:
    case kGfxCmdImmediateNormal:
    case kGfxCmdImmediateTexCoordAll:
    {
        const float* v = static_cast<const float*>(stream.ReadValue(12, 4));
        if (command == kGfxCmdImmediateVertex)
            device.ImmediateVertex(v[0], v[1], v[2]);
        else if (command == kGfxCmdImmediateNormal)
            device.ImmediateNormal(v[0], v[1], v[2]);
        else
            device.ImmediateTexCoordAll(v[0], v[1], v[2]);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdImmediateColor:
    {
        const float* v = static_cast<const float*>(stream.ReadValue(16, 4));
        device.ImmediateColor(v[0], v[1], v[2], v[3]);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdImmediateTexCoord:
    {
        const int32_t unit = Read<int32_t>(stream);
        const float* v = static_cast<const float*>(stream.ReadValue(12, 4));
        device.ImmediateTexCoord(unit, v[0], v[1], v[2]);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdImmediateBegin: device.ImmediateBegin(Read<int32_t>(stream)); break;
    case kGfxCmdImmediateEnd:
        device.ImmediateEnd();
        stream.ReadReleaseData();
        break;
    case kGfxCmdResetFrameStats: device.ResetFrameStats(); break;
    case kGfxCmdBeginFrameStats: device.BeginFrameTiming(); break;
    case kGfxCmdEndFrameStats: device.EndFrameTiming(); break;
    case kGfxCmdSaveStats: device.SaveFrameStats(); break;
    case kGfxCmdRestoreStats: device.RestoreFrameStats(); break;
    case kGfxCmdSynchronizeStats:
    {
        Mutex::AutoLock lock(m_StatsLock);
        m_Stats = device.GetFrameStats();
        break;
    }
    case kGfxCmdIssuePluginEvent: device.IssuePluginRenderEvent(Read<int32_t>(stream)); break;
    case kGfxCmdQuit:
        m_Quit.store(true, std::memory_order_release);
        SignalClient();
        break;
    case kGfxCmdPauseRenderThread:
        device.ReleaseThreadOwnership();
        SignalClient();
        break;
    case kGfxCmdResumeRenderThread:
        device.AcquireThreadOwnership();
        SignalClient();
        break;
    case kGfxCmdCallDisplayList:
    {
        // The patch values follow the list even when the call is refused, so read them first.
        ThreadedDisplayList* list = ReadPointer<ThreadedDisplayList>(stream);
        if (list != nullptr)
        {
            list->ReadPatchValues(stream);
            // A call inside a list plays each time that list does: its end drops a reference
            // taken here, not the one the calling list holds.
            if (m_CallDepth > 0)
                list->AddRef();
        }
        // The values are in the list now: the writer may reuse their space while it plays.
        stream.ReadReleaseData();
        CallList(list);
        break;
    }
    case kGfxCmdEndDisplayList: EndList(); break;
    default: handled = false; break;
    }
}

void GfxDeviceWorker::ExecuteBatchingCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdAddBatchingStats:
    {
        const int32_t* counts = static_cast<const int32_t*>(stream.ReadValue(12, 4));
        if (counts != nullptr)
            device.AddBatchingStats(counts[0], counts[1], counts[2]);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdBeginSkinning: BeginSkinningPass(Read<int32_t>(stream)); break;
    case kGfxCmdSkinMesh:
    {
        const SkinMeshInfo info = ReadCopy<SkinMeshInfo>(stream);
        const ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        stream.ReadReleaseData();
        QueueSkinJob(info, RealVBO(cell));
        break;
    }
    case kGfxCmdEndSkinning: EndSkinningPass(); break;
    case kGfxCmdDeleteGPUSkinningInfo: device.DeleteGPUSkinningInfo(ReadPointer<GPUSkinningInfo>(stream)); break;
    case kGfxCmdSkinOnGPU:
    {
        GPUSkinningInfo* info = ReadPointer<GPUSkinningInfo>(stream);
        const ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        const GfxCmdSkinningValues values = Read<GfxCmdSkinningValues>(stream);
        const int32_t last = Read<int32_t>(stream);
        if (info != nullptr)
        {
            ClientGPUSkinningInfo::Apply(*info, values);
            info->SetDestVBO(RealVBO(cell));
        }
        device.SkinOnGPU(info, last != 0);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdUpdateSkinSourceData:
    {
        GPUSkinningInfo* info = ReadPointer<GPUSkinningInfo>(stream);
        const void* vertices = ReadPointer<const void>(stream);
        const void* skin = ReadPointer<const void>(stream);
        const GfxCmdSkinningValues values = Read<GfxCmdSkinningValues>(stream);
        const int32_t dirty = Read<int32_t>(stream);
        if (info != nullptr)
            ClientGPUSkinningInfo::Apply(*info, values);
        device.UpdateSkinSourceData(info, vertices, skin, dirty != 0);
        break;
    }
    case kGfxCmdUpdateSkinBonePoses:
    {
        GPUSkinningInfo* info = ReadPointer<GPUSkinningInfo>(stream);
        const int32_t count = Read<int32_t>(stream);
        const void* poses = count > 0 ? stream.ReadValue(uint32_t(count) * 64u, 4) : nullptr;
        std::vector<Matrix4x4f> copies(size_t(std::max(count, 0)));
        if (poses != nullptr)
            memcpy(static_cast<void*>(copies.data()), poses, size_t(count) * 64u);
        device.UpdateSkinBonePoses(info, count, copies.data());
        stream.ReadReleaseData();
        break;
    }
    default: handled = false; break;
    }
}

void GfxDeviceWorker::BeginSkinningPass(int32_t count)
{
    m_SkinCapacity = std::max(count, 0);
    m_SkinJobs.clear();
    m_SkinJobs.reserve(size_t(m_SkinCapacity));
    m_SkinGroup = IsJobSchedulerCreated() && count > 0 ? GetJobScheduler().BeginGroup(count) : -1;
}

void GfxDeviceWorker::QueueSkinJob(const SkinMeshInfo& info, VBO* vbo)
{
    // Running jobs hold their records by address: the list never grows past its reservation.
    if (int32_t(m_SkinJobs.size()) >= m_SkinCapacity)
    {
        ErrorString(FormatString("SkinMesh beyond the %d announced to BeginSkinning: skipped", m_SkinCapacity));
        SkinMeshInfo skipped = info;
        skipped.Release();
        return;
    }
    m_SkinJobs.push_back(info);
    SkinMeshInfo& job = m_SkinJobs.back();
    const SkinMeshJobFunction function = GetSkinMeshJob();
    VertexStreamMapping mapping;
    // Without a mapping the record stays for its release at the pass's end, and no job runs.
    if (vbo == nullptr || function == nullptr || !vbo->MapVertexStream(mapping, 0))
        return;
    m_SkinBuffers.push_back(vbo);
    if (mapping.data == nullptr || mapping.stride != uint32_t(job.destinationStride) ||
        uint32_t(job.vertexCount) > mapping.vertexCount)
    {
        ErrorString(FormatString("Skinning record of %d vertices of %d bytes does not fit its vertex stream",
                                 job.vertexCount, job.destinationStride));
        return;
    }
    job.destination = mapping.data;
    if (m_SkinGroup < 0 || !GetJobScheduler().SubmitJob(m_SkinGroup, function, &job, nullptr))
        function(&job);
}

void GfxDeviceWorker::EndSkinningPass()
{
    if (m_SkinGroup >= 0)
        GetJobScheduler().WaitForGroup(m_SkinGroup);
    m_SkinGroup = -1;
    for (SkinMeshInfo& job : m_SkinJobs)
        job.Release();
    m_SkinJobs.clear();
    for (VBO* vbo : m_SkinBuffers)
        vbo->UnmapVertexStream(0);
    m_SkinBuffers.clear();
    m_SkinCapacity = 0;
}

void GfxDeviceWorker::CallList(ThreadedDisplayList* list)
{
    if (list == nullptr)
        return;
    if (m_CallDepth >= m_MaximumCallDepth)
    {
        ErrorString(FormatString("Display list calls nest deeper than %d: call skipped", m_MaximumCallDepth));
        list->Release();
        return;
    }
    m_CallStack[size_t(m_CallDepth)] = list;
    m_PlaybackStreams[size_t(m_CallDepth)]->CreateReadOnly(list->GetData(), list->GetSize());
    ++m_CallDepth;
}

void GfxDeviceWorker::EndList()
{
    if (m_CallDepth <= 0)
        return;
    --m_CallDepth;
    ThreadedDisplayList* list = m_CallStack[size_t(m_CallDepth)];
    m_CallStack[size_t(m_CallDepth)] = nullptr;
    if (list != nullptr)
        list->Release();
}

void GfxDeviceWorker::CallDisplayList(ThreadedDisplayList* list)
{
    if (list == nullptr)
        return;
    list->AddRef();
    const int start = m_CallDepth;
    CallList(list);
    if (m_CallDepth == start)
        return;
    while (m_CallDepth > start && RunCommand())
    {
    }
}
