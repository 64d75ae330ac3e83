/*
 * Creates 2D textures and moves pixels and image bytes from script arrays to the engine. Creation
 * first makes the managed object and then has the engine attach a texture to it. The shorter
 * SetPixels and Apply overloads only fill in defaults and end in the longest one, which makes the
 * engine call. Colours read back are converted from the engine's type to the script's.
 */
#include "ScriptApi/Rendering/Texture2D.h"

#include <algorithm>

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{

// The format travels as int32_t in the fourth position; the last argument is a native texture
// pointer, null when CreateWithFormat calls it.
const InternalCall<void(managed::Object*, int32_t, int32_t, int32_t, bool, bool, void*)> s_Texture2DCreate(
    "ZelvoEngine.Texture2D::Internal_Create(ZelvoEngine.Texture2D,System.Int32,System.Int32,ZelvoEngine."
    "TextureFormat,System.Boolean,System.Boolean,System.IntPtr)");
const InternalCall<managed::Ref<managed::Object>()> s_Texture2DGetWhiteTexture("ZelvoEngine.Texture2D::get_whiteTexture()");
const InternalCall<ColorRGBA(managed::Object*, float, float)> s_Texture2DGetPixelBilinear(
    "ZelvoEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)");
// The array is passed as its untyped base, so the element type is fixed only by the Colors
// parameter of the C++ methods.
const InternalCall<void(managed::Object*, int32_t, int32_t, int32_t, int32_t, managed::ArrayBase*, int32_t)>
    s_Texture2DSetPixels("ZelvoEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,ZelvoEngine."
                "Color[],System.Int32)");
const InternalCall<bool(managed::Object*, managed::ArrayBase*)> s_Texture2DLoadImage(
    "ZelvoEngine.Texture2D::LoadImage(System.Byte[])");
const InternalCall<void(managed::Object*, bool, bool)> s_Texture2DApply("ZelvoEngine.Texture2D::Apply(System.Boolean,System.Boolean)");

// The size of a mip level: the shift count wraps at 32 as the script language's shift does.
int32_t Texture2DMipSize(int32_t size, int32_t miplevel) { return std::max(1, size >> (miplevel & 31)); }
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Texture2D, ZelvoEngine::kEngineImage, "ZelvoEngine", "Texture2D")
{
    builder.Sealed();
    MANAGED_CONSTRUCTOR(Create);
    MANAGED_METHOD(Internal_Create);
    MANAGED_METHOD(get_whiteTexture);
    MANAGED_METHOD(GetPixelBilinear);
    // An overloaded name has no single address, so each registration spells out the member pointer
    // type that selects its overload.
    MANAGED_METHOD_OVERLOAD(SetPixels, void (Self::*)(Colors));
    MANAGED_METHOD_OVERLOAD(SetPixels, void (Self::*)(Colors, int32_t));
    MANAGED_METHOD_OVERLOAD(SetPixels, void (Self::*)(int32_t, int32_t, int32_t, int32_t, Colors));
    MANAGED_METHOD_OVERLOAD(SetPixels, void (Self::*)(int32_t, int32_t, int32_t, int32_t, Colors, int32_t));
    MANAGED_METHOD(LoadImage);
    MANAGED_METHOD_OVERLOAD(Apply, void (Self::*)());
    MANAGED_METHOD_OVERLOAD(Apply, void (Self::*)(bool, bool));
}

namespace ZelvoEngine
{
managed::Ref<Texture2D> Texture2D::Create(int32_t width, int32_t height)
{
    // Delegates with the default format and a mip chain.
    return CreateWithFormat(width, height, TextureFormat::ARGB32, true);
}

managed::Ref<Texture2D> Texture2D::CreateWithFormat(int32_t width, int32_t height, TextureFormat format, bool mipmap)
{
    // The managed object has to exist first, since the engine call receives it as the object to
    // fill. The false and nullptr that follow mean not linear and no existing native texture.
    managed::Ref<Texture2D> texture = managed::New<Texture2D>();
    Internal_Create(texture.Get(), width, height, format, mipmap, false, nullptr);
    return texture;
}

void Texture2D::Internal_Create(managed::Object* self, int32_t width, int32_t height, TextureFormat format,
                                bool mipmap, bool linear, void* nativeTexture)
{
    s_Texture2DCreate(self, width, height, int32_t(format), mipmap, linear, nativeTexture);
}

managed::Ref<Texture2D> Texture2D::get_whiteTexture() { return managed::Cast<Texture2D>(s_Texture2DGetWhiteTexture()); }

Color Texture2D::GetPixelBilinear(float u, float v)
{
    return FromEngine(s_Texture2DGetPixelBilinear(this, u, v));
}

void Texture2D::SetPixels(Colors colors) { SetPixels(std::move(colors), 0); }

void Texture2D::SetPixels(Colors colors, int32_t miplevel)
{
    // Each side is halved separately and held at 1 or more. For a 256 x 64 texture, level 3 gives
    // 32 x 8, while level 8 gives 1 x 1, because 64 >> 8 is 0 and is raised to 1.
    const int32_t width = Texture2DMipSize(get_width(), miplevel);
    const int32_t height = Texture2DMipSize(get_height(), miplevel);
    // The block starts at 0, 0 and covers the whole level, so colors is meant to hold width *
    // height entries.
    SetPixels(0, 0, width, height, std::move(colors), miplevel);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Colors colors)
{
    SetPixels(x, y, blockWidth, blockHeight, std::move(colors), 0);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Colors colors,
                          int32_t miplevel)
{
    s_Texture2DSetPixels(this, x, y, blockWidth, blockHeight, colors.Get(), miplevel);
}

bool Texture2D::LoadImage(managed::Ref<managed::Array<uint8_t>> data) { return s_Texture2DLoadImage(this, data.Get()); }
// The defaults update the mipmaps and keep the texture readable.
void Texture2D::Apply() { Apply(true, false); }
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) { s_Texture2DApply(this, updateMipmaps, makeNoLongerReadable); }
}  // namespace ZelvoEngine
