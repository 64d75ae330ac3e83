// The worker's replay of the device's resources: textures, render surfaces and vertex buffers.

#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Textures/Image/ImageBuffer.h"

using namespace gfxstream;

// The texture commands: each handler reads its payload and makes the call on the real device; an
// upload's data is read through the worker (inline, streamed or by the writer's address).
struct TextureCommandReplay
{
    GfxDeviceWorker& worker;
    CommandRingBuffer& stream;
    GfxDevice& device;

    void SetTexture()
    {
        const GfxCmdSetTexture& value = Read<GfxCmdSetTexture>(stream);
        device.SetTexture(ShaderType(value.shaderType), value.unit, value.samplerUnit, TextureID(value.textureID),
                          TextureDimension(value.dimension), value.mipBias);
    }

    void SetTextureParams()
    {
        const GfxCmdTextureParams& value = Read<GfxCmdTextureParams>(stream);
        device.SetTextureParams(TextureID(value.textureID), TextureDimension(value.dimension), value.filter,
                                value.wrap, value.anisoLevel, value.hasMipMap != 0);
        stream.ReadReleaseData();
    }

    void SetTextureTransform()
    {
        const GfxCmdTextureTransform& value = Read<GfxCmdTextureTransform>(stream);
        Matrix4x4f matrix;
        memcpy(matrix.GetPtr(), value.matrix, sizeof(value.matrix));
        device.SetTextureTransform(value.unit, TextureDimension(value.dimension), TexGenMode(value.texGenMode),
                                   (value.identity & 0xFF) != 0, matrix);
    }

    void SetTextureName()
    {
        const int64_t texture = Read<int64_t>(stream);
        const uint64_t native = Read<uint64_t>(stream);
        device.SetTextureName(TextureID(texture), native);
    }

    void UploadTexture2D()
    {
        const GfxCmdUploadTexture2D value = Read<GfxCmdUploadTexture2D>(stream);
        const uint8_t* data = worker.ReadTextureData(uint32_t(value.dataSize));
        device.UploadTexture2D(TextureID(value.textureID), TextureDimension(value.dimension), data, value.dataSize,
                               value.width, value.height, value.format, value.mipCount, value.uploadFlags,
                               value.skipMips, value.usageMode, value.colorSpace);
        stream.ReadReleaseData();
        worker.AnswerTextureData();
    }

    void UploadTextureSubData2D()
    {
        const GfxCmdUploadTextureSubData2D value = Read<GfxCmdUploadTextureSubData2D>(stream);
        const uint8_t* data = worker.ReadTextureData(uint32_t(value.dataSize));
        device.UploadTextureSubData2D(TextureID(value.textureID), data, value.mipLevel, value.x, value.y, value.width,
                                      value.height, value.format, value.colorSpace);
        stream.ReadReleaseData();
        worker.AnswerTextureData();
    }

    void UploadTextureCube()
    {
        const GfxCmdUploadTextureCube value = Read<GfxCmdUploadTextureCube>(stream);
        const uint8_t* data = worker.ReadTextureData(uint32_t(value.dataSize));
        device.UploadTextureCube(TextureID(value.textureID), data, value.faceDataSize, value.size, value.format,
                                 value.mipCount, value.uploadFlags, value.colorSpace);
        stream.ReadReleaseData();
        worker.AnswerTextureData();
    }

    void UploadTexture3D()
    {
        const GfxCmdUploadTexture3D value = Read<GfxCmdUploadTexture3D>(stream);
        const uint8_t* data = worker.ReadTextureData(uint32_t(value.dataSize));
        device.UploadTexture3D(TextureID(value.textureID), data, value.width, value.height, value.depth,
                               value.format, value.mipCount, value.uploadFlags);
        stream.ReadReleaseData();
        worker.AnswerTextureData();
    }

    void DeleteTexture()
    {
        device.DeleteTexture(TextureID(Read<int64_t>(stream)));
        stream.ReadReleaseData();
    }

    void UpdateTextureData()
    {
        const GfxCmdUpdateTextureData value = Read<GfxCmdUpdateTextureData>(stream);
        const uint8_t* data = value.dataSize > 0 ? worker.ReadTextureData(uint32_t(value.dataSize)) : nullptr;
        device.UpdateTextureData(TextureID(value.textureID), value.a, value.b, value.c, data, value.dataSize,
                                 value.e);
        stream.ReadReleaseData();
        worker.AnswerTextureData();
    }

    void QueryTextureInfo()
    {
        const GfxCmdQueryTextureInfo value = Read<GfxCmdQueryTextureInfo>(stream);
        int32_t* answer = reinterpret_cast<int32_t*>(uintptr_t(value.resultSlot));
        device.QueryTextureInfo(TextureID(value.textureID), value.a, value.b, value.c, value.d, value.e, answer);
        stream.ReadReleaseData();
        worker.SignalClient();
    }

    void SetPropertyBlock()
    {
        const GfxCmdPropertyBlockCounts counts = Read<GfxCmdPropertyBlockCounts>(stream);
        const void* entries = counts.entryCount > 0
            ? stream.ReadValue(uint32_t(counts.entryCount) * uint32_t(sizeof(GfxPropertyEntry)), 4)
            : nullptr;
        const void* values =
            counts.floatCount > 0 ? stream.ReadValue(uint32_t(counts.floatCount) * uint32_t(sizeof(float)), 4) : nullptr;
        device.SetPropertyBlock(static_cast<const GfxPropertyEntry*>(entries), entries != nullptr ? counts.entryCount : 0,
                                static_cast<const float*>(values), values != nullptr ? counts.floatCount : 0);
    }
};

void GfxDeviceWorker::ExecuteTextureCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    TextureCommandReplay replay{*this, stream, device};
    handled = true;
    switch (command)
    {
    case kGfxCmdSetTexture: replay.SetTexture(); break;
    case kGfxCmdSetTextureParams: replay.SetTextureParams(); break;
    case kGfxCmdSetTextureTransform: replay.SetTextureTransform(); break;
    case kGfxCmdSetTextureName: replay.SetTextureName(); break;
    case kGfxCmdUploadTexture2D: replay.UploadTexture2D(); break;
    case kGfxCmdUploadTextureSubData2D: replay.UploadTextureSubData2D(); break;
    case kGfxCmdUploadTextureCube: replay.UploadTextureCube(); break;
    case kGfxCmdUploadTexture3D: replay.UploadTexture3D(); break;
    case kGfxCmdDeleteTexture: replay.DeleteTexture(); break;
    case kGfxCmdUpdateTextureData: replay.UpdateTextureData(); break;
    case kGfxCmdQueryTextureInfo: replay.QueryTextureInfo(); break;
    case kGfxCmdSetPropertyBlock: replay.SetPropertyBlock(); break;
    default: handled = false; break;
    }
}

namespace
{
// The render surface commands: each handler reads its payload and makes the call on the real device.
struct SurfaceCommandReplay
{
    GfxDeviceWorker& worker;
    CommandRingBuffer& stream;
    GfxDevice& device;

    void CreateRenderColorSurface()
    {
        ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
        const GfxCmdColorSurface& value = Read<GfxCmdColorSurface>(stream);
        surface->real = device.CreateRenderColorSurface(TextureID(value.textureID), value.width, value.height,
                                                        value.samples, value.depth,
                                                        TextureDimension(value.dimension), value.format,
                                                        uint32_t(value.createFlags));
        stream.ReadReleaseData();
    }

    void CreateRenderDepthSurface()
    {
        ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
        const GfxCmdDepthSurface& value = Read<GfxCmdDepthSurface>(stream);
        surface->real = device.CreateRenderDepthSurface(TextureID(value.textureID), value.width, value.height,
                                                        value.samples, TextureDimension(value.dimension),
                                                        value.depthFormat, uint32_t(value.createFlags));
        stream.ReadReleaseData();
    }

    void DestroyRenderSurface()
    {
        ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
        RenderSurfaceHandle real = surface->real;
        if (real != nullptr)
            device.DestroyRenderSurface(real);
        delete surface;
        stream.ReadReleaseData();
    }

    void DiscardContents()
    {
        RenderSurfaceHandle real = RealSurface(ReadPointer<void>(stream));
        if (real != nullptr)
            device.DiscardContents(real);
        stream.ReadReleaseData();
    }

    void SetRenderTargets()
    {
        const GfxCmdRenderTargets& value = Read<GfxCmdRenderTargets>(stream);
        if (value.count < 0 || value.count > 4)
        {
            ErrorString("SetRenderTargets: more than 4 colour targets refused");
            stream.ReadReleaseData();
            return;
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
    }

    void ResolveColorSurface()
    {
        RenderSurfaceHandle source = RealSurface(ReadPointer<void>(stream));
        RenderSurfaceHandle destination = RealSurface(ReadPointer<void>(stream));
        device.ResolveColorSurface(source, destination);
        stream.ReadReleaseData();
    }

    void ResolveDepthIntoTexture()
    {
        RenderSurfaceHandle color = RealSurface(ReadPointer<void>(stream));
        RenderSurfaceHandle depth = RealSurface(ReadPointer<void>(stream));
        device.ResolveDepthIntoTexture(color, depth);
        stream.ReadReleaseData();
    }

    void SetRenderSurfaceFlags()
    {
        const GfxCmdSurfaceFlags& value = Read<GfxCmdSurfaceFlags>(stream);
        RenderSurfaceHandle real = RealSurface(reinterpret_cast<const void*>(uintptr_t(value.surface)));
        if (real != nullptr)
            device.SetSurfaceFlags(real, uint32_t(value.setFlags), uint32_t(value.keepMask));
        stream.ReadReleaseData();
    }

    void GrabIntoRenderTexture()
    {
        const GfxCmdGrab& value = Read<GfxCmdGrab>(stream);
        device.GrabIntoRenderTexture(RealSurface(reinterpret_cast<const void*>(uintptr_t(value.color))),
                                     RealSurface(reinterpret_cast<const void*>(uintptr_t(value.depth))), value.x,
                                     value.y, value.width, value.height);
        stream.ReadReleaseData();
    }

    void CaptureScreenshot()
    {
        const GfxCmdCaptureScreenshot& value = Read<GfxCmdCaptureScreenshot>(stream);
        bool* result = reinterpret_cast<bool*>(uintptr_t(value.resultByte));
        *result = device.ReadbackImage(value.x, value.y, value.width, value.height,
                                       reinterpret_cast<uint8_t*>(uintptr_t(value.rgba)));
        stream.ReadReleaseData();
        worker.SignalClient();
    }

    void ReadbackImage()
    {
        const GfxCmdReadbackImage& value = Read<GfxCmdReadbackImage>(stream);
        bool* result = reinterpret_cast<bool*>(uintptr_t(value.resultByte));
        *result = device.ReadbackImageBuffer(*reinterpret_cast<ImageBuffer*>(uintptr_t(value.image)), value.left,
                                             value.bottom, value.width, value.height, value.destX, value.destY);
        worker.SignalClient();
    }
};
}

void GfxDeviceWorker::ExecuteSurfaceCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    SurfaceCommandReplay replay{*this, stream, device};
    handled = true;
    switch (command)
    {
    case kGfxCmdCreateRenderColorSurface: replay.CreateRenderColorSurface(); break;
    case kGfxCmdCreateRenderDepthSurface: replay.CreateRenderDepthSurface(); break;
    case kGfxCmdDestroyRenderSurface: replay.DestroyRenderSurface(); break;
    case kGfxCmdDiscardContents: replay.DiscardContents(); break;
    case kGfxCmdSetRenderTargets: replay.SetRenderTargets(); break;
    case kGfxCmdResolveColorSurface: replay.ResolveColorSurface(); break;
    case kGfxCmdResolveDepthIntoTexture: replay.ResolveDepthIntoTexture(); break;
    case kGfxCmdSetRenderSurfaceFlags: replay.SetRenderSurfaceFlags(); break;
    case kGfxCmdGrabIntoRenderTexture: replay.GrabIntoRenderTexture(); break;
    case kGfxCmdSetStereoTarget: device.SetStereoTarget(Read<int32_t>(stream)); break;
    case kGfxCmdCaptureScreenshot: replay.CaptureScreenshot(); break;
    case kGfxCmdReadbackImage: replay.ReadbackImage(); break;
    default: handled = false; break;
    }
}

// The vertex buffer commands: each handler reads its payload and makes the call on the real buffer.
struct BufferCommandReplay
{
    GfxDeviceWorker& worker;
    CommandRingBuffer& stream;
    GfxDevice& device;

    void DeleteVBO()
    {
        ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        if (cell->real != nullptr)
            device.DeleteVBO(cell->real);
        delete cell;
    }

    void VBOUpdateVertexData()
    {
        ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        const GfxCmdVertexData description = ReadCopy<GfxCmdVertexData>(stream);
        const uint8_t* data = description.hasData != 0 ? worker.ReadBulkData(description.dataSize) : nullptr;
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
    }

    void VBOUpdateIndexData()
    {
        ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        const int32_t count = Read<int32_t>(stream);
        Read<int32_t>(stream);
        const uint8_t* data = worker.ReadBulkData(uint32_t(count) * 2u);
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
    }

    void VBODraw()
    {
        const GfxCmdVBODraw value = ReadCopy<GfxCmdVBODraw>(stream);
        if (VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell))))
            real->DrawVBO(value.channels, uint32_t(value.a), uint32_t(value.b), value.c, uint32_t(value.d),
                          uint32_t(value.e));
        stream.ReadReleaseData();
    }

    void VBODrawCustomIndexed()
    {
        const GfxCmdVBODraw value = ReadCopy<GfxCmdVBODraw>(stream);
        const uint32_t size = uint32_t(value.a) * 2u;
        uint8_t* bulk = worker.BulkBufferOf(size);
        ReadStreamed(stream, bulk, size);
        if (VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell))))
            real->DrawCustomIndexed(value.channels, reinterpret_cast<const uint16_t*>(bulk),
                                    uint32_t(value.a), value.b, uint32_t(value.c), uint32_t(value.d),
                                    uint32_t(value.e));
    }

    void VBORecreate()
    {
        if (VBO* real = RealVBO(ReadPointer<ThreadedVBOCell>(stream)))
            real->RecreateBuffers();
    }

    void VBOUnmapVertexStream()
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
    }

    void VBOSetVertexStreamMode()
    {
        const GfxCmdVBOStream value = Read<GfxCmdVBOStream>(stream);
        if (VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell))))
            real->SetVertexStreamMode(int(value.stream), int(value.value));
    }

    void VBOSetIndicesDynamic()
    {
        const GfxCmdVBOStream value = Read<GfxCmdVBOStream>(stream);
        if (VBO* real = RealVBO(reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell))))
            real->SetIndicesDynamic(value.stream != 0);
    }

    void DynamicVBOChunk()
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
    }

    void DynamicVBODrawChunk()
    {
        const VertexChannelBinding channels = ReadCopy<VertexChannelBinding>(stream);
        device.GetDynamicVBO().DrawChunk(channels);
        stream.ReadReleaseData();
    }
};

void GfxDeviceWorker::ExecuteBufferCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    BufferCommandReplay replay{*this, stream, device};
    handled = true;
    switch (command)
    {
    case kGfxCmdCreateVBO: ReadPointer<ThreadedVBOCell>(stream)->real = device.CreateVBO(); break;
    case kGfxCmdDeleteVBO: replay.DeleteVBO(); break;
    case kGfxCmdVBOUpdateVertexData: replay.VBOUpdateVertexData(); break;
    case kGfxCmdVBOUpdateIndexData: replay.VBOUpdateIndexData(); break;
    case kGfxCmdVBODraw: replay.VBODraw(); break;
    case kGfxCmdVBODrawCustomIndexed: replay.VBODrawCustomIndexed(); break;
    case kGfxCmdVBORecreate: replay.VBORecreate(); break;
    case kGfxCmdVBOUnmapVertexStream: replay.VBOUnmapVertexStream(); break;
    case kGfxCmdVBOSetVertexStreamMode: replay.VBOSetVertexStreamMode(); break;
    case kGfxCmdVBOSetIndicesDynamic: replay.VBOSetIndicesDynamic(); break;
    case kGfxCmdDynamicVBOChunk: replay.DynamicVBOChunk(); break;
    case kGfxCmdDynamicVBODrawChunk: replay.DynamicVBODrawChunk(); break;
    default: handled = false; break;
    }
}
