// Loads arbitrary bytes into a texture the way script calls and finished
// downloads do: JPEG first, then PNG, then the error image. Afterwards the
// texture's pixel buffer must match its size and format. Any crash or
// sanitizer report is a finding.
//
// Input: byte 0 chooses the texture's state before the load (modulo 4: new,
// 4 x 4 ARGB32, 4 x 4 RGB24 with mip maps, 1 x 1 RGBA32 made non-readable);
// the rest are the image bytes.

#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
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
    static RecordingGfxDevice device;
    SetGfxDevice(&device);
    return &device;
}

void Prepare(Texture2D& texture, uint8_t state)
{
    switch (state % 4)
    {
    case 1: texture.InitTexture(4, 4, kTexFormatARGB32, kTextureInitNone, 1, 0); break;
    case 2: texture.InitTexture(4, 4, kTexFormatRGB24, kTextureInitMipMaps, 1, 0); break;
    case 3:
        texture.InitTexture(1, 1, kTexFormatRGBA32, kTextureInitNone, 1, 0);
        texture.Apply(false, true);
        break;
    default: break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* device = Start();
    if (size < 1)
        return 0;
    auto* texture = static_cast<Texture2D*>(
        Object::CreateByClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    Prepare(*texture, data[0]);
    bool decoded = false;
    LoadImageIntoTexture(*texture, data + 1, size - 1, false, false, &decoded);
    if (texture->GetRawImageData() != nullptr)
    {
        const size_t expected = size_t(texture->GetCompleteImageSize()) * size_t(texture->GetImageCount());
        if (texture->GetRawImageDataSize() != expected || texture->GetDataWidth() > Texture2D::kMaxDimension ||
            texture->GetDataHeight() > Texture2D::kMaxDimension)
            std::abort();
    }
    if (!decoded && (texture->GetDataWidth() != 8 || texture->GetTextureFormat() != kTexFormatRGB24))
        std::abort();
    DestroySingleObject(texture);
    device->calls.clear();
    return 0;
}
