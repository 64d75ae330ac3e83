/*
 * Builds the engine's small built-in textures pixel by pixel from generator functions and hands
 * them out as defaults. Initialisation fills a table of instance IDs, then registers a default per
 * texture dimension and binds the built-in shader properties; both of those steps read the table,
 * so they must come last. Accessors resolve the stored ID on each call instead of keeping
 * pointers, so a texture that no longer exists shows up as null or 0. The builders pass null on
 * when an object can't be created.
 */
#include "Runtime/Textures/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Shaders/DefaultTextures.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"

namespace builtintextures_detail
{
// The hide flags of objects the engine makes for its own use.
constexpr int kHideAndDontSave = 13;

// Indexes g_Textures, so the count must stay last. The order here does not have to follow the
// order of creation.
enum BuiltinTexture
{
    kFlatNormal,
    kWhite,
    kBlack,
    kRed,
    kGrey,
    kGreyRamp,
    kRandomRotations,
    kHaloFalloff,
    kAttenuation,
    kDefault2D,
    kDefaultVolume,
    kDefaultCube,
    kDitherMask,
    kBuiltinTextureCount
};

// Instance IDs; 0 until made.
int32_t g_Textures[kBuiltinTextureCount] = {};
bool g_Initialized = false;
// Advances once per pixel of the rotation texture, so the result depends on the order in which
// pixels are visited. Initialisation resets it first, which makes a rebuild repeat the same
// sequence.
XorShift128 g_RotationState;

void SetRGBA(uint8_t* pixel, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = a;
}

// Read as value * 2 - 1, the bytes 127, 127, 255 give a normal of nearly (0, 0, 1). Alpha is 127
// as well, so a shader that takes a component from alpha also gets nearly zero.
void FlatNormal(uint8_t* p, int, int, int, int) { SetRGBA(p, 127, 127, 255, 127); }
void White(uint8_t* p, int, int, int, int) { SetRGBA(p, 255, 255, 255, 255); }
void Black(uint8_t* p, int, int, int, int) { SetRGBA(p, 0, 0, 0, 0); }
// Alpha is 0 here, as in Black; of the plain colours only White is opaque.
void Red(uint8_t* p, int, int, int, int) { SetRGBA(p, 255, 0, 0, 0); }
void Grey(uint8_t* p, int, int, int, int) { SetRGBA(p, 127, 127, 127, 127); }
void MidGrey(uint8_t* p, int, int, int, int) { SetRGBA(p, 128, 128, 128, 128); }
void MidGreyVoxel(uint8_t* p, int, int, int, int, int, int) { SetRGBA(p, 128, 128, 128, 128); }
void MidGreyCube(uint8_t* p, float, float, float) { SetRGBA(p, 128, 128, 128, 128); }

// Each column holds its own index, so the texture must be no wider than 256 or the byte wraps back
// to 0.
void GreyRamp(uint8_t* p, int x, int, int, int)
{
    const uint8_t value = uint8_t(x);
    SetRGBA(p, value, value, value, value);
}

// Maps -1 to 0, 0 to 128 and 1 to 255; the clamp catches values slightly outside the range.
uint8_t UnitToByte(float value)
{
    return uint8_t(std::clamp(value * 0.5f + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Stores a 2 x 2 rotation matrix in the four channels, row by row: cosine, -sine, sine, cosine.
// The 23 random bits divided by 2^23 give a fraction below 1, which is scaled to a full turn.
void RandomRotation(uint8_t* p, int, int, int, int)
{
    const uint32_t bits = g_RotationState.Next() & 0x7FFFFFu;
    const float angle = float(bits) * (1.0f / 8388608.0f) * 6.28318530718f;
    const float cosine = std::cos(angle), sine = std::sin(angle);
    SetRGBA(p, UnitToByte(cosine), UnitToByte(-sine), UnitToByte(sine), UnitToByte(cosine));
}

// Falls off with the squared distance from the centre and writes a single byte. In a 64 x 64
// texture the centre is pixel (32, 32) with 255; pixel (48, 32) has r2 = 0.25 and gets 191, and
// column 0 is 0 throughout. Both sizes must be at least 2, since their halves are divisors.
void HaloFalloff(uint8_t* p, int x, int y, int width, int height)
{
    const int halfWidth = width / 2, halfHeight = height / 2;
    const float dx = float(x - halfWidth) / float(halfWidth);
    const float dy = float(y - halfHeight) / float(halfHeight);
    const float r2 = dx * dx + dy * dy;
    *p = r2 <= 1.0f ? uint8_t((1.0f - r2) * 255.0f + 0.5f) : 0;
}

// The curve 1 / (25t + 1) never reaches zero by itself, so from t = 0.64 a linear fade takes it to
// 0 at t = 1. At x = 512 the result is 1 / 13.5, about 0.074; at x = 832, t is 0.8125 and the fade
// factor 0.52 brings 0.047 down to 0.024.
float Attenuation(int x)
{
    const float kFadeStart = 0.8f * 0.8f;
    const float kFadeLength = 1.0f - 0.8f * 0.8f;
    const float t = float(x) / 1024.0f;
    if (t > 1.0f)
        return 0.0f;
    float a = 1.0f / (25.0f * t + 1.0f);
    if (t >= kFadeStart)
        a *= 1.0f - (t - kFadeStart) / kFadeLength;
    return a;
}


// The cast is unchecked: T must be the class the entry was built as, or a base of it.
template <class T>
T* Resolve(BuiltinTexture which)
{
    Object* object = ResolveInstanceID(g_Textures[which]);
    return object != nullptr ? static_cast<T*>(object) : nullptr;
}

// A failed build is stored as 0, the same value as an entry that was never made.
int32_t IDOf(Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// Made through the object model as created by code, hidden and never saved.
template <class T>
T* NewHiddenTexture()
{
    // The object has no image yet when it is returned; the caller must call InitTexture before it
    // asks for pixel data.
    T* texture = static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    texture->SetHideFlags(kHideAndDontSave);
    return texture;
}

// The generator writes one pixel at a time, row by row, and the pointer moves on by stride, so a
// generator must not write more than stride bytes. Without pixel memory the loops are skipped and
// the texture is still returned.
Texture2D* BuildTextureWithStride(int width, int height, int format, TexturePixelGenerator generator, bool mipMaps,
                                  int stride)
{
    Texture2D* texture = CreateTexture2DObject(kCreatedAwakeFromLoad, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kHideAndDontSave);
    texture->InitTexture(width, height, format, mipMaps ? kTextureInitMipMaps : kTextureInitNone, 1, 0);
    texture->GetSettings().m_Aniso = 0;
    uint8_t* pixel = texture->GetRawImageData();
    for (int y = 0; y < height && pixel != nullptr; ++y)
        for (int x = 0; x < width; ++x, pixel += stride)
            generator(pixel, x, y, width, height);
    if (mipMaps)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

// Clamps and re-applies the settings.
void Clamp(Texture* texture)
{
    // Accepting null lets callers pass a builder's result straight in.
    if (texture == nullptr)
        return;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->ApplySettings();
}

// The cube face direction of pixel (x, y) of a face of the given size.
void CubeDirection(int face, int x, int y, int size, float& outX, float& outY, float& outZ)
{
    // Samples the pixel's corner, so u and v run from -1 to just below 1: with size 4, x = 3 gives
    // 0.5. The direction is not normalised; face 0 at size 1 gives (1, 1, 1). Faces go in the
    // order +X, -X, +Y, -Y, +Z, -Z.
    const float u = float(x) / float(size) * 2.0f - 1.0f;
    const float v = float(y) / float(size) * 2.0f - 1.0f;
    switch (face)
    {
    case 0: outX = 1.0f; outY = -v; outZ = -u; break;
    case 1: outX = -1.0f; outY = -v; outZ = u; break;
    case 2: outX = u; outY = 1.0f; outZ = v; break;
    case 3: outX = u; outY = -1.0f; outZ = -v; break;
    case 4: outX = u; outY = -v; outZ = 1.0f; break;
    default: outX = -u; outY = -v; outZ = -1.0f; break;
    }
}

struct BuiltinBinding
{
    const char* property;
    BuiltinTexture texture;
};

// The row number is the index passed to GetBuiltinTexEnv, so rows must keep the order of the
// built-in properties. Each row needs a name, because binding builds a string from it; several
// names may share one texture.
const BuiltinBinding kBindings[kBuiltinTexturePropertyCount] = {
    {"white", kWhite},
    {"black", kBlack},
    {"red", kRed},
    {"gray", kGrey},
    {"grey", kGrey},
    {"grayscaleRamp", kGreyRamp},
    {"greyscaleRamp", kGreyRamp},
    {"bump", kFlatNormal},
    {"lightmap", kBlack},
    {"zelvo_Lightmap", kBlack},
    {"zelvo_LightmapInd", kBlack},
    {"zelvo_LightmapThird", kBlack},
    {"_DitherMaskLOD", kDitherMask},
    {"zelvo_RandomRotation16", kRandomRotations},
};
}

using namespace builtintextures_detail;

// Writes the low byte first. x = 512 gives 4854, where the 8-bit generator has only 19 to store,
// so the long dim tail keeps far more steps here.
void GenerateAttenuation16(uint8_t* pixel, int x, int, int, int)
{
    const uint16_t value = uint16_t(Attenuation(x) * 65535.0f + 0.5f);
    pixel[0] = uint8_t(value & 0xFF);
    pixel[1] = uint8_t(value >> 8);
}

void GenerateAttenuation8(uint8_t* pixel, int x, int, int, int)
{
    *pixel = uint8_t(Attenuation(x) * 255.0f + 0.5f);
}

Texture2D* BuildTexture(int width, int height, int format, TexturePixelGenerator generator, bool mipMaps)
{
    return BuildTextureWithStride(width, height, format, generator, mipMaps, GetBytesFromTextureFormat(format));
}

// Clears the lowest bit of the pixel size, so the stride is always even and two-byte writes stay
// aligned to whole 16-bit values.
Texture2D* BuildTexture16(int width, int height, int format, TexturePixelGenerator generator, bool mipMaps)
{
    return BuildTextureWithStride(width, height, format, generator, mipMaps, GetBytesFromTextureFormat(format) & ~1);
}

// Pixels are laid out with x fastest, then y, then z; the generator must fill one pixel of the
// format at each call.
Texture3D* BuildTexture3D(int width, int height, int depth, int format, VolumePixelGenerator generator)
{
    Texture3D* texture = NewHiddenTexture<Texture3D>();
    if (texture == nullptr)
        return nullptr;
    texture->InitTexture(width, height, depth, format, false);
    const int stride = GetBytesFromTextureFormat(format);
    uint8_t* pixel = texture->GetImageData();
    for (int z = 0; z < depth && pixel != nullptr; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, pixel += stride)
                generator(pixel, x, y, z, width, height, depth);
    texture->UpdateImageData(false);
    return texture;
}

Cubemap* BuildCubeTexture(int size, int format, CubePixelGenerator generator)
{
    Cubemap* texture = NewHiddenTexture<Cubemap>();
    if (texture == nullptr)
        return nullptr;
    texture->InitTexture(size, size, format, kTextureInitNone, Cubemap::kFaceCount, 0);
    const int stride = GetBytesFromTextureFormat(format);
    for (int face = 0; face < Cubemap::kFaceCount && texture->GetRawImageData() != nullptr; ++face)
    {
        // Each face's start is computed afresh from the complete image size instead of carrying
        // the pointer over from the face before.
        uint8_t* pixel = texture->GetRawImageData() + size_t(face) * size_t(texture->GetCompleteImageSize());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x, pixel += stride)
            {
                float dx = 0.0f, dy = 0.0f, dz = 0.0f;
                CubeDirection(face, x, y, size, dx, dy, dz);
                generator(pixel, dx, dy, dz);
            }
    }
    texture->UpdateImageDataDontTouchMipmap();
    Clamp(texture);
    return texture;
}

// Slice s, from 0 to 7, has s of its 16 pixels set, and slice 15 - s is its inverse with 16 - s
// set. Slice 3 therefore sets the pixels ranked 0, 1 and 2, and slice 12 the other 13. Slice 0 is
// empty and slice 15 full.
Texture3D* CreateDitherMaskTexture()
{
    static const uint8_t kPattern[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    constexpr int kSize = 4, kSlices = 16;
    Texture3D* texture = NewHiddenTexture<Texture3D>();
    if (texture == nullptr)
        return nullptr;
    texture->InitTexture(kSize, kSize, kSlices, kTexFormatAlpha8, false);
    // Nearest filtering keeps each sample at exactly 0 or 255, with no blending between pixels or
    // slices.
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->GetSettings().m_Aniso = 0;
    texture->ApplySettings();
    uint8_t* pixels = texture->GetImageData();
    if (pixels == nullptr)
        return texture;
    for (int s = 0; s < kSlices / 2; ++s)
        for (int j = 0; j < kSize * kSize; ++j)
        {
            // Ranks 0 to 6 switch on one after another as s grows; 7 and 9 are never below s, so
            // those pixels are set only in the inverted slices.
            const bool below = kPattern[j] < s;
            pixels[s * kSize * kSize + j] = below ? 255 : 0;
            pixels[(kSlices - 1 - s) * kSize * kSize + j] = below ? 0 : 255;
        }
    texture->UpdateImageData(false);
    return texture;
}

void InitializeBuiltinTextures()
{
    // An engine started again in the same process has destroyed the earlier ones with its objects.
    if (g_Initialized && Resolve<Texture>(kWhite) != nullptr)
        return;
    g_Initialized = true;
    g_RotationState = XorShift128();
    const DeviceCaps& caps = GetDeviceCaps();
    g_Textures[kFlatNormal] = IDOf(BuildTexture(4, 4, kTexFormatRGBA32, FlatNormal, false));
    g_Textures[kWhite] = IDOf(BuildTexture(4, 4, kTexFormatRGBA32, White, false));
    g_Textures[kBlack] = IDOf(BuildTexture(4, 4, kTexFormatRGBA32, Black, false));
    g_Textures[kRandomRotations] = IDOf(BuildTexture(16, 16, kTexFormatRGBA32, RandomRotation, false));
    g_Textures[kRed] = IDOf(BuildTexture(4, 4, kTexFormatRGBA32, Red, true));
    g_Textures[kGrey] = IDOf(BuildTexture(4, 4, kTexFormatRGBA32, Grey, false));
    Texture2D* ramp = BuildTexture(256, 2, kTexFormatRGBA32, GreyRamp, false);
    Clamp(ramp);
    g_Textures[kGreyRamp] = IDOf(ramp);
    Texture2D* halo = BuildTexture(64, 64, kTexFormatAlpha8, HaloFalloff, false);
    Clamp(halo);
    g_Textures[kHaloFalloff] = IDOf(halo);
    // The generator must match the chosen format: the 16-bit one writes two bytes per pixel, the
    // fallback one.
    Texture2D* attenuation = caps.textureFormatSupported[kTexFormatR16]
                                 ? BuildTexture16(1024, 1, kTexFormatR16, GenerateAttenuation16, false)
                                 : BuildTexture(1024, 1, kTexFormatAlpha8, GenerateAttenuation8, false);
    Clamp(attenuation);
    g_Textures[kAttenuation] = IDOf(attenuation);
    g_Textures[kDefault2D] = IDOf(BuildTexture(16, 16, kTexFormatRGBA32, MidGrey, false));
    if (caps.hasTexture3D)
        g_Textures[kDefaultVolume] = IDOf(BuildTexture3D(1, 1, 1, kTexFormatRGBA32, MidGreyVoxel));
    g_Textures[kDefaultCube] = IDOf(BuildCubeTexture(1, kTexFormatRGBA32, MidGreyCube));
    if (caps.hasTexture3D)
        g_Textures[kDitherMask] = IDOf(CreateDitherMaskTexture());

    // Dimensions without a default of their own are registered with 0.
    for (int dimension = 0; dimension < 6; ++dimension)
        Tintforge::SetDefaultTextureForDimension(dimension, GetDefaultTextureID(dimension));
    BindBuiltinTextureProperties();
}

void BindBuiltinTextureProperties()
{
    for (int index = 0; index < kBuiltinTexturePropertyCount; ++index)
    {
        Tintforge::TexEnv* texEnv = Tintforge::GetBuiltinTexEnv(index);
        Texture* texture = Resolve<Texture>(kBindings[index].texture);
        if (texture == nullptr)
        {
            // Clears the slot, so it doesn't keep pointing at a texture that is gone.
            texEnv->SetTextureObject(nullptr, nullptr, -1);
            continue;
        }
        // Stays -1, the value also used for a cleared slot, unless the lookup finds a vector such
        // as "white_TexelSize".
        int vectorIndex = -1;
        const std::string texelSizeName = std::string(kBindings[index].property) + "_TexelSize";
        FindBuiltinVectorParam(texelSizeName.c_str(), vectorIndex);
        texEnv->SetTextureObject(texture, nullptr, vectorIndex);
    }
}

Texture2D* Texture2D::GetWhiteTexture()
{
    return Resolve<Texture2D>(kWhite);
}

Texture2D* Texture2D::GetBlackTexture()
{
    return Resolve<Texture2D>(kBlack);
}

// The format is R16 or Alpha8 depending on the device, so callers can't assume the pixel size.
Texture2D* GetAttenuationTexture()
{
    return Resolve<Texture2D>(kAttenuation);
}

Texture2D* GetHaloTexture()
{
    return Resolve<Texture2D>(kHaloFalloff);
}

TextureID GetBlackTextureID()
{
    Texture2D* black = Resolve<Texture2D>(kBlack);
    return black != nullptr ? black->GetTextureID() : 0;
}

// Dimensions 2 and 5 share the 2D texture. The result is 0 for any dimension outside 2 to 5 and
// for a default that doesn't resolve, such as the volume one when it was not built.
TextureID GetDefaultTextureID(int dimension)
{
    BuiltinTexture which;
    switch (dimension)
    {
    case 2:
    case 5: which = kDefault2D; break;
    case 3: which = kDefaultVolume; break;
    case 4: which = kDefaultCube; break;
    default: return 0;
    }
    Texture* texture = Resolve<Texture>(which);
    return texture != nullptr ? texture->GetTextureID() : 0;
}
