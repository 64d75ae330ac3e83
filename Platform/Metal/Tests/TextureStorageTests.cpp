// Textures on the recording backend: what descriptors Metal refuses, and how
// regions of every layout (plain pixels, 4 x 4 blocks, whole PVRTC levels,
// cube faces, depth slices) go in and come back out.

#include <cstring>
#include <numeric>
#include <vector>

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/Device.h"
#include "Platform/Metal/RecordingBackend.h"

namespace
{
// Sample count and array length are not set here, so they keep the descriptor's defaults.
mtl::TextureDescriptor Descriptor(uint32_t type, uint32_t format, uint64_t width, uint64_t height, uint64_t depth,
                                  uint64_t levels)
{
    mtl::TextureDescriptor descriptor =
        mtl::TextureDescriptor::New(mtl::Bundle::Framework().ClassNamed("MTLTextureDescriptor"));
    descriptor.SetTextureType(type);
    descriptor.SetPixelFormat(format);
    descriptor.SetWidth(width);
    descriptor.SetHeight(height);
    descriptor.SetDepth(depth);
    descriptor.SetMipmapLevelCount(levels);
    return descriptor;
}

// Counts from 1, so a read that copies nothing into a zeroed vector cannot pass for a match.
// Values wrap to 0 after 255.
std::vector<uint8_t> Counting(size_t size)
{
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t(1));
    return bytes;
}

// googletest builds a new fixture for each test, so each one starts with a fresh device and its
// own list of validation errors.
struct TextureStorage : ::testing::Test
{
    mtl::Device device = mtl::CreateRecordingDevice();
};

TEST_F(TextureStorage, DescriptorsMetalRefusesMakeNoTexture)
{
    // A full chain halves the largest side down to 1. 16 x 8 gives 16, 8, 4, 2, 1, so 5 levels
    // pass and 6 do not. The 4 x 4 x 8 volume gets 4 levels from its depth (8, 4, 2, 1), where 4 x
    // 4 alone would give 3.
    const struct
    {
        uint32_t type, format;
        uint64_t width, height, depth, levels;
        bool made;
        const char* what;
    } cases[] = {
        {mtl::kTextureType2D, mtl::kPixelFormatRGBA8Unorm, 16, 8, 1, 5, true, "a full chain"},
        {mtl::kTextureType2D, mtl::kPixelFormatRGBA8Unorm, 16, 8, 1, 6, false, "more levels than the chain"},
        {mtl::kTextureTypeCube, mtl::kPixelFormatRGBA8Unorm, 16, 16, 1, 1, true, "a square cube"},
        {mtl::kTextureTypeCube, mtl::kPixelFormatRGBA8Unorm, 16, 8, 1, 1, false, "a cube that is not square"},
        {mtl::kTextureType3D, mtl::kPixelFormatRGBA8Unorm, 4, 4, 8, 4, true, "a volume counts its depth"},
        {mtl::kTextureType2D, mtl::kPixelFormatRGBA8Unorm, 4, 4, 2, 1, false, "a 2D texture with depth"},
        {mtl::kTextureType2D, mtl::kPixelFormatETC2_RGB8, 20, 12, 1, 1, true, "ETC2 of any size"},
        {mtl::kTextureType2D, mtl::kPixelFormatRGBA8Unorm, 16385, 1, 1, 1, false, "wider than Metal goes"},
        {mtl::kTextureType2D, 3, 4, 4, 1, 1, false, "a format number Metal does not have"},
    };
    for (const auto& c : cases)
    {
        mtl::Texture texture = device.NewTexture(Descriptor(c.type, c.format, c.width, c.height, c.depth, c.levels));
        EXPECT_EQ(static_cast<bool>(texture), c.made) << c.what;
    }
}

TEST_F(TextureStorage, BlockRegionsGoInOnBlockBordersAndComeBackOut)
{
    // 12 x 8 ETC2: 3 x 2 blocks of 8 bytes; the last level (3 x 2) is one block.
    mtl::Texture texture = device.NewTexture(Descriptor(mtl::kTextureType2D, mtl::kPixelFormatETC2_RGB8, 12, 8, 1, 3));
    ASSERT_TRUE(texture);
    const std::vector<uint8_t> level0 = Counting(3 * 2 * 8);
    texture.ReplaceRegion(mtl::Region::Make2D(0, 0, 12, 8), 0, level0.data(), 24);
    std::vector<uint8_t> back(level0.size());
    texture.GetBytes(back.data(), 24, mtl::Region::Make2D(0, 0, 12, 8), 0);
    EXPECT_EQ(back, level0);

    // The middle block of the bottom row alone, with a wider row stride.
    const std::vector<uint8_t> block = {9, 9, 9, 9, 9, 9, 9, 9};
    // The region is one row of blocks high, so the stride of 64 is never stepped over and the 8
    // source bytes are enough.
    texture.ReplaceRegion(mtl::Region::Make2D(4, 4, 4, 4), 0, block.data(), 64);
    std::vector<uint8_t> one(8);
    texture.GetBytes(one.data(), 8, mtl::Region::Make2D(4, 4, 4, 4), 0);
    EXPECT_EQ(one, block);
    texture.GetBytes(back.data(), 24, mtl::Region::Make2D(0, 0, 12, 8), 0);
    // Rows of blocks take 24 bytes, so the replaced block is at 24 + 8 = 32. The bytes before it
    // must be unchanged.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 32, level0.begin())) << "the rest stays";

    const std::vector<uint8_t> tail = {7, 7, 7, 7, 7, 7, 7, 7};
    // 3 x 2 is no multiple of the 4 x 4 block, but the region ends at the level's edge, which the
    // border rule allows.
    texture.ReplaceRegion(mtl::Region::Make2D(0, 0, 3, 2), 2, tail.data(), 8);
    texture.GetBytes(one.data(), 8, mtl::Region::Make2D(0, 0, 3, 2), 2);
    EXPECT_EQ(one, tail) << "a level smaller than a block is one block";
    // The message is evaluated only when the check fails, and then the list is not empty, so
    // front() has an element.
    EXPECT_TRUE(device.ValidationErrors().empty()) << device.ValidationErrors().front();

    // In order: x 2 is no multiple of 4; width 6 neither fills blocks nor ends at 12; 12 pixels
    // need 24 bytes a row and not 16; 8 + 8 goes past 12; and the levels end at 2.
    const struct
    {
        mtl::Region region;
        uint64_t level, bytesPerRow;
        const char* what;
    } refused[] = {
        {mtl::Region::Make2D(2, 0, 4, 4), 0, 8, "off the block border"},
        {mtl::Region::Make2D(0, 0, 6, 4), 0, 16, "a part block inside the level"},
        {mtl::Region::Make2D(0, 0, 12, 8), 0, 16, "rows shorter than the region's blocks"},
        {mtl::Region::Make2D(8, 0, 8, 4), 0, 16, "past the level's edge"},
        {mtl::Region::Make2D(0, 0, 1, 1), 3, 8, "a level the texture does not have"},
    };
    for (const auto& r : refused)
    {
        // Cleared for each row so that the count is that row's own. Exactly one error is expected,
        // because ReplaceRegion stops at the first check that fails.
        device.ClearValidationErrors();
        texture.ReplaceRegion(r.region, r.level, level0.data(), r.bytesPerRow);
        EXPECT_EQ(device.ValidationErrors().size(), 1u) << r.what;
    }
}

TEST_F(TextureStorage, PVRTCLevelsGoInWholeWithNoStrides)
{
    // 4 bits a pixel: a 16 x 16 level is 128 bytes; 4 x 4 takes the minimum of 2 x 2 blocks.
    mtl::Texture texture =
        device.NewTexture(Descriptor(mtl::kTextureType2D, mtl::kPixelFormatPVRTC_RGBA_4BPP, 16, 16, 1, 3));
    ASSERT_TRUE(texture);
    // 256 pixels at 4 bits are 128 bytes. A 4 x 4 image would fill one block of 8 bytes, but the
    // minimum of 2 x 2 blocks makes it 32. At 2 bits, 8 x 8 covers 1 x 2 blocks and is raised to
    // the same 32.
    EXPECT_EQ(mtl::ImageBytesOf(mtl::kPixelFormatPVRTC_RGBA_4BPP, 16, 16), 128u);
    EXPECT_EQ(mtl::ImageBytesOf(mtl::kPixelFormatPVRTC_RGBA_4BPP, 4, 4), 32u);
    EXPECT_EQ(mtl::ImageBytesOf(mtl::kPixelFormatPVRTC_RGB_2BPP, 8, 8), 32u) << "2 bits: blocks of 8 x 4";
    const std::vector<uint8_t> level2 = Counting(32);
    texture.ReplaceRegion(mtl::Region::Make2D(0, 0, 4, 4), 2, 0, level2.data(), 0, 0);
    std::vector<uint8_t> back(32);
    texture.GetBytes(back.data(), 0, mtl::Region::Make2D(0, 0, 4, 4), 2);
    EXPECT_EQ(back, level2);
    EXPECT_TRUE(device.ValidationErrors().empty());
    // Both calls are refused before pixels are read, so the 32 bytes of level2 need not cover
    // level 0.
    texture.ReplaceRegion(mtl::Region::Make2D(0, 0, 16, 16), 0, 0, level2.data(), 32, 0);
    texture.ReplaceRegion(mtl::Region::Make2D(0, 0, 8, 8), 0, 0, level2.data(), 0, 0);
    EXPECT_EQ(device.ValidationErrors().size(), 2u) << "a row stride, and part of a level";
}

TEST_F(TextureStorage, CubeFacesAndVolumeSlicesKeepTheirOwnPixels)
{
    mtl::Texture cube = device.NewTexture(Descriptor(mtl::kTextureTypeCube, mtl::kPixelFormatRGBA8Unorm, 2, 2, 1, 2));
    ASSERT_TRUE(cube);
    // Each face is filled with its own value, 1 to 6, and read back only after all are written, so
    // faces that shared storage would show.
    for (uint8_t face = 0; face < 6; ++face)
    {
        const std::vector<uint8_t> pixels(16, uint8_t(face + 1));
        cube.ReplaceRegion(mtl::Region::Make2D(0, 0, 2, 2), 0, face, pixels.data(), 8, 16);
    }
    const std::vector<uint8_t> small = {50, 51, 52, 53};
    // Writes the smaller level of the last face before the loop below reads level 0, so a write
    // that spilled into level 0 of a face would be caught there.
    cube.ReplaceRegion(mtl::Region::Make2D(0, 0, 1, 1), 1, 5, small.data(), 4, 4);
    for (uint8_t face = 0; face < 6; ++face)
    {
        std::vector<uint8_t> back(16);
        cube.GetBytes(back.data(), 8, 0, mtl::Region::Make2D(0, 0, 2, 2), 0, face);
        EXPECT_EQ(back, std::vector<uint8_t>(16, uint8_t(face + 1))) << "face " << int(face);
    }
    std::vector<uint8_t> texel(4);
    cube.GetBytes(texel.data(), 4, 0, mtl::Region::Make2D(0, 0, 1, 1), 1, 5);
    EXPECT_EQ(texel, small);

    mtl::Texture volume = device.NewTexture(Descriptor(mtl::kTextureType3D, mtl::kPixelFormatR8Unorm, 2, 2, 4, 1));
    ASSERT_TRUE(volume);
    const std::vector<uint8_t> slices = Counting(16);
    // A volume is addressed by the region's z while the slice argument stays 0. Each 2 x 2 slice
    // of one-byte pixels takes 4 bytes, so slice z starts at 4 * z in the source.
    for (uint64_t z = 0; z < 4; ++z)
        volume.ReplaceRegion(mtl::Region{mtl::Origin{0, 0, z}, mtl::Size{2, 2, 1}}, 0, 0, slices.data() + 4 * z, 2, 4);
    std::vector<uint8_t> back(16);
    // One region spans all four slices. With 2 bytes a row and 4 an image they land back to back,
    // in the order of the source.
    volume.GetBytes(back.data(), 2, 4, mtl::Region{mtl::Origin{0, 0, 0}, mtl::Size{2, 2, 4}}, 0, 0);
    EXPECT_EQ(back, slices);
    EXPECT_TRUE(device.ValidationErrors().empty());
    // The depth is 4, so z 4 plus depth 1 reaches 5 and is outside.
    volume.ReplaceRegion(mtl::Region{mtl::Origin{0, 0, 4}, mtl::Size{2, 2, 1}}, 0, 0, slices.data(), 2, 4);
    EXPECT_EQ(device.ValidationErrors().size(), 1u) << "a slice past the depth";
}
}  // namespace
