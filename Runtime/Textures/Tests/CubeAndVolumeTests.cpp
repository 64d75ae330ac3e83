// Cube maps and volume textures: their initialisation rules and messages, what
// their uploads send, and the refusals that keep uploads inside their pixels.

#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
using CubeAndVolume = TextureTest;

TEST_F(CubeAndVolume, CubemapFacesMustBeSquarePowersOfTwo)
{
    Cubemap* cube = Make<Cubemap>();
    // 64 and 32 are both powers of two, so only the square rule can refuse this. The 48 x 48
    // request below is square, so only the power-of-two rule can.
    EXPECT_FALSE(cube->InitTexture(64, 32, kTexFormatRGBA32, 0, 6, 0));
    EXPECT_TRUE(log.Contains("Cubemap faces must be square"));
    EXPECT_FALSE(cube->InitTexture(48, 48, kTexFormatRGBA32, 0, 6, 0));
    EXPECT_TRUE(log.Contains("Texture has non-power of two size"));
    // An image count of 1 is passed on purpose: a cube map has six faces whatever the caller asks
    // for, which the data size of 6 * 16384 = 98304 bytes confirms.
    ASSERT_TRUE(cube->InitTexture(64, 64, kTexFormatRGBA32, 0, 1, 0));
    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->GetRawImageDataSize(), size_t(6 * 64 * 64 * 4));
    EXPECT_EQ(cube->GetDimension(), 4);
}

TEST_F(CubeAndVolume, CubeUploadsAreClampedAndUnreadableOnesDropTheirPixels)
{
    Cubemap* cube = Make<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, kTextureInitMipMaps, 6, 0));
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapRepeat);
    // Set after the initialisation and before the upload, because it is the upload of an
    // unreadable texture that drops the pixels.
    cube->SetIsReadable(false);
    const int faceBytes = cube->GetCompleteImageSize();
    // The face holds its whole mip chain of 8, 4, 2 and 1 pixels a side: 85 pixels of 4 bytes, 340
    // in all.
    EXPECT_EQ(faceBytes, (64 + 16 + 4 + 1) * 4);
    device.calls.clear();
    cube->UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(Count("UploadTextureCube"), 1u);
    const RecordingGfxDevice::Call upload = device.CallsNamed("UploadTextureCube")[0];
    // The size sent is that of one face, 340 bytes, not the 2040 of all six.
    EXPECT_EQ(upload.ints[1], faceBytes);
    EXPECT_EQ(upload.ints[2], 8);
    EXPECT_EQ(upload.ints[4], 4);
    EXPECT_EQ(Count("UploadTexture2D"), 0u);
    // The upload itself changes the wrap mode, which was still repeat after the initialisation.
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(cube->GetRawImageData(), nullptr);
    EXPECT_EQ(cube->GetCompleteImageSize(), 0);
    // Without pixels there is nothing to rebuild, and the call must return without logging a
    // complaint.
    cube->RebuildMipMap();
    EXPECT_FALSE(log.Contains("Rebuilding"));
}

TEST_F(CubeAndVolume, ACubeWithoutSixFacesIsNotUploaded)
{
    // A 2D texture's stored form read as a cube map: one face where six are uploaded.
    Texture2D* flat = Make<Texture2D>();
    ASSERT_TRUE(flat->InitTexture(4, 4, kTexFormatRGBA32, kTextureInitMipMaps, 1, 0));
    Cubemap* cube = Make<Cubemap>();
    // The qualified call goes past Cubemap's own initialisation, which would force six faces, and
    // leaves a cube map with five. Its faces are square, so only the face count can trip the
    // checks below.
    ASSERT_TRUE(cube->Texture2D::InitTexture(4, 4, kTexFormatRGBA32, kTextureInitMipMaps, 5, 0));
    device.calls.clear();
    cube->UploadTexture(true);
    EXPECT_TRUE(log.Contains("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"));
    EXPECT_EQ(Count("UploadTextureCube"), 0u);
    // Rebuilding has its own face check and message, separate from the one in the upload.
    cube->RebuildMipMap();
    EXPECT_TRUE(log.Contains("Cubemap must have 6 faces"));
}

TEST_F(CubeAndVolume, VolumeSizesFormatsAndDataSizes)
{
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 4, 16, kTexFormatAlpha8, false));
    EXPECT_EQ(volume->GetDataSize(), 256u);
    ASSERT_TRUE(volume->InitTexture(4, 4, 16, kTexFormatAlpha8, true));
    // Every axis halves down to 1: 4x4x16, 2x2x8, 1x1x4, 1x1x2 and 1x1x1 give 256 + 32 + 4 + 2 + 1
    // = 295 bytes in five levels.
    EXPECT_EQ(volume->GetDataSize(), 295u);
    EXPECT_EQ(volume->CountMipmaps(), 5);

    // Each case breaks one rule only, so its message shows which check refused it: 6 is not a
    // power of two, 2048 is one but too large, and the last has good sizes with a compressed
    // format.
    struct Case
    {
        int width, height, depth, format;
        const char* message;
    } refused[] = {
        {6, 4, 4, kTexFormatAlpha8, "Texture3D has non-power of two size"},
        {2048, 4, 4, kTexFormatAlpha8, "Texture3D has out of range width / height / depth"},
        {4, 4, 4, kTexFormatDXT1, "Invalid texture format for Texture3D"},
    };
    for (const Case& c : refused)
    {
        // Cleared so that a message left by an earlier case cannot satisfy this one.
        log.Clear();
        EXPECT_FALSE(volume->InitTexture(c.width, c.height, c.depth, c.format, false)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        // A refused initialisation leaves the volume as it was, with the 295 bytes of the last
        // successful one.
        EXPECT_EQ(volume->GetDataSize(), 295u);
    }
    // 1024^3 pixels of 16 bytes do not fit a 32-bit size.
    EXPECT_EQ(Texture3D::ComputeDataSize(1024, 1024, 1024, kTexFormatARGBFloat, false), 0u);
    // The size is 2^34 bytes, which cut to 32 bits would be 0; the initialisation must refuse it
    // rather than allocate too little.
    EXPECT_FALSE(volume->InitTexture(1024, 1024, 1024, kTexFormatARGBFloat, false));
    EXPECT_EQ(volume->GetDataSize(), 295u);
}

TEST_F(CubeAndVolume, VolumesWithoutDeviceSupportKeepTheirPixels)
{
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
    // One value throughout means that scaling 2 x 2 pixels up to 4 x 4 gives 200 again, however
    // the pixels are filtered.
    for (uint32_t i = 0; i < volume->GetDataSize(); ++i)
        volume->GetImageData()[i] = 200;
    GetDeviceCaps().hasTexture3D = false;
    device.calls.clear();
    volume->UpdateImageData(false);
    EXPECT_EQ(Count("UploadTexture3D"), 0u);
    EXPECT_FALSE(volume->IsUploaded());
    OwnedImageBuffer image(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(volume->ExtractScaledImage(image, 0));
    EXPECT_EQ(image.GetImageData()[0], 200);

    // The same volume uploads once support is there, which works only because the skipped upload
    // kept its pixels.
    GetDeviceCaps().hasTexture3D = true;
    volume->UpdateImageData(false);
    ASSERT_EQ(Count("UploadTexture3D"), 1u);
    EXPECT_EQ(device.CallsNamed("UploadTexture3D")[0].ints[3], 2);
    EXPECT_TRUE(volume->IsUploaded());
}
}
