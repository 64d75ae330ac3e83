// Feeds arbitrary bytes to the Metal device's texture uploads, as a
// downloaded bundle could: a 2D texture, a cube map, a volume or a region of
// an existing texture, of any format, size and level count the input picks,
// with the input's bytes as the data (as short as they come where the upload
// takes a byte count), then reads a region of some level back through the
// layer. Any crash or sanitizer report is a finding.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Metal/RecordingBackend.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
mtl::Device& Device()
{
    static mtl::Device device = mtl::CreateRecordingDevice();
    return device;
}

GfxDeviceMetal& Gfx()
{
    static GfxDeviceMetal* gfx = [] {
        MetalShellHooks hooks;
        hooks.getMetalDevice = [] { return Device(); };
        SetMetalShellHooks(hooks);
        InitMetalCaps(GetDeviceCaps(), "fuzz");
        auto* made = new GfxDeviceMetal(Device());
        SetGfxDevice(made);
        return made;
    }();
    return *gfx;
}

// The input's first 17 bytes, in order; the rest is the data.
struct Header
{
    uint8_t kind = 0;
    uint8_t format = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 0;
    uint8_t levels = 0;
    uint8_t skip = 0;
    uint8_t colorSpace = 0;
    uint8_t readX = 0, readY = 0, readWidth = 0, readHeight = 0, readLevel = 0;
    uint8_t subX = 0, subY = 0;
};
constexpr size_t kHeaderBytes = 17;

Header ReadHeader(const uint8_t* data)
{
    Header h;
    h.kind = data[0];
    h.format = data[1];
    h.width = uint16_t(data[2] | data[3] << 8);
    h.height = uint16_t(data[4] | data[5] << 8);
    h.depth = data[6];
    h.levels = data[7];
    h.skip = data[8];
    h.colorSpace = data[9];
    h.readX = data[10];
    h.readY = data[11];
    h.readWidth = data[12];
    h.readHeight = data[13];
    h.readLevel = data[14];
    h.subX = data[15];
    h.subY = data[16];
    return h;
}

// Sides stay small enough to allocate, but for one value past every limit.
int Side(uint16_t value) { return (value & 0x8000) != 0 ? 8192 : int(value % 257); }

// The bytes of a buffer the interface takes without a count: the input's, padded to what the
// arithmetic says the upload reads.
const uint8_t* Padded(const uint8_t* data, size_t size, size_t needed, std::vector<uint8_t>& copy)
{
    copy.assign(std::max(needed, size_t(1)), 0);
    std::memcpy(copy.data(), data, std::min(size, copy.size()));
    return copy.data();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const Header h = ReadHeader(data);
    const uint8_t* bytes = data + kHeaderBytes;
    const size_t count = size - kHeaderBytes;
    GfxDeviceMetal& gfx = Gfx();
    const TextureID id = gfx.CreateTextureID();
    const int format = h.format % 64;
    const int width = Side(h.width), height = Side(h.height);
    const int levels = h.levels % 17;
    std::vector<uint8_t> copy;
    switch (h.kind % 4)
    {
    case 0:
        gfx.UploadTexture2D(id, kTexDim2D, bytes, int(count), width, height, format, levels, 0, h.skip % 12, 0,
                            h.colorSpace & 1);
        break;
    case 1: gfx.UploadTextureCube(id, bytes, int(count / 6), width, format, levels, 0, h.colorSpace & 1); break;
    case 2:
    {
        const int side = width % 33, depth = h.depth % 17;
        size_t needed = 0;
        for (int level = 0, w = side, hh = side, d = depth; level < levels; ++level)
        {
            needed += ComputeTextureImageSize(w, hh, format) * size_t(std::max(d, 0));
            w = std::max(w / 2, 1), hh = std::max(hh / 2, 1), d = std::max(d / 2, 1);
        }
        gfx.UploadTexture3D(id, Padded(bytes, count, needed, copy), side, side, depth, format, levels, 0);
        break;
    }
    default:
    {
        const std::vector<uint8_t> base(64 * 64 * 16, 0x5A);
        gfx.UploadTexture2D(id, kTexDim2D, base.data(), int(base.size()), 64, 64, format, 1, 0, 0, 0, 0);
        const int subWidth = width % 65, subHeight = height % 65;
        const size_t needed = ComputeTextureImageSize(subWidth, subHeight, format);
        gfx.UploadTextureSubData2D(id, Padded(bytes, count, needed, copy), 0, h.subX % 70, h.subY % 70, subWidth,
                                   subHeight, format, 0);
        break;
    }
    }
    if (const MetalTextureEntry* entry = FindMetalTextureEntry(id); entry != nullptr && entry->texture)
    {
        const mtl::Texture& texture = entry->texture;
        const uint32_t pixelFormat = texture.PixelFormat();
        const uint64_t readWidth = h.readWidth % 65, readHeight = h.readHeight % 65;
        std::vector<uint8_t> read(size_t(mtl::ImageBytesOf(pixelFormat, readWidth, readHeight)) + 16);
        const uint64_t row = mtl::IsPVRTCFormat(pixelFormat) ? 0 : mtl::RowBytesOf(pixelFormat, readWidth);
        texture.GetBytes(read.data(), row, mtl::Region::Make2D(h.readX % 64, h.readY % 64, readWidth, readHeight),
                         h.readLevel % 8);
    }
    gfx.DeleteTexture(id);
    Device().ClearValidationErrors();
    return 0;
}
