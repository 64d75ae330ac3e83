// Textures, sprites, gradients and text assets through the script classes and the engine's calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/TextureCalls.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "ScriptApi/Rendering/DataUtility.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Rendering/TextAsset.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"
#include "TestSupport/ManagedExceptions.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace texturescripttests
{
using ScriptTexture2D = ZelvoEngine::Texture2D;
using ScriptSprite = ZelvoEngine::Sprite;
using ZelvoEngine::Color;
using ZelvoEngine::TextureFormat;
using managed::Ref;

// Adds script-side textures to the rendering fixture: helpers that make one, reach its native
// object and read a mip level back as bytes.
class TextureScriptTest : public renderingassets::RenderingAssetsTest
{
protected:
    // The texture is made with a mip chain, which the mip level tests depend on, and its ID is
    // handed to the fixture so that TearDown destroys it.
    Ref<ScriptTexture2D> NewTexture(int width, int height, TextureFormat format = TextureFormat::ARGB32)
    {
        Ref<ScriptTexture2D> texture = ScriptTexture2D::CreateWithFormat(width, height, format, true);
        KeepID(texture->GetInstanceID());
        return texture;
    }
    // Looks the native texture up by ID on each call. The result is dereferenced unchecked, so the
    // texture must still exist.
    static ::Texture2D& Native(const Ref<ScriptTexture2D>& texture)
    {
        return *static_cast<::Texture2D*>(::Object::IDToPointer(texture->GetInstanceID()));
    }
    // Builds the managed array that SetPixels takes; the colours keep their order.
    static Ref<managed::Array<Color>> Colors(std::vector<Color> colors)
    {
        auto array = managed::Array<Color>::New(int32_t(colors.size()));
        for (size_t i = 0; i < colors.size(); ++i)
            array->Data()[i] = colors[i];
        return array;
    }
    // Level `mip` of the texture as RGBA bytes.
    static std::vector<uint8_t> Level(const Ref<ScriptTexture2D>& texture, int mip)
    {
        ::Texture2D& native = Native(texture);
        // Each level halves both sides but stops at 1. For a 16 x 4 texture at level 3 that is
        // max(1, 2) by max(1, 0), so 2 x 1 pixels and 8 bytes.
        const int width = std::max(1, native.GetDataWidth() >> mip), height = std::max(1, native.GetDataHeight() >> mip);
        std::vector<uint8_t> rgba(size_t(width * height * 4));
        EXPECT_TRUE(native.DecodeMipToRGBA32(mip, rgba.data()));
        return rgba;
    }
    // Counts the native textures alive at this moment, so a test can compare before and after and
    // show that a failed creation left none behind.
    static int CountTextures()
    {
        std::vector<::Object*> found;
        return ::Object::FindObjectsOfType(kTexture2DClassID, &found, false);
    }
};

// The constructor that takes only a size still makes a mip chain, and sampling settings made from
// script code have to arrive in the native texture as the engine's own numbers.
TEST_F(TextureScriptTest, ConstructorsAndSizes)
{
    Ref<ScriptTexture2D> texture = ScriptTexture2D::Create(16, 4);
    KeepID(texture->GetInstanceID());
    EXPECT_EQ(texture->get_width(), 16);
    EXPECT_EQ(texture->get_height(), 4);
    EXPECT_EQ(Native(texture).GetTextureFormat(), 5);
    EXPECT_TRUE(Native(texture).HasMipMap());
    EXPECT_EQ(Native(texture).GetStoredColorSpace(), 1);

    texture->set_filterMode(ZelvoEngine::FilterMode::Point);
    texture->set_wrapMode(ZelvoEngine::TextureWrapMode::Clamp);
    texture->set_anisoLevel(3);
    EXPECT_EQ(Native(texture).GetFilterMode(), 0);
    EXPECT_EQ(Native(texture).GetWrapMode(), 1);
    EXPECT_EQ(Native(texture).GetAnisoLevel(), 3);
}

TEST_F(TextureScriptTest, WhiteTextureIsTheEnginesOwnOpaqueWhite)
{
    // Made by the engine at start-up, as the render settings do when a level loads.
    InitializeBuiltinTextures();
    Ref<ScriptTexture2D> white = ScriptTexture2D::get_whiteTexture();
    ASSERT_TRUE(white);
    // Two reads must give the same texture; the getter does not make a new one each time.
    EXPECT_EQ(white->GetInstanceID(), ScriptTexture2D::get_whiteTexture()->GetInstanceID());
    EXPECT_EQ(white->get_width(), 4);
    EXPECT_EQ(white->get_height(), 4);
    for (float u : { 0.0f, 0.5f, 1.0f })
    {
        const Color pixel = white->GetPixelBilinear(u, 1.0f - u);
        // With no channel above 1, a sum of 4 is only reached when red, green, blue and alpha are
        // all 1.
        EXPECT_EQ(pixel.r + pixel.g + pixel.b + pixel.a, 4.0f) << u;
    }
    EXPECT_EQ(Native(white).GetHideFlags(), 13); // the engine's own: never saved, never shown
    EXPECT_EQ(&Native(white), ::Texture2D::GetWhiteTexture());
}

// The size is asked through the base Texture class, so the call has to find out that the native
// object is a render texture and answer from that.
TEST_F(TextureScriptTest, ARenderTextureAnswersItsOwnSize)
{
    auto* native = static_cast<::RenderTexture*>(
        ::Object::CreateByClassID(kRenderTextureClassID, 0, kMemTexture, kCreateObjectDefault));
    Keep(native);
    native->SetWidth(64);
    native->SetHeight(32);
    Ref<ZelvoEngine::Texture> texture =
        managed::Cast<ZelvoEngine::Texture>(Ref<managed::Object>(ObjectToScriptingWrapper(native)));
    ASSERT_TRUE(managed::As<ZelvoEngine::RenderTexture>(texture));
    EXPECT_EQ(texture->get_width(), 64);
    EXPECT_EQ(texture->get_height(), 32);
    // The wrapper outlives its native object, and using it then raises instead of reading freed
    // memory. The ID kept above looks up as null in TearDown, which skips it.
    DestroySingleObject(native);
    EXPECT_MANAGED_THROW(texture->get_width(), managed::NullReferenceException);
}

TEST_F(TextureScriptTest, InvalidSizesLeaveNoTexture)
{
    // Other textures may already exist in the process, so the checks compare with this count and
    // not with zero.
    const int before = CountTextures();
    // A width over the limit, a negative height, and two sides whose product does not fit into 32
    // bits.
    for (auto [width, height] : {std::pair{10001, 4}, std::pair{4, -1}, std::pair{INT32_MAX, INT32_MAX}})
    {
        // The wrapper is made separately and Internal_Create called on it directly, so it is still
        // at hand after the raise to show that it was left without a native object, with ID 0.
        Ref<ScriptTexture2D> texture = managed::New<ScriptTexture2D>();
        EXPECT_EQ(testsupport::ThrownMessage([&] {
                      ScriptTexture2D::Internal_Create(texture.Get(), width, height, TextureFormat::ARGB32, false,
                                                       false, nullptr);
                  }),
                  "Failed to create texture because of invalid parameters.")
            << width << " x " << height;
        EXPECT_EQ(texture->GetInstanceID(), 0);
        EXPECT_EQ(CountTextures(), before);
    }
    EXPECT_TRUE(log.Contains("Texture has out of range width / height"));
    // A format number the engine does not know raises as well, and it too must leave no texture
    // behind.
    EXPECT_MANAGED_THROW(ScriptTexture2D::CreateWithFormat(4, 4, TextureFormat(99), false), ZelvoEngine::ZelvoException);
    EXPECT_EQ(CountTextures(), before);
}

// The number of colours needed is that of the chosen level, not of the full texture, and a call
// that does not fit is logged and refused without raising.
TEST_F(TextureScriptTest, SetPixelsOfAMipLevelWritesThatLevelWhole)
{
    Ref<ScriptTexture2D> wide = NewTexture(16, 4);
    // Level 3 of a 16 x 4 texture is 2 x 1, the height having stopped at 1, so two colours fill it
    // completely.
    wide->SetPixels(Colors({Color(1, 0, 0, 1), Color(0, 0, 1, 1)}), 3);
    EXPECT_FALSE(log.Contains("Array size must be at least width*height"));
    const std::vector<uint8_t> level = Level(wide, 3);
    ASSERT_EQ(level.size(), 8u);
    // Four bytes per pixel: bytes 0 and 2 are red and blue of the first pixel, bytes 4 and 6 those
    // of the second.
    EXPECT_EQ(level[0], 255);
    EXPECT_EQ(level[2], 0);
    EXPECT_EQ(level[4], 0);
    EXPECT_EQ(level[6], 255);

    Ref<ScriptTexture2D> square = NewTexture(4, 4);
    // Level 2 of a 4 x 4 texture is the last one, a single pixel, so one colour is enough and
    // level 3 below is past the chain.
    square->SetPixels(Colors({Color(0, 1, 0, 1)}), 2);
    EXPECT_EQ(Level(square, 2)[1], 255);
    EXPECT_FALSE(log.Contains("Array size must be at least width*height"));
    // A level past the chain and blocks the colours or the texture cannot cover are refused.
    square->SetPixels(Colors({Color(0, 1, 0, 1)}), 3);
    EXPECT_TRUE(log.Contains("Invalid mip level"));
    // A 2 x 2 block needs four colours and gets one.
    square->SetPixels(0, 0, 2, 2, Colors({Color(1, 1, 1, 1)}));
    EXPECT_TRUE(log.Contains("Array size must be at least width*height"));
    // Starting at 3 with a size of 2 reaches 5, past the side of 4, although the four colours
    // would be enough for the block.
    square->SetPixels(3, 3, 2, 2, Colors(std::vector<Color>(4)));
    // The product of these sides overflows 32 bits, so a size check made in int could be passed by
    // a wrapped value.
    square->SetPixels(0, 0, INT32_MAX, INT32_MAX, Colors(std::vector<Color>(4)));
    // A null colour array must be survived as well.
    square->SetPixels(0, 0, 1, 1, {});
    EXPECT_TRUE(log.Contains("Texture rectangle is out of bounds"));

    square->SetPixels(Colors(std::vector<Color>(16, Color(0, 0, 1, 1))));
    square->Apply();
    // All 16 pixels are blue, so the blend taken at the centre is exactly blue whichever
    // neighbours it mixes.
    EXPECT_EQ(square->GetPixelBilinear(0.5f, 0.5f).b, 1.0f);
}

TEST_F(TextureScriptTest, PixelCallsOnAnUnreadableTextureRaiseNamingIt)
{
    Ref<ScriptTexture2D> texture = NewTexture(4, 4);
    Native(texture).SetName("Locked");
    // The second argument gives up the readable copy of the pixels. From here on reading, writing
    // and even another Apply raise, with the texture's name in the message.
    texture->Apply(false, true);
    const std::string expected = "Texture 'Locked' is not readable, the texture memory can not be accessed from "
                                 "scripts. You can make the texture readable in the Texture Import Settings.";
    EXPECT_EQ(testsupport::ThrownMessage([&] { texture->GetPixelBilinear(0, 0); }), expected);
    EXPECT_EQ(testsupport::ThrownMessage([&] { texture->SetPixels(Colors(std::vector<Color>(16))); }), expected);
    EXPECT_EQ(testsupport::ThrownMessage([&] { texture->Apply(); }), expected);
    EXPECT_MANAGED_THROW(texture->GetPixelBilinear(0, 0), ZelvoEngine::ZelvoException);
}

TEST_F(TextureScriptTest, LoadImageTakesPNGAndJPEGBytes)
{
    imagefiles::PNGFileDescription png;
    png.width = 3;
    png.height = 2;
    // Colour type 6 is RGBA in the PNG format, so each row below holds three pixels of four bytes,
    // with the picture's top row first.
    png.colorType = 6;
    png.rows = {{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}, {255, 255, 255, 255, 0, 0, 0, 255, 9, 9, 9, 255}};
    const std::vector<uint8_t> pngBytes = imagefiles::WritePNGFile(png);
    const std::vector<uint8_t> jpegBytes = imagefiles::WriteJPEGFile(8, 4, 3, std::vector<uint8_t>(8 * 4 * 3, 200));
    auto bytes = [](const std::vector<uint8_t>& data) {
        auto array = managed::Array<uint8_t>::New(int32_t(data.size()));
        std::memcpy(array->Data(), data.data(), data.size());
        return array;
    };

    // Starts as 2 x 2 on purpose: LoadImage has to give the texture the size of the picture.
    Ref<ScriptTexture2D> texture = NewTexture(2, 2);
    EXPECT_TRUE(texture->LoadImage(bytes(pngBytes)));
    EXPECT_EQ(texture->get_width(), 3);
    EXPECT_EQ(texture->get_height(), 2);
    // Rows bottom-up: the picture's top-left red pixel is in the upper row.
    const std::vector<uint8_t> pixels = Level(texture, 0);
    // A row is 3 pixels of 4 bytes, so byte 12 begins the second stored row, which is the
    // picture's top row: red 255, green 0. Byte 0 begins the picture's bottom row, whose first
    // pixel is white.
    EXPECT_EQ(pixels[12], 255);
    EXPECT_EQ(pixels[13], 0);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_TRUE(texture->LoadImage(bytes(jpegBytes)));
    EXPECT_EQ(texture->get_width(), 8);
    EXPECT_EQ(texture->get_height(), 4);
    // A null array still counts as loaded.
    EXPECT_TRUE(texture->LoadImage({}));  // the question mark
    EXPECT_EQ(texture->get_width(), 8);

    for (int format = 0; format < 20; ++format)
        EXPECT_EQ(LoadImageAsksForCompression(format), format == 10 || format == 11 || format == 12) << format;
}

// Extends the texture fixture with native sprites and their script wrappers.
class SpriteScriptTest : public TextureScriptTest
{
protected:
    ::Sprite& MakeSprite()
    {
        auto* sprite = static_cast<::Sprite*>(::Object::CreateByClassID(kSpriteClassID, 0, kMemTexture, kCreateObjectDefault));
        Keep(sprite);
        return *sprite;
    }
    // Wrapping the same sprite again gives the same managed object, which the renderer test relies
    // on when it compares wrappers by pointer.
    static Ref<ScriptSprite> Wrap(::Sprite& sprite)
    {
        return managed::Cast<ScriptSprite>(Ref<managed::Object>(ObjectToScriptingWrapper(&sprite)));
    }
};

// The numbers describe a sprite of 20 x 10 whose picture was trimmed to 16 x 8 and placed at (2,
// 1) inside it, so the border, the padding and the texture coordinates can each be worked out by
// hand.
TEST_F(SpriteScriptTest, GeometryAndDataOfASprite)
{
    Ref<ScriptTexture2D> texture = NewTexture(64, 32);
    ::Sprite& native = MakeSprite();
    native.SetRect(Rectf(0, 0, 20, 10));
    native.SetBorder(Vector4f(2, 3, 4, 5));
    native.SetPixelsToUnits(50);
    SpriteRenderData& data = native.GetRenderData();
    // Position and size inside the 64 x 32 texture: from (16, 8) to (32, 16).
    data.textureRect = Rectf(16, 8, 16, 8);
    data.textureRectOffset = Vector2f(2, 1);
    data.settingsRaw = 0;
    Ref<ScriptSprite> sprite = Wrap(native);
    ASSERT_TRUE(sprite);

    EXPECT_EQ(sprite->get_rect().width, 20.0f);
    EXPECT_EQ(sprite->get_pixelsPerUnit(), 50.0f);
    EXPECT_EQ(sprite->get_border().w, 5.0f);
    EXPECT_EQ(sprite->get_textureRect().x, 16.0f);
    const ZelvoEngine::Vector2 minSize = ZelvoEngine::Sprites::DataUtility::GetMinSize(sprite);
    // The smallest size is what the borders take up: left 2 plus right 4 is 6, bottom 3 plus top 5
    // is 8.
    EXPECT_EQ(minSize.x, 6.0f);
    EXPECT_EQ(minSize.y, 8.0f);
    const ZelvoEngine::Vector4 padding = ZelvoEngine::Sprites::DataUtility::GetPadding(sprite);
    EXPECT_EQ(padding.x, 2.0f);
    // The right padding is what remains of the width of 20 after the offset of 2 and the 16
    // trimmed pixels, so 2.
    EXPECT_EQ(padding.z, 20.0f - (2 + 16));

    // Without a texture both texture-coordinate rectangles are the whole texture.
    EXPECT_FALSE(sprite->get_texture());
    for (const ZelvoEngine::Vector4& uv : {ZelvoEngine::Sprites::DataUtility::GetOuterUV(sprite),
                                           ZelvoEngine::Sprites::DataUtility::GetInnerUV(sprite)})
    {
        EXPECT_EQ(uv.x, 0.0f);
        EXPECT_EQ(uv.y, 0.0f);
        EXPECT_EQ(uv.z, 1.0f);
        EXPECT_EQ(uv.w, 1.0f);
    }
    // The render data refers to its texture by instance ID, and the script getter finds the
    // wrapper from that.
    data.texture = texture->GetInstanceID();
    ASSERT_TRUE(sprite->get_texture());
    EXPECT_EQ(sprite->get_texture()->GetInstanceID(), texture->GetInstanceID());
    const ZelvoEngine::Vector4 outer = ZelvoEngine::Sprites::DataUtility::GetOuterUV(sprite);
    // Left edge 16 of 64 gives 0.25. The top edge is 8 + 8 = 16 of 32, which gives 0.5.
    EXPECT_EQ(outer.x, 16.0f / 64);
    EXPECT_EQ(outer.w, 16.0f / 32);

    // A packed sprite has a meaningful texture rectangle only when it was packed as a rectangle.
    // With the first flag alone the getter raises; with both it answers again.
    data.settingsRaw = kSpritePacked;
    EXPECT_EQ(testsupport::ThrownMessage([&] { sprite->get_textureRect(); }),
              "Sprite is not rectangle-packed. TextureRect is invalid.");
    data.settingsRaw = kSpritePacked | kSpriteRectanglePacking;
    EXPECT_EQ(sprite->get_textureRect().width, 16.0f);

    // The wrapper is still held, so the call after this has to notice that the native sprite is
    // gone.
    DestroyObjectHighLevel(&native, false);
    EXPECT_MANAGED_THROW(ZelvoEngine::Sprites::DataUtility::GetMinSize(sprite), managed::NullReferenceException);
}

// The sprite is held by the native renderer, not by the wrapper, so changes from either side are
// seen by the other.
TEST_F(SpriteScriptTest, ASpriteSetFromScriptReadsBackAndReachesTheEngineRenderer)
{
    GameObject& gameObject = CreateGameObjectWithComponents("sprite", {"Transform", "SpriteRenderer"});
    auto& native = *static_cast<::SpriteRenderer*>(gameObject.QueryComponentDerivedFrom(kSpriteRendererClassID));
    auto renderer = managed::Cast<ZelvoEngine::SpriteRenderer>(Ref<managed::Object>(ObjectToScriptingWrapper(&native)));
    ASSERT_FALSE(renderer.IsNull());
    EXPECT_TRUE(renderer->get_sprite().IsNull());

    ::Sprite& first = MakeSprite();
    ::Sprite& second = MakeSprite();
    // Two different sprites are set in turn, so a setter that works only the first time would be
    // caught.
    renderer->set_sprite(Wrap(first));
    EXPECT_EQ(native.GetSpriteID(), first.GetInstanceID());
    renderer->set_sprite(Wrap(second));
    EXPECT_EQ(native.GetSprite(), &second);
    EXPECT_EQ(renderer->get_sprite().Get(), Wrap(second).Get());

    native.SetSprite(first.GetInstanceID());  // the engine's own change is what script code reads
    EXPECT_EQ(renderer->get_sprite().Get(), Wrap(first).Get());
    // A null reference clears the sprite, which the engine stores as ID 0.
    renderer->set_sprite({});
    EXPECT_EQ(native.GetSpriteID(), 0);
    EXPECT_TRUE(renderer->get_sprite().IsNull());

    // Destroying the game object takes its renderer with it, while the script wrapper lives on and
    // has to raise when used.
    DestroyObjectHighLevel(&gameObject, true);
    EXPECT_MANAGED_THROW(renderer->get_sprite(), managed::NullReferenceException);
}

TEST_F(TextureScriptTest, AGradientCleanedUpTwiceFreesOnce)
{
    Ref<ZelvoEngine::Gradient> gradient = managed::New<ZelvoEngine::Gradient>();
    ASSERT_NE(gradient->nativePtr, nullptr);
    // Cleanup frees the native gradient and sets the pointer to null, and that null is what makes
    // the second Cleanup and the finalizer do nothing.
    gradient->Cleanup();
    EXPECT_EQ(gradient->nativePtr, nullptr);
    gradient->Cleanup();
    gradient->Finalize();  // frees nothing more: the sanitizer would see a double free
    EXPECT_EQ(gradient->nativePtr, nullptr);

    Ref<ZelvoEngine::Gradient> kept = managed::New<ZelvoEngine::Gradient>();
    kept->Finalize();  // the finalizer frees what is still held
    EXPECT_EQ(kept->nativePtr, nullptr);
}

TEST_F(TextureScriptTest, TextAssetTextEndsAtAZeroByteAndBytesKeepAll)
{
    auto* asset = static_cast<::TextAsset*>(::Object::CreateByClassID(kTextAssetClassID, 0, kMemTextAsset, kCreateObjectDefault));
    Keep(asset);
    // The explicit length keeps the zero byte inside the text: 3 bytes of UTF-8 byte order mark, 7
    // of "row one", the zero, 6 of "hidden" and the literal's own closing zero make 18.
    const std::string stored("\xEF\xBB\xBFrow one\0hidden", 18);
    asset->SetScriptText(stored);
    auto wrapper = managed::Cast<ZelvoEngine::TextAsset>(Ref<managed::Object>(ObjectToScriptingWrapper(asset)));
    ASSERT_TRUE(wrapper);
    // The text leaves out the byte order mark at the front and stops at the first zero byte.
    EXPECT_EQ(wrapper->get_text()->ToUtf8(), "row one");
    EXPECT_EQ(wrapper->ToString()->ToUtf8(), "row one");
    // The bytes come back unchanged, with the mark, the zeros and what follows the first zero, so
    // binary data can be kept in a text asset.
    Ref<managed::Array<uint8_t>> bytes = wrapper->get_bytes();
    ASSERT_EQ(bytes->GetLength(), int32_t(stored.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->Data()), stored.size()), stored);
}
}  // namespace texturescripttests
