// Drives the OpenGL ES 3.0 device's texture uploads and the device base's
// batch index gathering from arbitrary bytes, under the recording GL: formats,
// sizes, level and skip counts, colour spaces, index arrays and offsets. The
// first byte picks the operation; the bytes after the header are the pixels
// or indices. Any crash or sanitizer report is a finding.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/GL/RecordingGL.h"

namespace
{
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    // Past the end it gives 0 and the cursor stays put, so a short input still fills the whole
    // header.
    uint32_t Byte() { return at < size ? data[at++] : 0; }
    int Small(int limit) { return int(Byte() % uint32_t(limit)); }
    // The int16_t step brings in the sign: two bytes of 0xFF give -1, not 65535.
    int Signed16() { return int(int16_t(uint16_t(Byte() | (Byte() << 8)))); }
    const uint8_t* Rest() const { return data + std::min(at, size); }
    size_t RestSize() const { return size - std::min(at, size); }
};

int Quiet(int, const char*, va_list)
{
    return 0;
}

GfxDeviceGLES30& Device()
{
    // Built once and kept for the life of the process, so state inside the device carries over
    // between inputs.
    static testsupport::RecordingGL* gl = nullptr;
    static GfxDeviceGLES30* device = nullptr;
    if (device == nullptr)
    {
        SetConsolePrintHook(&Quiet);
        gl = new testsupport::RecordingGL();
        gl->version = "OpenGL ES 3.0 Fuzz";
        // The limits are in place before the device is created, so its start-up can ask GL for
        // them.
        gl->integers[GL_MAX_VERTEX_ATTRIBS] = 16;
        gl->integers[GL_MAX_TEXTURE_SIZE] = 4096;
        gl->integers[GL_MAX_RENDERBUFFER_SIZE] = 4096;
        gl->integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 8;
        device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
        SetGfxDevice(device);
    }
    gl->ClearCalls();
    return *device;
}

// Pixels for operations without a byte count: the input's bytes, padded with
// zeros to what the request needs, so the fuzzer steers contents, not lengths.
std::vector<uint8_t> Padded(const Reader& input, size_t needed)
{
    std::vector<uint8_t> pixels(std::max<size_t>(needed, 1), 0);
    // With 10 bytes left and 16 needed, 10 are copied and 6 stay zero.
    if (input.RestSize() > 0 && needed > 0)
        std::memcpy(pixels.data(), input.Rest(), std::min(input.RestSize(), needed));
    return pixels;
}

void Upload(GfxDeviceGLES30& device, Reader& input, int operation)
{
    const int format = input.Small(64);
    // % keeps the sign of its left side, so sizes run from -299 to 299 and reach the device
    // unfiltered: -301 becomes -1.
    const int width = input.Signed16() % 300;
    const int height = input.Signed16() % 300;
    const int mips = input.Small(12) - 1;
    const int skip = input.Small(4) - 1;
    const int colorSpace = input.Small(3);
    const TextureID texture = device.CreateTextureID();
    switch (operation)
    {
    case 0:
        // The true byte count goes along, so a read past it leaves the fuzzer's buffer and the
        // sanitizer sees it.
        device.UploadTexture2D(texture, kTexDim2D, input.Rest(), int(input.RestSize()), width, height, format, mips, 0,
                               skip, 0, colorSpace);
        break;
    case 1:
        // The count is per face: 100 bytes left give 16 for each of the six faces.
        device.UploadTextureCube(texture, input.Rest(), int(input.RestSize() / 6), width, format, mips, 0, colorSpace);
        break;
    case 2:
    {
        const int depth = input.Small(9);
        // No byte count goes to UploadTexture3D, so the buffer must cover the whole mip chain. A 4
        // by 4 by 2 RGBA32 texture with 2 levels needs 4 * 2 * 16 = 128 bytes plus 2 * 1 * 8 = 16.
        // Sizes of zero or less and formats from 60 up keep needed at 0 and get a single byte.
        size_t needed = 0;
        if (width > 0 && height > 0 && format >= 0 && format < 60)
            for (int level = 0; level < std::max(mips, 1); ++level)
                needed += size_t(std::max(1, height >> level)) * size_t(std::max(1, depth >> level))
                    * std::max(ComputeTextureRowSize(std::max(1, width >> level), format),
                               ComputeTextureRowSize(std::max(1, width >> level), kTexFormatRGBA32));
        const std::vector<uint8_t> pixels = Padded(input, needed);
        device.UploadTexture3D(texture, pixels.data(), width, height, depth, format, mips, 0);
        break;
    }
    default:
    {
        // Clamped for the size computation alone; the device still gets the raw width and height.
        const int w = std::max(width, 1), h = std::max(height, 1);
        const size_t needed = std::max(ComputeTextureImageSize(w + 4, h + 4, format),
                                       ComputeTextureImageSize(w + 4, h + 4, kTexFormatRGBA32));
        const std::vector<uint8_t> pixels = Padded(input, needed);
        device.UploadTextureSubData2D(texture, pixels.data(), mips, skip, colorSpace, width, height, format, 0);
        break;
    }
    }
    // The device outlives the input, so a texture left here would stay for the following runs.
    device.DeleteTexture(texture);
}

void Batch(GfxDeviceGLES30& device, Reader& input, bool dynamic)
{
    const int primitive = input.Small(7);
    const int meshes = input.Small(6);
    // One spare element keeps data() valid for memcpy when no bytes are left. With 7 left, 4
    // elements are made, 6 bytes copied and 3 indices remain after the pop.
    std::vector<uint16_t> indices(input.RestSize() / 2 + 1, 0);
    std::memcpy(indices.data(), input.Rest(), (indices.size() - 1) * 2);
    indices.pop_back();
    std::vector<float> positions(64 * 3, 1.0f);
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[kVertexChannelVertex] = { 0, 0, kChannelFormatFloat, 3 };
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = 1u << kVertexChannelVertex;
    streams[0].stride = 12;
    VertexData vertices;
    vertices.SetView(channels, streams, 64, reinterpret_cast<const uint8_t*>(positions.data()));
    const IndexBufferData indexData = { indices.data(), int32_t(indices.size()) };
    VertexChannelBinding binding;
    binding.Bind(kVertexChannelVertex, 1);
    // Rest did not move the cursor, so the numbers read from here on come from the same bytes that
    // serve as indices.
    if (dynamic)
        device.BeginDynamicBatching(binding, 1u << kVertexChannelVertex, uint32_t(input.Small(200)),
                                    uint32_t(input.Small(600)), primitive);
    else
        device.BeginStaticBatching(binding, primitive);
    for (int mesh = 0; mesh < meshes; ++mesh)
    {
        // First vertex and count each go up to 79 against 64 vertices, so ranges outside the data
        // do occur.
        const uint32_t firstVertex = uint32_t(input.Small(80));
        const uint32_t vertexCount = uint32_t(input.Small(80));
        const uint32_t firstByte = uint32_t(input.Small(256));
        const uint32_t count = uint32_t(input.Small(256));
        if (dynamic)
            device.DynamicBatchMesh(Matrix4x4f(), vertices, firstVertex, vertexCount, indexData, firstByte, count);
        else
            device.StaticBatchMesh(firstVertex, vertexCount, indexData, firstByte, count);
    }
    if (dynamic)
        device.EndDynamicBatching(0);
    else
    {
        // The buffer gets the same vertices and indices the meshes referred to, before
        // EndStaticBatching uses it.
        VBO* vbo = device.CreateVBO();
        vbo->UpdateVertexData(vertices);
        vbo->UpdateIndexData(indexData);
        device.EndStaticBatching(*vbo, Matrix4x4f(), 0);
        device.DeleteVBO(vbo);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GfxDeviceGLES30& device = Device();
    Reader input = { data, size };
    const int operation = input.Small(6);
    // 4 is a static batch and 5 a dynamic one; a first byte of 11 gives 5.
    if (operation < 4)
        Upload(device, input, operation);
    else
        Batch(device, input, operation == 5);
    return 0;
}
