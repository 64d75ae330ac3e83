// The worker's replay of the render state: state objects, transforms, lights, fog, programs and texture combiners.

#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/Math/Matrix4x4f.h"

using namespace gfxstream;

namespace
{
// These overloads share one name so that CreateState can pick the device call by the type of the
// record's sourceState. A new kind of state needs its own overload here.
DeviceBlendState* CreateRealState(GfxDevice& device, const GfxBlendState& state)
{
    return device.CreateBlendState(state);
}
DeviceDepthState* CreateRealState(GfxDevice& device, const GfxDepthState& state)
{
    return device.CreateDepthState(state);
}
DeviceStencilState* CreateRealState(GfxDevice& device, const GfxStencilState& state)
{
    return device.CreateStencilState(state);
}
DeviceRasterState* CreateRealState(GfxDevice& device, const GfxRasterState& state)
{
    return device.CreateRasterState(state);
}

// The real state of a client's record; null stands for the device's default.
template <class Record>
auto RealStateOf(CommandRingBuffer& stream)
{
    // The record is looked into at replay time, so real holds what an earlier create command in
    // the stream put there.
    const Record* record = ReadPointer<Record>(stream);
    return record != nullptr ? record->real : nullptr;
}

// The render state commands: each handler reads its payload and makes the call on the real device;
// one whose client waits for the answer gives it.
struct StateCommandReplay
{
    // Used by the two handlers that answer a waiting client, through SignalClient.
    GfxDeviceWorker& worker;
    CommandRingBuffer& stream;
    GfxDevice& device;

    void Clear()
    {
        const GfxCmdClear& clear = Read<GfxCmdClear>(stream);
        const ColorRGBA color(clear.color[0], clear.color[1], clear.color[2], clear.color[3]);
        device.Clear(int(clear.clearFlags), color, clear.depth, clear.stencil);
        // Released after the call, as clear is bound by reference and its depth and stencil are
        // read while the arguments are built.
        stream.ReadReleaseData();
    }

    // The client's state record gets the real device's state made from the description it carries.
    template <class Record>
    void CreateState()
    {
        // No signal follows, unlike in CreateGpuProgram: nothing here tells the client when real
        // has been filled in. The set commands cope because they read real on the worker, later in
        // the same stream.
        Record* record = ReadPointer<Record>(stream);
        record->real = CreateRealState(device, record->sourceState);
        stream.ReadReleaseData();
    }

    void SetBlendState()
    {
        // The pointer and the float are read in separate statements because C++ leaves the order
        // of argument evaluation open. Written inside the call, the reads could swap and each
        // would take the other's bytes.
        DeviceBlendState* state = RealStateOf<ClientBlendState>(stream);
        const float alphaRef = Read<float>(stream);
        device.SetBlendState(state, alphaRef);
    }

    void SetStencilState()
    {
        DeviceStencilState* state = RealStateOf<ClientStencilState>(stream);
        const int32_t reference = Read<int32_t>(stream);
        device.SetStencilState(state, reference);
    }

    void SetInverseScale()
    {
        // Four floats, 16 bytes. They go into the device's builtin parameter values, not through a
        // state call of its own.
        const float* values = static_cast<const float*>(stream.ReadValue(16, 4));
        if (values != nullptr)
            device.GetBuiltinParamValues().SetInverseScale(Vector4f(values[0], values[1], values[2], values[3]));
    }

    void SetNormalizationBackface()
    {
        const GfxCmdNormalizationBackface& value = Read<GfxCmdNormalizationBackface>(stream);
        // Just the low byte of backface counts: 0x101 gives true, 0x100 gives false.
        device.SetNormalizationBackface(value.normalizationMode, (value.backface & 0xFF) != 0);
    }

    void SetFFLighting()
    {
        const GfxCmdFFLighting& value = Read<GfxCmdFFLighting>(stream);
        device.SetLightingFlags(value.on != 0, value.separateSpecular != 0, value.colorMaterialMode);
    }

    void SetMaterial()
    {
        const GfxCmdMaterial& value = Read<GfxCmdMaterial>(stream);
        device.SetMaterial(value.ambient, value.diffuse, value.specular, value.emissive, value.shininess);
    }

    void SetViewport()
    {
        const int32_t* rect = static_cast<const int32_t*>(stream.ReadValue(16, 4));
        device.SetViewport(rect[0], rect[1], rect[2], rect[3]);
    }

    void SetScissorRect()
    {
        const int32_t* rect = static_cast<const int32_t*>(stream.ReadValue(16, 4));
        device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    }

    void SetLight()
    {
        const int32_t index = Read<int32_t>(stream);
        // The light is copied out of the stream into a local, after the index that precedes it in
        // the payload.
        const VertexLight light = ReadCopy<VertexLight>(stream);
        device.SetLight(index, light);
    }

    void EnableFog()
    {
        const GfxCmdFog& record = Read<GfxCmdFog>(stream);
        // The payload keeps the color as four plain floats, so the device's fog record is put
        // together again here and set in one call.
        GfxFogParams fog;
        fog.mode = record.fogMode;
        fog.color = ColorRGBA(record.color[0], record.color[1], record.color[2], record.color[3]);
        fog.start = record.start;
        fog.end = record.end;
        fog.density = record.density;
        device.SetFog(fog);
    }

    void SetShadersMainThread()
    {
        // Taken as a copy, since the loop below goes on reading from the stream while it still
        // needs the record's arrays.
        const GfxCmdSetShaders record = Read<GfxCmdSetShaders>(stream);
        GpuProgram* programs[kShaderTypeCount] = {};
        const ProgramParamSet* params[kShaderTypeCount] = {};
        const uint8_t* buffers[kShaderTypeCount] = {};
        for (int i = 0; i < kShaderTypeCount; ++i)
        {
            programs[i] = reinterpret_cast<GpuProgram*>(uintptr_t(record.programs[i]));
            params[i] = reinterpret_cast<const ProgramParamSet*>(uintptr_t(record.params[i]));
            // A stage without parameter bytes has nothing in the stream and keeps a null buffer.
            // With byte counts of 0 for stage 0 and 48 for stage 1, the first read yields the 48
            // bytes of stage 1. The writer has to append the buffers in the same stage order.
            if (record.parameterBytes[i] > 0)
                buffers[i] = ReadBytes(stream, uint32_t(record.parameterBytes[i]));
        }
        // The buffers have been read by now, so a device without the threadable interface skips
        // the call but leaves the stream in step.
        if (GfxThreadableDevice* threadable = device.AsThreadable())
            threadable->SetShadersThreadable(programs, params, buffers);
    }

    void CreateFogVariantProgram()
    {
        GpuProgram* program = ReadPointer<GpuProgram>(stream);
        ProgramParamSet* params = ReadPointer<ProgramParamSet>(stream);
        const int32_t fogMode = Read<int32_t>(stream);
        // The answer goes straight into a bool at an address the client sent, which has to stay
        // valid until the signal.
        bool* result = ReadPointer<bool>(stream);
        // Without the threadable interface the answer is false, and params is not dereferenced.
        GfxThreadableDevice* threadable = device.AsThreadable();
        *result = threadable != nullptr && threadable->PatchFogForProgram(program, fogMode, *params);
        // Last, because the client may go on after it and the storage behind result may be gone.
        worker.SignalClient();
    }

    void CreateGpuProgram()
    {
        // The source text, the result record and the slot for the program are addresses in the
        // client's memory. They hold because the client waits for the signal, so nothing here may
        // touch them after it.
        const GfxCmdProgramCreate& record = Read<GfxCmdProgramCreate>(stream);
        const char* source = reinterpret_cast<const char*>(uintptr_t(record.source));
        ProgramCreateResult* result = reinterpret_cast<ProgramCreateResult*>(uintptr_t(record.result));
        GpuProgram** slot = reinterpret_cast<GpuProgram**>(uintptr_t(record.resultSlot));
        *slot = device.CreateGpuProgram(source, *result);
        // Keeps the writes to the slot and the result ahead of the stores that follow, so a client
        // that sees the signal also sees the whole answer.
        std::atomic_thread_fence(std::memory_order_release);
        stream.ReadReleaseData();
        worker.SignalClient();
    }

    void CreateTextureCombiners()
    {
        ClientTextureCombiners* handle = ReadPointer<ClientTextureCombiners>(stream);
        const GfxCmdCombinersCreate& create = Read<GfxCmdCombinersCreate>(stream);
        // The stages come from the handle itself, not from the stream, so the handle must not
        // change between the client's command and this call. real stays null if the device makes
        // nothing, which the delete and set handlers allow for.
        handle->real = device.CreateTextureCombiners(create.stageCount, handle->stages.data(), nullptr,
                                                     create.hasVertexColor != 0, create.usesAddSpecular != 0);
    }

    void DeleteTextureCombiners()
    {
        ClientTextureCombiners* handle = ReadPointer<ClientTextureCombiners>(stream);
        if (handle->real != nullptr)
            device.DeleteTextureCombiners(handle->real);
        // The worker frees the client's handle, so ownership passes with the command and the
        // client must not use the handle once it has sent it. Commands sent earlier have already
        // been replayed and are done with it.
        delete handle;
    }

    void SetTextureCombiners()
    {
        ClientTextureCombiners* handle = ReadPointer<ClientTextureCombiners>(stream);
        // The count is not in the payload. The writer must have put exactly this many bindings,
        // then as many colors, and for a count of 0 nothing at all, which leaves both pointers
        // null.
        const int count = handle->count;
        const TexturePropertyRecord* bindings = nullptr;
        const ColorRGBA* colors = nullptr;
        if (count > 0)
        {
            bindings = static_cast<const TexturePropertyRecord*>(
                stream.ReadValue(uint32_t(sizeof(TexturePropertyRecord) * size_t(count)), 8));
            // The colors follow the bindings and ask for 4-byte alignment where the bindings ask
            // for 8, so the two reads cannot be swapped.
            colors = static_cast<const ColorRGBA*>(stream.ReadValue(uint32_t(sizeof(ColorRGBA) * size_t(count)), 4));
        }
        GfxThreadableDevice* threadable = device.AsThreadable();
        // Tested after the reads, so skipping the call does not leave bindings in the stream for
        // the next command to trip over.
        if (handle->real != nullptr && threadable != nullptr)
            threadable->SetTextureCombinersThreadable(handle->real, bindings, colors);
    }
};
}

void GfxDeviceWorker::ExecuteStateCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    // Holds nothing but references, so building one for each command costs little and no state
    // carries over between commands.
    StateCommandReplay replay{*this, stream, device};
    handled = true;
    switch (command)
    {
    case kGfxCmdInvalidateState: device.InvalidateState(); break;
    case kGfxCmdClear: replay.Clear(); break;
    case kGfxCmdSetUserBackfaceMode: device.SetUserBackfaceMode(Read<int32_t>(stream) != 0); break;
    case kGfxCmdSetInvertProjectionMatrix: device.SetInvertProjectionMatrix(Read<int32_t>(stream) != 0); break;
    case kGfxCmdCreateBlendState: replay.CreateState<ClientBlendState>(); break;
    case kGfxCmdCreateDepthState: replay.CreateState<ClientDepthState>(); break;
    case kGfxCmdCreateStencilState: replay.CreateState<ClientStencilState>(); break;
    case kGfxCmdCreateRasterState: replay.CreateState<ClientRasterState>(); break;
    case kGfxCmdSetBlendState: replay.SetBlendState(); break;
    // Commands with a single value are read inside the call, where argument order cannot matter.
    // Those with several go through the replay's handlers.
    case kGfxCmdSetDepthState: device.SetDepthState(RealStateOf<ClientDepthState>(stream)); break;
    case kGfxCmdSetStencilState: replay.SetStencilState(); break;
    case kGfxCmdSetRasterState: device.SetRasterState(RealStateOf<ClientRasterState>(stream)); break;
    case kGfxCmdSetSRGBWrite: device.SetSRGBWrite(Read<int32_t>(stream) != 0); break;
    case kGfxCmdSetWireframe: device.SetWireframe(Read<int32_t>(stream) != 0); break;
    case kGfxCmdSetWorldMatrix: device.SetWorldMatrix(ReadCopy<Matrix4x4f>(stream)); break;
    case kGfxCmdSetViewMatrix: device.SetViewMatrix(ReadCopy<Matrix4x4f>(stream)); break;
    case kGfxCmdSetProjectionMatrix: device.SetProjectionMatrix(ReadCopy<Matrix4x4f>(stream)); break;
    case kGfxCmdSetInverseScale: replay.SetInverseScale(); break;
    case kGfxCmdSetNormalizationBackface: replay.SetNormalizationBackface(); break;
    case kGfxCmdSetFFLighting: replay.SetFFLighting(); break;
    case kGfxCmdSetMaterial: replay.SetMaterial(); break;
    // The device gets a pointer to the stream's own 16 bytes, so it has to take the values during
    // the call and not keep the address.
    case kGfxCmdSetColor: device.SetColor(static_cast<const float*>(stream.ReadValue(16, 4))); break;
    case kGfxCmdSetViewport: replay.SetViewport(); break;
    case kGfxCmdSetScissorRect: replay.SetScissorRect(); break;
    case kGfxCmdDisableScissor: device.DisableScissor(); break;
    // The command carries a number that becomes the device's light count: 0 leaves no lights, 3
    // leaves a count of three.
    case kGfxCmdDisableLights: device.SetLightCount(Read<int32_t>(stream)); break;
    case kGfxCmdSetLight: replay.SetLight(); break;
    case kGfxCmdSetAmbient: device.SetAmbient(static_cast<const float*>(stream.ReadValue(16, 4))); break;
    case kGfxCmdEnableFog: replay.EnableFog(); break;
    case kGfxCmdDisableFog: device.DisableFog(); break;
    case kGfxCmdSetShadersMainThread: replay.SetShadersMainThread(); break;
    case kGfxCmdCreateFogVariantProgram: replay.CreateFogVariantProgram(); break;
    case kGfxCmdCreateGpuProgram: replay.CreateGpuProgram(); break;
    case kGfxCmdCreateTextureCombiners: replay.CreateTextureCombiners(); break;
    case kGfxCmdDeleteTextureCombiners: replay.DeleteTextureCombiners(); break;
    case kGfxCmdSetTextureCombiners: replay.SetTextureCombiners(); break;
    // Nothing has been read at this point, so the payload is still whole for whoever handles the
    // command instead.
    default: handled = false; break;
    }
}
