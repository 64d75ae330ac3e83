// The Metal device's textures: uploads of 2D, cube and volume textures into
// entries of the engine's texture name map, their sampling settings, and the
// binding of a texture with its sampler to a stage. A binding is remembered
// per stage and unit and sent to the render encoder when it differs from
// what that encoder was last sent (texture, sampler unit and sampler
// settings all count), so a new encoder gets every texture again.

#include <algorithm>
#include <cstring>

#include "Platform/Metal/Descriptors.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalPixelFormats.h"
#include "Runtime/GfxDevice/Metal/MetalTextureEntryPool.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
// The 1 x 1 texture that stands in for one too large for the device: opaque mid-grey, as ARGB32.
constexpr int kGreyFormat = kTexFormatARGB32;
const uint8_t kGreyPixel[4] = {0xFF, 0x80, 0x80, 0x80};

// Each side is halved on its own, rounded down and held at 1: a side of 5 goes 2, 1, 1, and a 16 x
// 2 level is followed by 8 x 1 and then 4 x 1.
int HalfOf(int size) { return size > 1 ? size / 2 : 1; }

size_t LevelBytes(int width, int height, int format) { return ComputeTextureImageSize(width, height, format); }

// A range test, which holds only while the PVRTC formats stay next to each other in the enum, with
// RGB2 first and RGBA4 last.
bool IsPVRTCTextureFormat(int format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }

// The texture a shape asks for, or nil when Metal has no such pixel format.
mtl::Texture MakeTexture(const MetalTextureShape& shape)
{
    if (shape.pixelFormat == 0)
        return mtl::Texture();
    mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::New(GetMetalFrameState().classes.textureDescriptor);
    descriptor.SetTextureType(shape.type);
    descriptor.SetWidth(uint64_t(shape.width));
    descriptor.SetHeight(uint64_t(shape.height));
    descriptor.SetDepth(uint64_t(shape.depth));
    descriptor.SetPixelFormat(shape.pixelFormat);
    descriptor.SetArrayLength(1);
    descriptor.SetMipmapLevelCount(uint64_t(shape.levels));
    return GetMetalFrameState().device.NewTexture(descriptor);
}

// Decides whether an existing texture can be written in place. The engine's own format number is
// not compared, so two engine formats that map to one pixel format can reuse the texture. An empty
// handle matches no shape.
bool HasShape(const mtl::Texture& texture, const MetalTextureShape& shape)
{
    return texture && texture.TextureType() == shape.type && texture.PixelFormat() == shape.pixelFormat &&
           texture.Width() == uint64_t(shape.width) && texture.Height() == uint64_t(shape.height) &&
           texture.Depth() == uint64_t(shape.depth) && texture.MipmapLevelCount() == uint64_t(shape.levels);
}

// The bytes replaceRegion reads of a level given its row stride (the whole level for PVRTC).
uint64_t LayerReadBytes(uint32_t pixelFormat, int width, int height, uint64_t bytesPerRow)
{
    // PVRTC uploads pass a stride of 0, so rows times stride would come to nothing; the size is
    // taken from the pixel format and the dimensions instead.
    if (mtl::IsPVRTCFormat(pixelFormat))
        return mtl::ImageBytesOf(pixelFormat, uint64_t(width), uint64_t(height));
    mtl::FormatBlock block;
    if (!mtl::GetFormatBlock(pixelFormat, block))
        return 0;
    // The stride spans one row of blocks, not one row of pixels, so the height has to be counted
    // in blocks before it is multiplied.
    return mtl::BlockCount(uint64_t(height), block.height, block.minimumBlocks) * bytesPerRow;
}
}  // namespace

// ---- uploads ----

MetalTextureEntry* GfxDeviceMetal::PrepareTexture(TextureID id, const MetalTextureShape& shape, size_t trackedBytes)
{
    // Finds or makes the entry an upload writes to. The entry's texture can still be empty, so
    // callers test entry->texture before they upload.
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    // A texture that already fits is kept and its contents are overwritten. The second half covers
    // a format Metal lacks: the empty entry stays as it is, with no new attempt and no new report.
    if (entry != nullptr && (HasShape(entry->texture, shape) || (!entry->texture && shape.pixelFormat == 0)))
        return entry;
    // The format number plus one serves as the key, so format 0 does not give a null pointer and
    // each format is reported separately.
    if (shape.pixelFormat == 0)
        ReportOnce(reinterpret_cast<const void*>(uintptr_t(shape.textureFormat) + 1),
                   FormatString("Metal: texture format %d has no Metal pixel format; its textures stay empty",
                                shape.textureFormat)
                       .c_str());
    mtl::Texture texture = MakeTexture(shape);
    if (entry == nullptr)
    {
        // The name map holds the entry's address as an integer. An entry is made even for an empty
        // texture, so later calls find the id and can store sampler settings in it.
        entry = CreateExternalTexture(texture);
        TextureNameMap::Register(id, reinterpret_cast<uintptr_t>(entry));
    }
    else
    {
        // Another size, format or level count (an image loaded into the texture): the old texture
        // cannot take it, so a new one replaces it under the same entry.
        MemoryManager::UnregisterAllocation(id);
        // Only the handle changes: the entry's address in the name map stays valid and its sampler
        // settings are kept. SendTexture notices the new texture because it compares the Metal
        // object as well as the id.
        entry->texture = texture;
    }
    // An empty texture is not counted, and DeleteTexture makes the same test before it unregisters
    // one.
    if (texture)
        MemoryManager::RegisterAllocation(id, trackedBytes, nullptr, "", __LINE__);
    return entry;
}

// Writes one level of one face or depth slice, converting it first when the upload format differs
// from the source format. False means that nothing was written for this level, and the callers
// then end their loops.
bool GfxDeviceMetal::UploadTextureLevel(const uint8_t* data, size_t available, int format, int width, int height,
                                        const mtl::Texture& texture, int uploadFormat, int level, int slice,
                                        int depthSlice)
{
    uint64_t bytesPerRow = LevelBytes(width, 1, format);
    uint64_t bytesPerImage = LevelBytes(width, height, format);
    OwnedImageBuffer converted;
    if (uploadFormat != format)
    {
        converted.Reformat(width, height, uploadFormat, true);
        converted.BlitFrom(ImageBuffer(width, height, int(bytesPerRow), format, const_cast<uint8_t*>(data)), kBlitNone);
        if (!converted.HasPixels())
            return false;
        // From here data points into the converted image, which lives until the function returns
        // and so outlasts ReplaceRegion, which copies the bytes during the call.
        data = converted.GetImageData();
        bytesPerRow = uint64_t(converted.GetRowBytes());
        bytesPerImage = bytesPerRow * uint64_t(height);
        // The length tested below must be that of the converted image, whose rows can differ from
        // the source's: widening 2-byte pixels to 4 bytes doubles them.
        available = size_t(bytesPerImage);
    }
    // Metal wants both strides to be 0 for PVRTC, whose data is not laid out in rows.
    if (IsPVRTCTextureFormat(uploadFormat))
        bytesPerRow = bytesPerImage = 0;
    // ReplaceRegion takes a bare pointer and no length, so a level that is too short has to be
    // refused before the call.
    if (LayerReadBytes(texture.PixelFormat(), width, height, bytesPerRow) > available)
    {
        ErrorString(FormatString("Metal: a %d x %d level of texture format %d holds fewer bytes than it needs",
                                 width, height, format));
        return false;
    }
    // A volume is written one slice at a time, with the slice as the z origin and a depth of 1.
    // Cube faces use the slice argument of ReplaceRegion instead, and 2D uploads pass 0 for both.
    const mtl::Region region{mtl::Origin{0, 0, uint64_t(depthSlice)}, mtl::Size{uint64_t(width), uint64_t(height), 1}};
    mtl::Texture target = texture;
    target.ReplaceRegion(region, uint64_t(level), uint64_t(slice), data, bytesPerRow, bytesPerImage);
    return true;
}

void GfxDeviceMetal::UploadTexture2D(TextureID id, TextureDimension, const uint8_t* data, int dataSize, int width,
                                     int height, int format, int mipCount, uint32_t, int skipMipLevels, int,
                                     int colorSpace)
{
    // An empty image is dropped in silence, ahead of the test that reports bad arguments.
    if (width == 0 || height == 0)
        return;
    if (width < 0 || height < 0 || mipCount < 1 || data == nullptr || dataSize < 0)
    {
        ErrorString(FormatString("Metal: a 2D texture upload of %d x %d with %d levels is refused", width, height,
                                 mipCount));
        return;
    }
    const int maxSize = GetDeviceCaps().maxTextureSize;
    const int last = mipCount - 1;
    // The clamp leaves at least one level to upload: with a single level, last is 0 and nothing
    // can be skipped.
    int skip = std::clamp(skipMipLevels, 0, last);
    // The skip is lowered until the first kept level measures at least 8 on both sides, or until
    // nothing is skipped. For 64 x 16 and a skip of 2 that level would be 16 x 4, so the skip
    // becomes 1 and the upload starts at 32 x 8.
    while (skip >= 1 && !((width >> skip) >= 8 && (height >> skip) >= 8))
        --skip;
    size_t offset = 0;
    int skipped = 0;
    // Moves the offset and the dimensions together so that they keep describing the same level.
    // From 64 x 64 in ARGB32 the offset grows by 16384 bytes and the size becomes 32 x 32.
    auto skipLevel = [&] {
        offset += LevelBytes(width, height, format);
        width = HalfOf(width);
        height = HalfOf(height);
        ++skipped;
    };
    while (skipped < skip)
        skipLevel();
    // The device limit can drop more levels than the caller asked for, and the floor of 8 does not
    // apply here. With a limit of 4096, an 8192 x 8192 image with a full chain loses one level.
    while (skipped < last && (width > maxSize || height > maxSize))
        skipLevel();
    // Reached when even the last level is over the limit, for instance with an oversized image of
    // a single level. The id still gets a texture, so there is something to bind.
    if (width > maxSize || height > maxSize)
    {
        UploadTexture2DLevels(id, kGreyPixel, sizeof(kGreyPixel), 1, 1, kGreyFormat, 1, false);
        return;
    }
    const int levels = mipCount - skipped;
    // The skipped levels count too, since the data begins with them. The test comes before
    // PrepareTexture, so a short upload leaves any existing texture as it was.
    const size_t needed = offset + ComputeMipmapSize(width, height, format, levels);
    if (needed > size_t(dataSize))
    {
        ErrorString(FormatString("Metal: a 2D texture upload of %d bytes is shorter than its %d levels need (%zu)",
                                 dataSize, levels, needed));
        return;
    }
    // Metal expresses sRGB through the pixel format, so the colour space becomes part of the
    // texture's shape; the value 1 selects sRGB.
    UploadTexture2DLevels(id, data + offset, size_t(dataSize) - offset, width, height, format, levels, colorSpace == 1);
}

void GfxDeviceMetal::UploadTexture2DLevels(TextureID id, const uint8_t* data, size_t available, int width, int height,
                                           int format, int levels, bool sRGB)
{
    const MetalTextureFormat metal = GetMetalPixelFormat(format, sRGB);
    MetalTextureShape shape{mtl::kTextureType2D, metal.pixelFormat, format, width, height, 1, levels};
    // This is an estimate for the memory statistics only. Each level has about a quarter of the
    // pixels of the one before, and 1 + 1/4 + 1/16 and so on approaches 4/3.
    const double scale = levels >= 2 ? 1.33 : 1.0;
    MetalTextureEntry* entry = PrepareTexture(id, shape, size_t(double(LevelBytes(width, height, format)) * scale));
    if (!entry->texture)
        return;
    const uint8_t* end = data + available;
    for (int level = 0; level < levels; ++level)
    {
        // A refused level ends the upload, while the levels before it stay written.
        if (!UploadTextureLevel(data, size_t(end - data), format, width, height, entry->texture, metal.uploadFormat,
                                level, 0, 0))
            return;
        // The step is measured in the source format even after a conversion, because data walks
        // the caller's bytes. The minimum keeps it from passing end, where the unsigned difference
        // would wrap to a huge length.
        data += std::min(LevelBytes(width, height, format), size_t(end - data));
        width = HalfOf(width);
        height = HalfOf(height);
    }
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID id, const uint8_t* data, int mipLevel, int x, int y, int width,
                                            int height, int format, int)
{
    // Unlike the full uploads, this writes only into a texture that already exists and makes no
    // entry for an unknown id.
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    if (entry == nullptr || !entry->texture || data == nullptr)
        return;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || mipLevel < 0)
    {
        ErrorString(FormatString("Metal: a texture region of %d x %d at (%d, %d) is refused", width, height, x, y));
        return;
    }
    // Only the upload format is read from this result. The pixel format comes from the existing
    // texture, which keeps the colour space it was made with.
    const MetalTextureFormat metal = GetMetalPixelFormat(format, false);
    uint64_t bytesPerRow = ComputeTextureRowSize(width, format);
    // The caller's data holds the region in its own format.
    size_t available = LevelBytes(width, height, format);
    OwnedImageBuffer converted;
    if (metal.uploadFormat != format)
    {
        converted.Reformat(width, height, metal.uploadFormat, true);
        converted.BlitFrom(ImageBuffer(width, height, int(bytesPerRow), format, const_cast<uint8_t*>(data)), kBlitNone);
        if (!converted.HasPixels())
            return;
        data = converted.GetImageData();
        bytesPerRow = uint64_t(converted.GetRowBytes());
        available = size_t(bytesPerRow) * size_t(height);
    }
    if (LayerReadBytes(entry->texture.PixelFormat(), width, height, bytesPerRow) > available)
    {
        ErrorString(FormatString("Metal: a texture region of format %d does not fit the texture's layout", format));
        return;
    }
    entry->texture.ReplaceRegion(mtl::Region::Make2D(uint64_t(x), uint64_t(y), uint64_t(width), uint64_t(height)),
                                 uint64_t(mipLevel), data, bytesPerRow);
}

void GfxDeviceMetal::UploadTextureCube(TextureID id, const uint8_t* data, int faceDataSize, int size, int format,
                                       int mipCount, uint32_t, int colorSpace)
{
    if (size <= 0 || mipCount < 1 || data == nullptr || faceDataSize < 0 || size > GetDeviceCaps().maxCubeMapSize)
    {
        ErrorString(FormatString("Metal: a cube map upload of size %d with %d levels is refused", size, mipCount));
        return;
    }
    // Levels smaller than the format's block are neither made nor uploaded.
    const int minimumBlock = format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4
                                 ? 16
                                 : GetMinimumTextureMipSizeForFormat(format);
    // Counts the levels from the block size down to 1, of which only the block-sized one is kept.
    // With a block of 4 that is 3 levels (4, 2, 1), so a cube of size 64 with 7 levels keeps 5 and
    // ends at 4 x 4. With a block of 16 it keeps 3 and ends at 16 x 16.
    const int blockLevels = CalculateMipMapCount3D(minimumBlock, minimumBlock, 1);
    const int levels = mipCount < blockLevels ? 1 : mipCount - blockLevels + 1;
    if (ComputeMipmapSize(size, size, format, levels) > size_t(faceDataSize))
    {
        ErrorString(FormatString("Metal: a cube map's face of %d bytes is shorter than its %d levels need",
                                 faceDataSize, levels));
        return;
    }
    const MetalTextureFormat metal = GetMetalPixelFormat(format, colorSpace == 1);
    MetalTextureShape shape{mtl::kTextureTypeCube, metal.pixelFormat, format, size, size, 1, levels};
    const double scale = mipCount >= 2 ? 1.33 : 1.0;
    MetalTextureEntry* entry = PrepareTexture(id, shape, size_t(double(LevelBytes(size, size, format)) * 6.0 * scale));
    if (!entry->texture)
        return;
    for (int face = 0; face < 6; ++face)
    {
        // Faces lie faceDataSize apart however many levels are uploaded, so each face starts from
        // data again. Adding up the uploaded levels instead would land in the small levels left
        // out at the end of a face.
        const uint8_t* level = data + size_t(faceDataSize) * size_t(face);
        const uint8_t* end = level + faceDataSize;
        int side = size;
        for (int j = 0; j < levels; ++j)
        {
            if (!UploadTextureLevel(level, size_t(end - level), format, side, side, entry->texture, metal.uploadFormat,
                                    j, face, 0))
                return;
            level += std::min(LevelBytes(side, side, format), size_t(end - level));
            side = HalfOf(side);
        }
    }
}

void GfxDeviceMetal::UploadTexture3D(TextureID id, const uint8_t* data, int width, int height, int depth, int format,
                                     int mipCount, uint32_t)
{
    const int maxSize = GetDeviceCaps().maxTextureSize;
    if (width <= 0 || height <= 0 || depth <= 0 || mipCount < 1 || data == nullptr || width > maxSize ||
        height > maxSize || depth > maxSize)
    {
        ErrorString(FormatString("Metal: a 3D texture upload of %d x %d x %d is refused", width, height, depth));
        return;
    }
    const MetalTextureFormat metal = GetMetalPixelFormat(format, false);
    MetalTextureShape shape{mtl::kTextureType3D, metal.pixelFormat, format, width, height, depth, mipCount};
    const double scale = mipCount >= 2 ? 1.33 : 1.0;
    MetalTextureEntry* entry =
        PrepareTexture(id, shape, size_t(double(LevelBytes(width, height, format)) * double(depth) * scale));
    if (!entry->texture)
        return;
    // The interface gives no byte count here: the volume's callers size it by the same arithmetic.
    for (int level = 0; level < mipCount; ++level)
    {
        // Slices follow one another within a level, and the depth halves along with the other
        // sides. A 4 x 4 x 4 volume in ARGB32 is read as 4 slices of 64 bytes, 2 slices of 16 and
        // 1 slice of 4.
        const size_t image = LevelBytes(width, height, format);
        for (int slice = 0; slice < depth; ++slice)
        {
            if (!UploadTextureLevel(data, image, format, width, height, entry->texture, metal.uploadFormat, level, 0,
                                    slice))
                return;
            data += image;
        }
        width = HalfOf(width);
        height = HalfOf(height);
        depth = HalfOf(depth);
    }
}

void GfxDeviceMetal::DeleteTexture(TextureID id)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    if (entry == nullptr)
        return;
    if (entry->texture)
        MemoryManager::UnregisterAllocation(id);
    MetalTextureEntryPool::Get().Free(entry);
    // Without this the id would still lead to an entry that has gone back to the pool.
    TextureNameMap::Erase(id);
}

// ---- names and native objects ----

void GfxDeviceMetal::SetTextureName(TextureID id, uint64_t nativeObject)
{
    // An object of 0 takes the name's texture away. Otherwise Retain adds a reference for the
    // entry, so the caller's own reference is not used up.
    if (nativeObject == 0)
        RemoveNativeTextureObject(id);
    else
        SetNativeTextureObject(id, mtl::Texture(mtl::ObjectRef::Retain(reinterpret_cast<mtl::Object*>(nativeObject))));
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID id, uint64_t nativeObject) { SetTextureName(id, nativeObject); }

uint64_t GfxDeviceMetal::GetNativeTexturePointer(TextureID id)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    return entry != nullptr ? reinterpret_cast<uintptr_t>(entry->texture.GetObject()) : 0;
}

void GfxDeviceMetal::SetTextureLabel(TextureID id, const char* name)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    if (entry != nullptr && name != nullptr)
        entry->texture.SetLabel(name);
}

void GfxDeviceMetal::BindPlaceholderTexture(TextureID id)
{
    // Made on first use and then shared: each id given the placeholder refers to the same Metal
    // texture.
    if (!m_PlaceholderTexture)
    {
        MetalTextureShape shape{mtl::kTextureType2D, mtl::kPixelFormatBGRA8Unorm, kTexFormatBGRA32, 4, 4, 1, 1};
        m_PlaceholderTexture = MakeTexture(shape);
    }
    SetNativeTextureObject(id, m_PlaceholderTexture);
    SetTextureParams(id, kTexDim2D, 1, 1, 1, false);
}

// ---- sampling ----

void GfxDeviceMetal::SetTextureParams(TextureID id, TextureDimension, int filter, int wrap, int anisoLevel,
                                      bool hasMipmaps)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    if (entry == nullptr)
        return;
    // Nothing is sent to Metal here. The settings become part of the key that SendTexture
    // compares, so a change reaches the encoder the next time the texture is sent. Values are
    // clamped because a plain cast to a byte would wrap 256 to 0.
    uint8_t* key = entry->sampler.bytes;
    key[MetalSamplerKey::kFilterByte] = uint8_t(std::clamp(filter, 0, 255));
    key[MetalSamplerKey::kWrapByte] = uint8_t(std::clamp(wrap, 0, 255));
    key[MetalSamplerKey::kAnisotropyByte] = uint8_t(std::clamp(anisoLevel, 0, 255));
    // The flags byte is changed one bit at a time, so its other bits survive.
    if (hasMipmaps)
        key[MetalSamplerKey::kFlagsByte] |= MetalSamplerKey::kFlagHasMipmaps;
    else
        key[MetalSamplerKey::kFlagsByte] &= uint8_t(~MetalSamplerKey::kFlagHasMipmaps);
}

mtl::SamplerState GfxDeviceMetal::GetSamplerState(const MetalSamplerKey& key)
{
    return m_Samplers.Get(m_Device, GetMetalFrameState().classes.samplerDescriptor, key);
}

bool GfxDeviceMetal::BindTextureAndSampler(int stage, int textureUnit, int samplerUnit, TextureID id)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    if (entry == nullptr)
        return false;
    mtl::SamplerState sampler = GetSamplerState(entry->sampler);
    mtl::RenderCommandEncoder& encoder = Encoder();
    if (stage == kShaderFragment)
    {
        // Metal numbers textures and samplers in separate tables, so a sampler may sit at another
        // index than its texture.
        encoder.SetFragmentTexture(entry->texture, uint64_t(textureUnit));
        encoder.SetFragmentSamplerState(sampler, uint64_t(samplerUnit));
    }
    else if (stage == kShaderVertex)
    {
        encoder.SetVertexTexture(entry->texture, uint64_t(textureUnit));
        encoder.SetVertexSamplerState(sampler, uint64_t(samplerUnit));
    }
    return true;
}

void GfxDeviceMetal::SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension,
                                float)
{
    const int stage = int(shaderType);
    // These ranges protect the arrays indexed below and the shift into the mask. Stage 0 is
    // refused, which is why SendWantedTextures starts at 1.
    if (stage <= 0 || stage >= int(kStageCount) || unit < 0 || unit >= kTextureSlots || samplerUnit < 0 ||
        samplerUnit >= 16)
        return;
    // The binding is recorded whether or not a pass is open. Without an open pass it waits in the
    // table until SendWantedTextures goes through the mask.
    m_WantedTextures[stage][unit] = TextureBinding{texture, samplerUnit};
    m_WantedTextureMask[stage] |= 1u << unit;
    if (GetMetalFrameState().passState == kMetalPassOpen)
        SendTexture(stage, unit);
}

void GfxDeviceMetal::SendTexture(int stage, int unit)
{
    // This has to come before the comparison, since the sent record must describe the encoder that
    // the binding will go to.
    SyncEncoder();
    const TextureBinding& wanted = m_WantedTextures[stage][unit];
    const MetalTextureEntry* entry = FindMetalTextureEntry(wanted.texture);
    if (entry == nullptr)
        return;
    SentTexture& sent = m_SentTextures[stage][unit];
    // The id alone would not do: PrepareTexture can put a new Metal object under the same id, and
    // SetTextureParams can change the sampler key.
    const SentTexture now{wanted.texture, wanted.samplerUnit, entry->texture.GetObject(), entry->sampler};
    if (sent.texture == now.texture && sent.samplerUnit == now.samplerUnit && sent.object == now.object &&
        sent.sampler == now.sampler)
        return;
    // The record is updated only after a successful bind, so a binding that failed is tried again
    // at the next send.
    if (BindTextureAndSampler(stage, unit, wanted.samplerUnit, wanted.texture))
        sent = now;
}

void GfxDeviceMetal::SendWantedTextures()
{
    // Visits the set bits from the lowest up: ctz gives the unit and mask & (mask - 1) clears it.
    // A mask of 0x12 sends unit 1 and then unit 4.
    for (int stage = 1; stage < kStageCount; ++stage)
        for (uint32_t mask = m_WantedTextureMask[stage]; mask != 0; mask &= mask - 1)
            SendTexture(stage, __builtin_ctz(mask));
}

// Bytes of 0xFF give a sampler unit and an object pointer that no wanted binding has, so the next
// comparison fails for each slot and the texture is sent again.
void GfxDeviceMetal::ForgetSentTextures() { std::memset(m_SentTextures, 0xFF, sizeof(m_SentTextures)); }

void GfxDeviceMetal::ClearSamplerCache() { m_Samplers.Clear(); }
