// Reads a texture, cube map, volume texture, render texture or sprite from
// arbitrary stored bytes (they can come from downloaded bundles), then loads it
// onto the recording device (uploads, surfaces), extracts its images, reads and
// writes pixels and rebuilds mip levels. Any crash or sanitizer report is a
// finding.
//
// Input: byte 0 chooses the class (modulo 5: Texture2D, Cubemap, Texture3D,
// RenderTexture, Sprite) and byte 1 the device's non-power-of-two support
// (modulo 3); the rest is the object's stored bytes.

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Indexed by byte 0 modulo 5, so a byte of 7 makes a Texture3D. Reordering the entries changes
// what saved inputs mean.
const int kClassIDs[5] = {kTexture2DClassID, kCubemapClassID, kTexture3DClassID, kRenderTextureClassID,
                          kSpriteClassID};

int Quiet(int, const char*, va_list)
{
    return 0;
}

RecordingGfxDevice* Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterTextureClasses();
    CallClassRegisterCallbacks();
    // Static because the device slot is given its address and the entry point uses it for every
    // later input.
    static RecordingGfxDevice device;
    SetGfxDevice(&device);
    DeviceCaps& caps = GetDeviceCaps();
    caps.maxTextureSize = 4096;
    caps.maxRenderBufferSize = 512;
    caps.hasRenderTextures = true;
    caps.renderTargetFormatSupported[0] = true;
    caps.hasRenderToCubemap = true;
    caps.hasTexture3D = true;
    caps.hasMultisample = true;
    // Starts at 1, so format 0 is not marked here. Marking the rest lets the device accept
    // whichever of them the stored bytes name.
    for (int format = 1; format < kTextureFormatCount; ++format)
        caps.textureFormatSupported[format] = true;
    return &device;
}

// Fills the object straight from memory, with the reader bounded to the size of the bytes. They
// may end early or hold any value.
void ReadStored(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
}

void ExerciseTexture2D(Texture2D& texture)
{
    texture.AwakeFromLoad(kDefaultAwakeFromLoad);
    ImageBuffer level;
    // Asks for the last level; a texture with no levels passes -1. The image index below does the
    // same with the image count.
    texture.ExtractImage(level, 0, texture.CountDataMipmaps() - 1);
    // A size of 7 by 5 matches no power-of-two level, so the extraction has to scale.
    OwnedImageBuffer scaled(7, 5, kTexFormatRGBA32);
    texture.ExtractImageInto(scaled, true, 0);
    texture.ExtractImageInto(scaled, false, texture.GetImageCount() - 1);
    texture.GetPixelBilinear(0, 0.3f, 0.7f);
    const ColorRGBA colors[4] = {};
    // A 2 by 2 block with exactly the four colours it needs; the texture itself may be smaller
    // than that.
    texture.SetPixels(0, 0, 2, 2, 4, colors, 0, 0);
    texture.RebuildMipMap();
    // Level 0 as the decode writes it: each side at least the format's smallest level (and 1).
    const int minimum = std::max(GetMinimumTextureMipSizeForFormat(texture.GetTextureFormat()), 1);
    // A 2 by 2 texture whose format has a minimum of 4 needs 4 * 4 * 4 = 64 bytes, not 16. The
    // sides are widened to size_t before multiplying so that large ones do not overflow int.
    std::vector<uint8_t> rgba(size_t(std::max(texture.GetDataWidth(), minimum)) *
                              size_t(std::max(texture.GetDataHeight(), minimum)) * 4);
    // 4096 by 4096 pixels at four bytes each is exactly 2^26, so the largest size the device caps
    // allow is still decoded.
    if (rgba.size() <= (size_t(1) << 26))
        texture.DecodeMipToRGBA32(0, rgba.data());
    // Uploads once more, now that the pixels and mip levels have been changed.
    texture.UploadTexture(true);
}

void Exercise(Object& object)
{
    switch (object.GetClassID())
    {
    case kTexture2DClassID:
    // Cube maps go through the same steps, since a Cubemap is a Texture2D and differs here in its
    // image count.
    case kCubemapClassID:
        ExerciseTexture2D(static_cast<Texture2D&>(object));
        break;
    case kTexture3DClassID:
    {
        Texture3D& volume = static_cast<Texture3D&>(object);
        volume.AwakeFromLoad(kDefaultAwakeFromLoad);
        OwnedImageBuffer slice(4, 4, kTexFormatRGBA32);
        volume.ExtractScaledImage(slice, 0);
        volume.RebuildMipMap();
        volume.UploadTexture(true);
        break;
    }
    case kRenderTextureClassID:
    {
        RenderTexture& target = static_cast<RenderTexture&>(object);
        target.AwakeFromLoad(kDefaultAwakeFromLoad);
        // Pixels are grabbed only if the target could be made active. The rectangle starts left of
        // the target and is wider and taller than the 512 render buffer limit, so it needs
        // clipping.
        if (RenderTexture::SetActive(&target, 0, -1, 0))
            target.GrabPixels(-3, 2, 1000, 1000);
        // Runs whether or not activation succeeded, so that the target is no longer the active one
        // when the caller destroys it.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        break;
    }
    case kSpriteClassID:
    {
        Sprite& sprite = static_cast<Sprite&>(object);
        sprite.AwakeFromLoad(kDefaultAwakeFromLoad);
        sprite.GetBounds();
        sprite.GetOuterUV();
        sprite.GetInnerUV();
        const SpriteRenderData& data = sprite.GetRenderData();
        // Each index must name an existing vertex: with four vertices, an index of 4 traps. The
        // trap makes a bad index a finding even though nothing here reads through it. A sprite
        // with no indices passes.
        for (uint16_t index : data.indices)
            if (index >= data.vertices.size())
                __builtin_trap();
        break;
    }
    default:
        break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* device = Start();
    if (size < 2)
        return 0;
    // Set for every input, before the object is made, because the caps are global and would
    // otherwise keep the previous input's value. The result is 0, 1 or 2.
    GetDeviceCaps().npotSupport = data[1] % 3;
    Object* object = Object::CreateByClassID(kClassIDs[data[0] % 5], 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return 0;
    // Puts the fields in their default state before the stored bytes are read over them.
    object->Reset();
    // Copied into a buffer of exactly the stored size, so a sanitizer can catch a read past its
    // end. An input of two bytes gives an empty one.
    ReadStored(*object, std::vector<uint8_t>(data + 2, data + size));
    Exercise(*object);
    DestroySingleObject(object);
    // The device lives as long as the program, so its list of recorded calls would otherwise grow
    // with every input.
    device->calls.clear();
    return 0;
}
