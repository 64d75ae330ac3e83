// Texture2D: initialisation limits, device sizes and what each upload sends
// (as it is, scaled with a padded copy, padded as the main image), mip levels
// skipped by the master limit, pixel access and its messages, readability.

#include <cstring>

#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
// Follows a texture from InitTexture through pixel writes to what the recording device receives.
// Gradient stores each pixel's coordinates in its colour, so PixelOf can tell from an upload
// whether the image was scaled, padded or sent as it is. Device capabilities and the master limit
// are global state and must be set before the upload they should affect; recorded calls are
// cleared just before the step being checked. The later tests cover pixel access, loss of
// readability and block decoding.
class Texture2DTest : public TextureTest
{
protected:
    // A texture whose level-0 RGBA32 pixel (x, y) is (x, y, 7, 255).
    Texture2D* Gradient(int width, int height, bool mipMaps)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, mipMaps ? kTextureInitMipMaps : 0, 1, 0));
        uint8_t* pixel = texture->GetRawImageData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, pixel += 4)
            {
                // A coordinate fits a byte only below 256; the largest side used here is 100.
                pixel[0] = uint8_t(x);
                pixel[1] = uint8_t(y);
                pixel[2] = 7;
                pixel[3] = 255;
            }
        // Only level 0 was written, so any lower levels have to be derived from it.
        texture->RebuildMipMap();
        return texture;
    }

    // Finds a pixel in level 0 of a 4-byte upload, using the uploaded width in ints[3] as the row
    // length: 100 for an image sent as it is, 128 for a scaled or padded one. The pointer leads
    // into the call's own data, so the call has to outlive it.
    static const uint8_t* PixelOf(const RecordingGfxDevice::Call& upload, int x, int y)
    {
        return upload.data.data() + (size_t(y) * size_t(upload.ints[3]) + size_t(x)) * 4;
    }
};

TEST_F(Texture2DTest, InitialisationLimits)
{
    Texture2D* texture = Make<Texture2D>();
    // 10000 is the largest side accepted; one more is refused.
    EXPECT_TRUE(texture->InitTexture(10000, 1, kTexFormatAlpha8, 0, 1, 0));
    EXPECT_FALSE(texture->InitTexture(10001, 1, kTexFormatAlpha8, 0, 1, 0));
    EXPECT_TRUE(log.Contains("Texture has out of range width / height"));
    EXPECT_FALSE(texture->InitTexture(4, 4, 15, 0, 1, 0));
    EXPECT_TRUE(log.Contains("TextureFormat is invalid!"));
    // The refused calls left the earlier size in place.
    EXPECT_EQ(texture->GetDataWidth(), 10000);
    // Sizes whose byte count does not fit 32 bits are refused without a message.
    log.Clear();
    // At 16 bytes a pixel one image takes 1.6 billion bytes and four take 6.4 billion, past the
    // 32-bit limit of 4294967295.
    EXPECT_FALSE(texture->InitTexture(10000, 10000, kTexFormatARGBFloat, 0, 4, 0));
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Texture2DTest, RestrictedDeviceUploadsAsItIsOrScaledWithAPaddedCopy)
{
    // This level accepts 100 x 60 without mipmaps, but a mipmapped texture has to go to powers of
    // two.
    GetDeviceCaps().npotSupport = 1;
    Texture2D* plain = Gradient(100, 60, false);
    device.calls.clear();
    plain->UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(Count("UploadTexture2D"), 1u);
    // A copy, so it stays valid whatever the device records later.
    RecordingGfxDevice::Call upload = device.CallsNamed("UploadTexture2D")[0];
    EXPECT_EQ(upload.ints[0], int(plain->GetTextureID()));
    EXPECT_EQ(upload.ints[3], 100);
    EXPECT_EQ(upload.ints[4], 60);
    // Masked, because other flags may be set beside the ones checked.
    EXPECT_EQ(upload.ints[7] & kUploadTextureFull, kUploadTextureFull);
    EXPECT_EQ(plain->GetWrapMode(), kTexWrapClamp);
    EXPECT_FLOAT_EQ(plain->GetTexelSizeX(), 1.0f / 100.0f);

    Texture2D* mipped = Gradient(100, 60, true);
    // Each side rounds up to the next power of two: 100 to 128 and 60 to 64.
    EXPECT_EQ(mipped->GetGLWidth(), 128);
    EXPECT_EQ(mipped->GetGLHeight(), 64);
    device.calls.clear();
    mipped->UpdateImageDataDontTouchMipmap();
    // The scaled image goes first, to the main texture ID, then the padded one to the separate
    // unscaled ID.
    ASSERT_EQ(Count("UploadTexture2D"), 2u);
    const RecordingGfxDevice::Call scaled = device.CallsNamed("UploadTexture2D")[0];
    const RecordingGfxDevice::Call padded = device.CallsNamed("UploadTexture2D")[1];
    EXPECT_EQ(scaled.ints[0], int(mipped->GetTextureID()));
    EXPECT_EQ(padded.ints[0], int(mipped->GetUnscaledTextureIDValue()));
    EXPECT_EQ(mipped->GetUnscaledTextureID(), mipped->GetUnscaledTextureIDValue());
    for (const RecordingGfxDevice::Call* call : {&scaled, &padded})
    {
        EXPECT_EQ(call->ints[3], 128);
        EXPECT_EQ(call->ints[4], 64);
        // A 128-pixel side gives 8 levels, from 128 down to 1.
        EXPECT_EQ(call->ints[6], 8);
    }
    // The padded copy holds the pixels unscaled and repeats the last column and row.
    EXPECT_EQ(PixelOf(padded, 42, 17)[0], 42);
    EXPECT_EQ(PixelOf(padded, 42, 17)[1], 17);
    EXPECT_EQ(PixelOf(padded, 120, 17)[0], 99);
    EXPECT_EQ(PixelOf(padded, 42, 63)[1], 59);
    // The scaled copy stretches the image over the whole device size.
    EXPECT_EQ(PixelOf(scaled, 0, 0)[0], 0);
    // The far corner holds the last source pixel (99, 59); the tolerance of 1 allows for rounding
    // in the scaler.
    EXPECT_NEAR(PixelOf(scaled, 127, 63)[0], 99, 1);
    EXPECT_NEAR(PixelOf(scaled, 127, 63)[1], 59, 1);
    // The texel size follows the device width of 128, not the stored 100.
    EXPECT_FLOAT_EQ(mipped->GetTexelSizeX(), 1.0f / 128.0f);
    // Both images get the sampler settings.
    bool unscaledApplied = false;
    for (const RecordingGfxDevice::Call& call : device.CallsNamed("SetTextureParams"))
        unscaledApplied |= call.ints[0] == int(mipped->GetUnscaledTextureIDValue());
    EXPECT_TRUE(unscaledApplied);
}

TEST_F(Texture2DTest, BlockFormatsRoundSidesToWholeBlocks)
{
    // Blocks are 4 pixels wide, so 102 rounds up to 26 blocks, 104 pixels, while 60 is already 15
    // whole blocks.
    EXPECT_EQ(GetTextureDeviceSize(102, false, kTexFormatDXT1), 104);
    EXPECT_EQ(GetTextureDeviceSize(60, false, kTexFormatDXT1), 60);
    GetDeviceCaps().npotSupport = 0;
    // Without support for other sizes the power of two takes over from block rounding.
    EXPECT_EQ(GetTextureDeviceSize(102, false, kTexFormatDXT1), 128);
    EXPECT_EQ(GetTextureDeviceSize(100, false, kTexFormatRGBA32), 128);
}

TEST_F(Texture2DTest, LightmapFormatSixUploadsThePaddedCopyAsTheMainImage)
{
    GetDeviceCaps().npotSupport = 0;
    Texture2D* texture = Gradient(100, 60, false);
    // Set before the upload, since it decides which image is sent.
    texture->SetLightmapFormat(kLightmapFormatPaddedMain);
    device.calls.clear();
    texture->UpdateImageDataDontTouchMipmap();
    // One upload only: the padded image takes the place of the scaled one instead of joining it.
    ASSERT_EQ(Count("UploadTexture2D"), 1u);
    const RecordingGfxDevice::Call upload = device.CallsNamed("UploadTexture2D")[0];
    EXPECT_EQ(upload.ints[0], int(texture->GetTextureID()));
    EXPECT_EQ(upload.ints[9], kLightmapFormatPaddedMain);
    // Column 120 repeats the last source column, 99; a stretched image would hold about 94 there.
    EXPECT_EQ(PixelOf(upload, 120, 10)[0], 99);
    EXPECT_FALSE(texture->IsUnscaledUploaded());
    // With no separate unscaled image the main ID is returned.
    EXPECT_EQ(texture->GetUnscaledTextureID(), texture->GetTextureID());
}

TEST_F(Texture2DTest, MasterLimitSkipsTopLevels)
{
    Texture::SetMasterTextureLimit(2, false);
    struct Case
    {
        int size;
        bool mipMaps;
        // A 16-pixel texture can skip both levels asked for. A 2-pixel one has levels 2 and 1 and
        // must keep the last, so it skips one; without mipmaps nothing can be skipped.
        int skipped;
    } cases[] = {{16, true, 2}, {2, true, 1}, {16, false, 0}};
    for (const Case& c : cases)
    {
        Texture2D* texture = Gradient(c.size, c.size, c.mipMaps);
        device.calls.clear();
        texture->UpdateImageDataDontTouchMipmap();
        // at() throws if no upload was recorded, where an index would read past the end.
        EXPECT_EQ(device.CallsNamed("UploadTexture2D").at(0).ints[8], c.skipped) << c.size;
    }
}

TEST_F(Texture2DTest, PixelAccessAndItsMessages)
{
    Texture2D* texture = Gradient(4, 4, false);
    const ColorRGBA red(1, 0, 0, 1);
    ColorRGBA block[4] = {red, red, red, red};
    texture->SetPixels(1, 1, 2, 2, 4, block, 0, 0);
    // Position 1.5 on both axes falls inside the red block at 1..2, so filtering mixes in no
    // gradient pixel.
    ColorRGBA sample = texture->GetPixelBilinear(0, 1.5f / 4.0f, 1.5f / 4.0f);
    EXPECT_FLOAT_EQ(sample.r, 1.0f);
    EXPECT_FLOAT_EQ(sample.g, 0.0f);

    // All 64 bytes, 4 x 4 pixels of 4 bytes, are kept to prove that the refused writes below
    // change nothing.
    std::vector<uint8_t> before(texture->GetRawImageData(), texture->GetRawImageData() + 64);
    // The last argument is the image index and the one before it the mip level; this texture has
    // only 0 for each.
    texture->SetPixels(0, 0, 1, 1, 1, block, 0, 1);
    EXPECT_TRUE(log.Contains("SetPixels called on an undefined image (valid values are 0 - 0"));
    texture->SetPixels(0, 0, 1, 1, 1, block, 1, 0);
    EXPECT_TRUE(log.Contains("Invalid mip level"));
    EXPECT_EQ(std::memcmp(before.data(), texture->GetRawImageData(), 64), 0);
    // A refused read still returns a colour, with full red here, so only the message reveals the
    // error.
    EXPECT_EQ(texture->GetPixelBilinear(2, 0.5f, 0.5f).r, 1.0f);
    EXPECT_TRUE(log.Contains("GetPixelBilinear called on an undefined image (valid values are 0 - 0"));

    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT1, false));
    EXPECT_TRUE(log.Contains("Can't resize to a compressed texture format"));
    // A resize may change the format as well, as long as the new one is not compressed.
    EXPECT_TRUE(texture->Resize(8, 2, kTexFormatAlpha8, false));
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
}

TEST_F(Texture2DTest, UnreadableTexturesDropTheirPixelsAfterUpload)
{
    Texture2D* texture = Gradient(4, 4, false);
    texture->SetName("Stone");
    // Changes nothing until the next upload, which then drops the pixels.
    texture->SetIsReadable(false);
    texture->UpdateImageDataDontTouchMipmap();
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_FALSE(texture->CheckReadable());
    EXPECT_TRUE(log.Contains("Texture 'Stone' is not readable, the texture memory can not be accessed from scripts."));
    // Green in this gradient does not exceed 3 of 255, so a full 1.0 can only be the fallback
    // colour.
    EXPECT_EQ(texture->GetPixelBilinear(0, 0.5f, 0.5f).g, 1.0f);
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatRGBA32, false));
    EXPECT_TRUE(log.Contains("Texture is not readable."));

    // A texture that was never initialised gets a message of its own, distinct from the unreadable
    // one.
    Texture2D* empty = Make<Texture2D>();
    empty->SetName("Empty");
    EXPECT_FALSE(empty->CheckReadable());
    EXPECT_TRUE(log.Contains("Texture 'Empty' has no data"));
}

TEST_F(Texture2DTest, ApplyWithNoLongerReadableLeavesTheTextureToItself)
{
    Texture2D* texture = Gradient(8, 8, true);
    device.calls.clear();
    texture->Apply(true, true);
    EXPECT_EQ(Count("UploadTexture2D"), 1u);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    // With its pixels gone the texture cannot be uploaded again, so reloads have to pass over it.
    EXPECT_TRUE(texture->IsUnreloadable());
    device.calls.clear();
    // Changing the limit with a reload would normally send textures again. Here the device holds
    // the only copy, so it may be neither replaced nor deleted.
    Texture::SetMasterTextureLimit(1, true);
    EXPECT_EQ(CountFor("UploadTexture2D", *texture), 0u);
    EXPECT_EQ(CountFor("DeleteTexture", *texture), 0u);
}

TEST_F(Texture2DTest, CompressedLevelsDecodeThroughTheBlockDecoders)
{
    struct Case
    {
        // The sizes are whole blocks: two 4 x 4 blocks for ETC2, and 8 x 8 for PVRTC.
        int format, width, height;
    } cases[] = {{kTexFormatETC2_RGB, 8, 4}, {kTexFormatPVRTC_RGBA4, 8, 8}};
    for (const Case& c : cases)
    {
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, c.format, 0, 1, 0));
        // A fixed pattern, 11, 48, 85 and so on, cut to a byte. As 37 is odd it does not repeat
        // within 256 bytes, so the blocks differ from one another.
        for (size_t i = 0; i < texture->GetRawImageDataSize(); ++i)
            texture->GetRawImageData()[i] = uint8_t(i * 37 + 11);
        std::vector<uint8_t> decoded(size_t(c.width * c.height) * 4, 0), expected(decoded.size(), 0);
        ASSERT_TRUE(texture->DecodeMipToRGBA32(0, decoded.data())) << c.format;
        // The reference comes from calling the decoder directly on the same bytes, so this checks
        // that the texture passes on the right data, format and size.
        ASSERT_TRUE(DecompressImage(c.format, c.width, c.height, texture->GetRawImageData(), c.width, c.height,
                                    expected.data()));
        EXPECT_EQ(decoded, expected) << c.format;
        ImageBuffer view;
        // A compressed level cannot be handed out as a plain pixel view; it has to be decoded.
        EXPECT_FALSE(texture->ExtractImage(view, 0, 0));
    }
}
}
