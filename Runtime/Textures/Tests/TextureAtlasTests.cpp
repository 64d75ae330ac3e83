/*
 * Packs small flat-coloured textures with PackTextureAtlas and checks the size, format, rectangles
 * and pixels that come back. Each pack returns normalised rectangles, which ToPixels turns into
 * texels so that PixelAt or a raw block comparison can look at what landed there. Because a source
 * holds a single colour, one sampled texel is enough to tell which texture was placed, even after
 * it was shrunk. The fixture swaps in known device limits and a recording device before each test
 * and restores the limits afterwards, so tests may change the shared caps freely.
 */
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureAtlas.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The member order is the byte order of kTexFormatRGBA32: MakeTexture and PixelAt copy these four
// bytes straight to and from a one-texel image. Reordering or adding a member would break both
// copies.
struct Colour
{
    uint8_t r, g, b, a;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Fills level 0 by stretching a one-texel RGBA32 image over it, so the blit does the conversion to
// the requested format. A format with fewer bits or no alpha therefore reads back as a different
// colour than the one passed in.
std::unique_ptr<Texture2D> MakeTexture(int width, int height, int format, Colour colour, bool mipMaps = false)
{
    auto texture = std::make_unique<Texture2D>(kMemTexture);
    EXPECT_TRUE(texture->InitTexture(width, height, format, mipMaps ? kTextureInitMipMaps : 0, 1, 0));
    OwnedImageBuffer solid(1, 1, kTexFormatRGBA32);
    std::memcpy(solid.GetImageData(), &colour, 4);
    ImageBuffer level0;
    EXPECT_TRUE(texture->ExtractImage(level0, 0, 0));
    // level0 is a view of the texture's own storage, so this blit writes the texture itself and
    // nothing has to be copied back. Filtering a single texel yields the same colour everywhere.
    level0.BlitFrom(solid, kBlitBilinear);
    // Has to follow the blit, since the smaller levels are derived from level 0.
    texture->RebuildMipMap();
    return texture;
}

// A DXT texture of one flat colour (RGB565), every block the same.
std::unique_ptr<Texture2D> MakeDXTTexture(int width, int height, int format, uint16_t colour565)
{
    auto texture = std::make_unique<Texture2D>(kMemTexture);
    EXPECT_TRUE(texture->InitTexture(width, height, format, 0, 1, 0));
    const size_t blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    // In the 16-byte case the two 255s are the alpha endpoints and the zero bytes after them are
    // indices choosing the first endpoint, so DXT5 decodes as opaque. With 8-byte blocks
    // colourBlock equals block, and the colour overwrites both 255s.
    uint8_t block[16] = { 255, 255 };
    uint8_t* colourBlock = block + blockBytes - 8;
    // Both endpoints get the same colour, low byte first: 0xF800 becomes 00 F8 00 F8. The index
    // bytes stay zero and select the first endpoint for all 16 texels.
    colourBlock[0] = colourBlock[2] = uint8_t(colour565 & 0xFF);
    colourBlock[1] = colourBlock[3] = uint8_t(colour565 >> 8);
    // Steps by whole blocks, so the data size must be a multiple of blockBytes. A 16 x 16 DXT1
    // texture has 4 x 4 blocks, 128 bytes.
    for (size_t offset = 0; offset < texture->GetRawImageDataSize(); offset += blockBytes)
        std::memcpy(texture->GetRawImageData() + offset, block, blockBytes);
    return texture;
}

// Reads one texel of level 0 by blitting it into an RGBA32 image, so callers compare colours
// without caring about the channel order of the atlas. The texture must still hold its pixels, and
// x and y must lie inside it.
Colour PixelAt(const Texture2D& texture, int x, int y)
{
    ImageBuffer level0, one;
    EXPECT_TRUE(texture.ExtractImage(level0, 0, 0));
    OwnedImageBuffer rgba(1, 1, kTexFormatRGBA32);
    ImageBuffer pixel = level0.GetSubImage(x, y, 1, 1);
    rgba.BlitFrom(pixel, kBlitNone);
    Colour c;
    std::memcpy(&c, rgba.GetImageData(), 4);
    return c;
}

// An atlas area in whole texels. The right and bottom edges are exclusive: x + width is the first
// column outside.
struct PixelRect
{
    int x, y, width, height;
};

// Rounds rather than truncates, because a fraction multiplied back by the atlas size can land just
// below the whole number. The atlas must still be the one the rectangle was packed for: a later
// pack into it may change its size.
PixelRect ToPixels(const Rectf& r, const Texture2D& atlas)
{
    const float w = float(atlas.GetDataWidth()), h = float(atlas.GetDataHeight());
    return { int(std::lround(r.x * w)), int(std::lround(r.y * h)), int(std::lround(r.width * w)), int(std::lround(r.height * h)) };
}

// The strict comparisons let rectangles touch: x 0 with width 64 and a neighbour at x 64 do not
// overlap, since 64 < 64 is false.
bool Overlap(const PixelRect& a, const PixelRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}


}

// The caps are shared by the whole process, so they are saved as one struct and put back whole.
// That also undoes changes a test makes itself, such as a lower maxTextureSize or a switched-off
// format.
class TextureAtlas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetDeviceCaps();
        // Above the 2048 that most tests request, so there the requested maximum decides and not
        // the device.
        GetDeviceCaps().maxTextureSize = 4096;
        GetDeviceCaps().npotSupport = 2;
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // m_Device is a member and dies with the fixture right after this, so the global pointer
        // must be cleared first. Textures local to a test body are already destroyed by then,
        // while the device was still set.
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }
    bool Logged(const std::string& text) const
    {
        return m_Log.Contains(text);
    }
    DeviceCaps m_SavedCaps;
    RecordingGfxDevice m_Device;
    LogMessageCapture m_Log;
};

TEST_F(TextureAtlas, FourEqualTexturesFillASquareAtlas)
{
    std::vector<std::unique_ptr<Texture2D>> owned;
    std::vector<Texture2D*> textures;
    // The last colour has alpha 128, to show that alpha is copied and not forced to opaque.
    const Colour colours[4] = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 255, 255, 0, 128 } };
    for (const Colour& c : colours)
    {
        owned.push_back(MakeTexture(64, 64, kTexFormatRGBA32, c));
        textures.push_back(owned.back().get());
    }
    Texture2D atlas(kMemTexture);
    Rectf rects[4];
    // 4 x 64 x 64 texels are exactly 128 x 128, so the expected atlas has no spare texel.
    ASSERT_TRUE(PackTextureAtlas(&atlas, 2048, 4, textures.data(), rects, 0, false, false));
    EXPECT_EQ(atlas.GetDataWidth(), 128);
    EXPECT_EQ(atlas.GetDataHeight(), 128);
    EXPECT_EQ(atlas.GetTextureFormat(), kTexFormatARGB32);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(rects[i].width, 0.5f);
        EXPECT_FLOAT_EQ(rects[i].height, 0.5f);
        const PixelRect p = ToPixels(rects[i], atlas);
        EXPECT_EQ(PixelAt(atlas, p.x, p.y), colours[i]) << i;
        // 63 is the last column and row of a 64-texel source. Checking both corners shows that the
        // copy is neither shifted nor cut short.
        EXPECT_EQ(PixelAt(atlas, p.x + 63, p.y + 63), colours[i]) << i;
    }
}

TEST_F(TextureAtlas, RandomTexturesGetDisjointRectanglesInsideTheAtlas)
{
    // The fixed seed makes a failing layout repeat on the next run. The generator is not reseeded
    // between the two paddings, so the second round packs different sizes.
    std::mt19937 random(20261217);
    for (int padding : { 0, 3 })
    {
        std::vector<std::unique_ptr<Texture2D>> owned;
        std::vector<Texture2D*> textures;
        std::vector<Colour> colours;
        const int formats[3] = { kTexFormatRGBA32, kTexFormatARGB32, kTexFormatRGB24 };
        for (int i = 0; i < 40; ++i)
        {
            const int width = 1 + int(random() % 90), height = 1 + int(random() % 90);
            // With i up to 39 no channel wraps (the highest values are 234, 255 and 124), so all
            // 40 colours differ. Alpha is 255 because RGB24 sources cannot store another value.
            const Colour c = { uint8_t(i * 6), uint8_t(255 - i * 5), uint8_t(i * 3 + 7), 255 };
            owned.push_back(MakeTexture(width, height, formats[random() % 3], c, random() % 2 == 0));
            textures.push_back(owned.back().get());
            colours.push_back(c);
        }
        Texture2D atlas(kMemTexture);
        std::vector<Rectf> rects(textures.size());
        // Even forty 90 x 90 textures with padding 3 would cover 40 x 93 x 93 = 345,960 of the
        // 1,048,576 texels available. The sources are thus expected to keep their full size, which
        // the width and height checks below depend on.
        ASSERT_TRUE(PackTextureAtlas(&atlas, 1024, int(textures.size()), textures.data(), rects.data(), padding, true, false));
        EXPECT_TRUE(atlas.HasMipMap());
        std::vector<PixelRect> placed;
        for (size_t i = 0; i < rects.size(); ++i)
        {
            const PixelRect p = ToPixels(rects[i], atlas);
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            // The returned rectangle leaves the padding out; the gap lies on its right and bottom
            // sides and must itself fit in the atlas. The overlap test therefore widens both
            // rectangles by the padding.
            EXPECT_LE(p.x + p.width + padding, atlas.GetDataWidth());
            EXPECT_LE(p.y + p.height + padding, atlas.GetDataHeight());
            EXPECT_EQ(p.width, textures[i]->GetDataWidth());
            EXPECT_EQ(p.height, textures[i]->GetDataHeight());
            for (const PixelRect& other : placed)
                EXPECT_FALSE(Overlap({ p.x, p.y, p.width + padding, p.height + padding }, other)) << "texture " << i;
            placed.push_back({ p.x, p.y, p.width + padding, p.height + padding });
            // The halves round down, so a source one texel wide is sampled at its only column.
            EXPECT_EQ(PixelAt(atlas, p.x + p.width / 2, p.y + p.height / 2), colours[i]) << "texture " << i;
        }
    }
}

TEST_F(TextureAtlas, DuplicatesAndNullsAndEmptyInput)
{
    auto a = MakeTexture(32, 32, kTexFormatRGBA32, { 1, 2, 3, 4 });
    auto b = MakeTexture(16, 16, kTexFormatRGBA32, { 5, 6, 7, 8 });
    Texture2D* textures[4] = { a.get(), nullptr, b.get(), a.get() };
    // The 9s are markers: they show that the null entry is actively written with zeros and not
    // merely skipped.
    Rectf rects[4] = { Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9) };
    Texture2D atlas(kMemTexture);
    ASSERT_TRUE(PackTextureAtlas(&atlas, 2048, 4, textures, rects, 0, false, false));
    // The same pointer given twice shares one placement. Placing it twice would need 2 x 1024 +
    // 256 = 2304 texels, more than the 2048 of the atlas size expected below.
    EXPECT_EQ(rects[0], rects[3]);
    EXPECT_EQ(rects[1], Rectf(0, 0, 0, 0));
    EXPECT_NE(rects[0], rects[2]);
    // 32 x 32 + 16 x 16: one placement each fits a 32 x 64 atlas.
    EXPECT_EQ(atlas.GetDataWidth() * atlas.GetDataHeight(), 32 * 64);

    // Forgets the earlier pack, so the counts below belong to the two packs that follow.
    m_Device.calls.clear();
    Texture2D* nothing[2] = { nullptr, nullptr };
    // The final argument gives up the atlas pixels after the upload, hence the null data below.
    // The other tests pass false, because they read the atlas back.
    EXPECT_TRUE(PackTextureAtlas(&atlas, 2048, 2, nothing, rects, 0, true, true));
    EXPECT_EQ(m_Device.CallsNamed("UploadTexture2D").size(), 1u);
    EXPECT_FALSE(atlas.IsReadable());
    EXPECT_EQ(atlas.GetRawImageData(), nullptr);
    // Its pixels are gone after that upload: an empty pack has nothing left to send.
    EXPECT_TRUE(PackTextureAtlas(&atlas, 2048, 0, nothing, rects, 0, true, true));
    EXPECT_EQ(m_Device.CallsNamed("UploadTexture2D").size(), 1u);
}

TEST_F(TextureAtlas, SizeLimits)
{
    // A maximum below 8 behaves as 8.
    Rectf rects[5];
    std::vector<std::unique_ptr<Texture2D>> owned;
    std::vector<Texture2D*> distinct;
    // Five separate objects are needed, since repeated pointers would share one place. The first
    // four fill 8 x 8 exactly (4 x 16 = 64 texels) and the fifth is one too many.
    for (int i = 0; i < 5; ++i)
    {
        owned.push_back(MakeTexture(4, 4, kTexFormatRGBA32, { 1, 1, 1, 1 }));
        distinct.push_back(owned.back().get());
    }
    Texture2D atlas(kMemTexture);
    ASSERT_TRUE(PackTextureAtlas(&atlas, 2, 4, distinct.data(), rects, 0, false, false));
    EXPECT_EQ(atlas.GetDataWidth(), 8);
    EXPECT_EQ(atlas.GetDataHeight(), 8);

    // Five 4 x 4 textures never fit 8 x 8 and are too small to shrink.
    rects[0] = Rectf(7, 7, 7, 7);
    // A failed pack must leave the caller's rectangles as they were, which the 7s make visible.
    EXPECT_FALSE(PackTextureAtlas(&atlas, 8, 5, distinct.data(), rects, 0, false, false));
    EXPECT_EQ(rects[0], Rectf(7, 7, 7, 7));

    // Textures of zero area still get a place (no division by a zero-wide atlas).
    Texture2D empty(kMemTexture);
    ASSERT_TRUE(empty.InitTexture(0, 0, kTexFormatRGBA32, 0, 1, 0));
    Texture2D* none[1] = { &empty };
    EXPECT_TRUE(PackTextureAtlas(&atlas, 64, 1, none, rects, 0, false, false));
    EXPECT_EQ(rects[0].width, 0.0f);

    // The device limit caps the requested maximum; a 300 x 300 texture over a
    // maximum of 256 is halved to 150 x 150 before packing.
    GetDeviceCaps().maxTextureSize = 256;
    auto large = MakeTexture(300, 300, kTexFormatRGBA32, { 9, 8, 7, 255 });
    Texture2D* one[1] = { large.get() };
    // The effective maximum is the smaller of 4096 and 256. The shrunk 150 x 150 texture then gets
    // an atlas of 256 x 256, the next power of two.
    ASSERT_TRUE(PackTextureAtlas(&atlas, 4096, 1, one, rects, 0, false, false));
    EXPECT_EQ(atlas.GetDataWidth(), 256);
    EXPECT_EQ(atlas.GetDataHeight(), 256);
    EXPECT_FLOAT_EQ(rects[0].width, 150.0f / 256.0f);
    // Sampled at atlas coordinates directly: a lone texture is expected at the origin, so 149 is
    // its last column and row after halving.
    EXPECT_EQ(PixelAt(atlas, 149, 149), (Colour { 9, 8, 7, 255 }));
}

// A maximum that is not a power of two must stop growing at the maximum.
TEST_F(TextureAtlas, MaximumThatIsNotAPowerOfTwo)
{
    // The three fit 100 x 100 at full size: the wide ones stack to 90 x 20 and the tall one takes
    // the remaining 10 columns. Doubling a side from 64 would give 128, past the maximum.
    auto wide1 = MakeTexture(90, 10, kTexFormatRGBA32, { 1, 0, 0, 255 });
    auto wide2 = MakeTexture(90, 10, kTexFormatRGBA32, { 2, 0, 0, 255 });
    auto tall = MakeTexture(10, 90, kTexFormatRGBA32, { 3, 0, 0, 255 });
    Texture2D* textures[3] = { wide1.get(), wide2.get(), tall.get() };
    Rectf rects[3];
    Texture2D atlas(kMemTexture);
    ASSERT_TRUE(PackTextureAtlas(&atlas, 100, 3, textures, rects, 0, false, false));
    EXPECT_LE(atlas.GetDataWidth(), 100);
    EXPECT_LE(atlas.GetDataHeight(), 100);
}

TEST_F(TextureAtlas, CompressedSources)
{
    // DXT1 and DXT5 together give a DXT5 atlas with the DXT1 blocks widened.
    auto dxt1 = MakeDXTTexture(16, 16, kTexFormatDXT1, 0xF800);
    // 0xF800 is pure red and 0x07E0 pure green in RGB565. All sides are multiples of 4, so whole
    // blocks can be moved without decoding.
    auto dxt5 = MakeDXTTexture(8, 8, kTexFormatDXT5, 0x07E0);
    Texture2D* both[2] = { dxt1.get(), dxt5.get() };
    Rectf rects[2];
    Texture2D atlas(kMemTexture);
    ASSERT_TRUE(PackTextureAtlas(&atlas, 2048, 2, both, rects, 0, false, false));
    ASSERT_EQ(atlas.GetTextureFormat(), kTexFormatDXT5);
    const PixelRect p = ToPixels(rects[0], atlas);
    // Finds the 16-byte block at the rectangle's corner, which must lie on a multiple of 4. In an
    // atlas 32 texels wide, corner (16, 0) is block 4, at byte 64.
    const uint8_t* block = atlas.GetRawImageData() + ((atlas.GetDataWidth() / 4) * (p.y / 4) + p.x / 4) * 16;
    // An all-0xFF alpha half decodes as opaque in the DXT5 layout.
    const uint8_t expected[16] = { 255, 255, 255, 255, 255, 255, 255, 255, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0 };
    // Compares raw bytes because the alpha half written by widening (eight 0xFF) differs from the
    // one MakeDXTTexture gives DXT5, though both decode as opaque.
    EXPECT_EQ(std::memcmp(block, expected, 16), 0);

    // With an uncompressed texture in the set, the DXT pixels are decoded.
    auto rgba = MakeTexture(4, 4, kTexFormatRGBA32, { 0, 0, 255, 255 });
    Texture2D* mixed[2] = { dxt1.get(), rgba.get() };
    ASSERT_TRUE(PackTextureAtlas(&atlas, 2048, 2, mixed, rects, 0, false, false));
    EXPECT_EQ(atlas.GetTextureFormat(), kTexFormatARGB32);
    const PixelRect q = ToPixels(rects[0], atlas);
    // Offset 5 falls in the second block across and down, so more than the first block must have
    // been decoded.
    EXPECT_EQ(PixelAt(atlas, q.x + 5, q.y + 5), (Colour { 255, 0, 0, 255 }));

    // A compressed source without pixels is reported by name; its blocks stay zero.
    auto gone = MakeDXTTexture(8, 8, kTexFormatDXT1, 0xFFFF);
    gone->SetName("Grass");
    // The flag comes first; AwakeFromLoad then uploads the texture and drops its pixels, leaving a
    // source that has a size and format but no data.
    gone->SetIsReadable(false);
    gone->AwakeFromLoad(kDefaultAwakeFromLoad);
    Texture2D* withGone[2] = { dxt1.get(), gone.get() };
    // A missing source does not fail the pack: it keeps its rectangle and only its content is
    // lost.
    ASSERT_TRUE(PackTextureAtlas(&atlas, 2048, 2, withGone, rects, 0, false, false));
    EXPECT_TRUE(Logged("Could not read texture data for texture 'Grass'"));
    const PixelRect g = ToPixels(rects[1], atlas);
    // Blocks are 8 bytes here, since two DXT1 sources keep the atlas in DXT1. Had the source's own
    // colour 0xFFFF been copied, the block would start with four 0xFF bytes.
    const uint8_t* goneBlock = atlas.GetRawImageData() + ((atlas.GetDataWidth() / 4) * (g.y / 4) + g.x / 4) * 8;
    EXPECT_EQ(std::count(goneBlock, goneBlock + 8, 0), 8);
}

// A source that cannot be decoded leaves transparent black in its area, not the
// pixels of the texture decoded before it through the same temporary image.
TEST_F(TextureAtlas, UndecodableSourceLeavesItsAreaCleared)
{
    // Listed before the unreadable texture and equal in size, so red left in a shared temporary
    // image would cover the whole area checked below.
    auto red = MakeDXTTexture(16, 16, kTexFormatDXT1, 0xF800);
    auto gone = MakeTexture(16, 16, kTexFormatARGB32, { 0, 255, 0, 255 });
    gone->SetIsReadable(false);
    gone->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(gone->GetRawImageData(), nullptr);
    Texture2D* textures[2] = { red.get(), gone.get() };
    Rectf rects[2];
    Texture2D atlas(kMemTexture);
    ASSERT_TRUE(PackTextureAtlas(&atlas, 2048, 2, textures, rects, 0, false, false));
    EXPECT_TRUE(Logged("Texture is not accessible."));
    const PixelRect r = ToPixels(rects[0], atlas);
    EXPECT_EQ(PixelAt(atlas, r.x + 8, r.y + 8), (Colour { 255, 0, 0, 255 }));
    const PixelRect g = ToPixels(rects[1], atlas);
    // Checks all 256 texels, since leftovers might cover only part of the area.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            ASSERT_EQ(PixelAt(atlas, g.x + x, g.y + y), (Colour { 0, 0, 0, 0 })) << x << "," << y;
}

TEST_F(TextureAtlas, SixteenBitSourcesKeepASixteenBitAtlasTheDeviceSupports)
{
    auto argb = MakeTexture(8, 8, kTexFormatARGB4444, { 255, 0, 0, 255 });
    auto rgba = MakeTexture(8, 8, kTexFormatRGBA4444, { 0, 255, 0, 255 });
    auto full = MakeTexture(8, 8, kTexFormatRGBA32, { 0, 0, 255, 255 });
    // The first source is ARGB4444 in each case. The atlas takes that format if the device
    // supports it, else RGBA4444, else ARGB32; a 32-bit second source leads to ARGB32 even where
    // both 16-bit formats are supported.
    struct Case { Texture2D* second; bool supportsARGB; bool supportsRGBA; int format; };
    const Case cases[] = {
        { rgba.get(), true, true, kTexFormatARGB4444 },
        { rgba.get(), false, true, kTexFormatRGBA4444 },
        { rgba.get(), false, false, kTexFormatARGB32 },
        { full.get(), true, true, kTexFormatARGB32 },
    };
    for (const Case& c : cases)
    {
        // Set before each pack, because the atlas format is chosen from these flags. TearDown
        // restores them.
        GetDeviceCaps().textureFormatSupported[kTexFormatARGB4444] = c.supportsARGB;
        GetDeviceCaps().textureFormatSupported[kTexFormatRGBA4444] = c.supportsRGBA;
        Texture2D* textures[2] = { argb.get(), c.second };
        Rectf rects[2];
        Texture2D atlas(kMemTexture);
        ASSERT_TRUE(PackTextureAtlas(&atlas, 2048, 2, textures, rects, 0, false, false));
        EXPECT_EQ(atlas.GetTextureFormat(), c.format) << c.supportsARGB << c.supportsRGBA;
        const PixelRect p = ToPixels(rects[0], atlas);
        // The first texture holds 4-bit channels; widening one to a byte zero-fills its low bits.
        EXPECT_EQ(PixelAt(atlas, p.x + 4, p.y + 4), (Colour { 0xF0, 0, 0, 0xF0 }));
    }
}

// Two 64 x 64 textures never fit a 64 x 64 maximum: each round shrinks them to
// three quarters (48, 36, 27) until both fit side by side.
TEST_F(TextureAtlas, TexturesShrinkUntilTheyFitTheMaximum)
{
    auto red = MakeTexture(64, 64, kTexFormatRGBA32, { 255, 0, 0, 255 });
    auto blue = MakeTexture(64, 64, kTexFormatRGBA32, { 0, 0, 255, 255 });
    Texture2D* textures[2] = { red.get(), blue.get() };
    Rectf rects[2];
    Texture2D atlas(kMemTexture);
    // Side by side the pair needs 128, 96, 72 and then 54 columns, so 27 is the first size that
    // fits into 64.
    ASSERT_TRUE(PackTextureAtlas(&atlas, 64, 2, textures, rects, 0, false, false));
    EXPECT_EQ(atlas.GetDataWidth(), 64);
    EXPECT_EQ(atlas.GetDataHeight(), 64);
    const Colour colours[2] = { { 255, 0, 0, 255 }, { 0, 0, 255, 255 } };
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ(rects[i].width, 27.0f / 64.0f) << i;
        EXPECT_FLOAT_EQ(rects[i].height, 27.0f / 64.0f) << i;
        const PixelRect p = ToPixels(rects[i], atlas);
        // 13 is the middle of 27 texels, away from edges where scaling could mix in other values.
        EXPECT_EQ(PixelAt(atlas, p.x + 13, p.y + 13), colours[i]) << i;
    }
    EXPECT_FALSE(Overlap(ToPixels(rects[0], atlas), ToPixels(rects[1], atlas)));
}
