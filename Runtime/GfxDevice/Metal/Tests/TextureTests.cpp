/*
 * Tests textures on the Metal device: uploads, format conversion, samplers, binding, the entry
 * pool and native objects. The tests upload through the device under an ID, find the entry that ID
 * leads to, and check its texture's shape or read its bytes back. Refused uploads are told apart
 * by whether an entry exists, by the captured log and by the errors the Metal layer records. The
 * binding test instead counts the calls sent to an encoder, so it depends on a render pass being
 * open.
 */
#include <numeric>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/Metal/MetalTextureEntryPool.h"
#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace metaltest
{
namespace
{
class MetalTextureTest : public MetalDeviceTest
{
protected:
    // The caps are global, so they are copied before InitMetalCaps overwrites them, and TearDown
    // puts the copy back. Otherwise the Metal values would stay in place for whatever test runs
    // next.
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        m_Caps = GetDeviceCaps();
        InitMetalCaps(GetDeviceCaps(), "test");
    }
    // Each ID handed out is deleted, including those whose uploads were refused or whose entry is
    // already gone, so DeleteTexture has to accept an ID without an entry.
    void TearDown() override
    {
        for (TextureID id : m_IDs)
            Gfx().DeleteTexture(id);
        GetDeviceCaps() = m_Caps;
        MetalDeviceTest::TearDown();
    }

    // A new ID has no entry yet; an upload, a native object or a placeholder makes one. That is
    // why tests can take a missing entry as proof that an upload made nothing.
    TextureID NewID()
    {
        m_IDs.push_back(Gfx().CreateTextureID());
        return m_IDs.back();
    }
    // Gives an empty texture both when the ID has no entry and when its entry holds no texture. A
    // test that must tell these apart has to look up the entry itself.
    static mtl::Texture TextureOf(TextureID id)
    {
        MetalTextureEntry* entry = FindMetalTextureEntry(id);
        return entry != nullptr ? entry->texture : mtl::Texture();
    }
    // The bytes a level holds, read back through the layer.
    static std::vector<uint8_t> LevelBytes(const mtl::Texture& texture, int level)
    {
        // The shift reaches 0 on the shorter side of a long chain, so each side is held at 1: a 16
        // x 8 texture at level 4 is 1 x 1, not 1 x 0.
        const uint64_t width = std::max<uint64_t>(texture.Width() >> level, 1);
        const uint64_t height = std::max<uint64_t>(texture.Height() >> level, 1);
        std::vector<uint8_t> bytes(mtl::ImageBytesOf(texture.PixelFormat(), width, height));
        // Metal wants 0 bytes per row for PVRTC, whose blocks are not laid out in rows.
        const uint64_t row = mtl::IsPVRTCFormat(texture.PixelFormat()) ? 0 : mtl::RowBytesOf(texture.PixelFormat(), width);
        texture.GetBytes(bytes.data(), row, mtl::Region::Make2D(0, 0, width, height), uint64_t(level));
        return bytes;
    }
    static std::vector<uint8_t> Counting(size_t size)
    {
        std::vector<uint8_t> bytes(size);
        // Byte i holds (i + 1) modulo 256: 1 to 255, then 0, then 1 again. Data copied from a
        // slightly wrong offset therefore does not match.
        std::iota(bytes.begin(), bytes.end(), uint8_t(1));
        return bytes;
    }

    DeviceCaps m_Caps;
    std::vector<TextureID> m_IDs;
};

TEST_F(MetalTextureTest, SkippedLevelsStopAtEightPixelsAndTooLargeTexturesBecomeGrey)
{
    const struct
    {
        // Skipping 2 of 11 levels turns 1024 into 256 and leaves 9. In the second case 8 skips are
        // asked, but halving stops at 8 pixels after 5, so 9 - 5 = 4 levels remain: 8, 4, 2 and 1.
        int size, levels, skip;
        uint64_t madeSize, madeLevels;
    } cases[] = {{1024, 11, 2, 256, 9}, {256, 9, 8, 8, 4}, {64, 7, 0, 64, 7}};
    for (const auto& c : cases)
    {
        const TextureID id = NewID();
        const std::vector<uint8_t> data(ComputeMipmapSize(c.size, c.size, kTexFormatRGBA32, c.levels));
        Gfx().UploadTexture2D(id, kTexDim2D, data.data(), int(data.size()), c.size, c.size, kTexFormatRGBA32, c.levels,
                              0, c.skip, 0, 0);
        const mtl::Texture texture = TextureOf(id);
        ASSERT_TRUE(texture) << c.size;
        EXPECT_EQ(texture.Width(), c.madeSize) << c.size << " skip " << c.skip;
        EXPECT_EQ(texture.MipmapLevelCount(), c.madeLevels) << c.size << " skip " << c.skip;
    }

    const TextureID huge = NewID();
    const uint8_t pixel[4] = {};
    // The call claims 268435456 bytes but passes 4, so the size has to be turned down before the
    // data is read.
    Gfx().UploadTexture2D(huge, kTexDim2D, pixel, 8192 * 8192 * 4, 8192, 8192, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    const mtl::Texture grey = TextureOf(huge);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey.Width(), 1u);
    EXPECT_EQ(grey.PixelFormat(), uint32_t(mtl::kPixelFormatRGBA8Unorm));
    EXPECT_EQ(LevelBytes(grey, 0), (std::vector<uint8_t>{0x80, 0x80, 0x80, 0xFF})) << "opaque mid-grey";
    RegisteredAllocation tracked;
    ASSERT_TRUE(MemoryManager::FindRegisteredAllocation(huge, &tracked));
    // The memory recorded is that of the 1 x 1 replacement, 4 bytes, not the size the caller asked
    // for.
    EXPECT_EQ(tracked.size, 4u);
}

TEST_F(MetalTextureTest, APVRTCCubeMapMakesOnlyTheLevelsOfWholeBlocks)
{
    const TextureID id = NewID();
    // Covers all 7 levels, because the source data of a face includes the small levels that the
    // texture leaves out. Using only the 3 levels made would place faces 1 to 5 wrongly.
    const int face = int(ComputeMipmapSize(64, 64, kTexFormatPVRTC_RGBA4, 7));
    const std::vector<uint8_t> data = Counting(size_t(face) * 6);
    Gfx().UploadTextureCube(id, data.data(), face, 64, kTexFormatPVRTC_RGBA4, 7, 0, 0);
    const mtl::Texture cube = TextureOf(id);
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube.TextureType(), uint32_t(mtl::kTextureTypeCube));
    EXPECT_EQ(cube.MipmapLevelCount(), 3u) << "64, 32 and 16";
    std::vector<uint8_t> level2(ComputeTextureImageSize(16, 16, kTexFormatPVRTC_RGBA4));
    cube.GetBytes(level2.data(), 0, 0, mtl::Region::Make2D(0, 0, 16, 16), 2, 5);
    // Skips five whole faces, then levels 0 and 1 of the sixth. At 4 bits a pixel these two take
    // 2048 + 512 = 2560 bytes.
    const size_t start = size_t(face) * 5 + ComputeMipmapSize(64, 64, kTexFormatPVRTC_RGBA4, 2);
    EXPECT_TRUE(std::equal(level2.begin(), level2.end(), data.begin() + long(start))) << "face 5, level 2";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalTextureTest, EveryTableFormatTakesTheBytesOfItsLevelSizes)
{
    const int formats[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 17, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47};
    // With 32 pixels, level 1 is 16 x 16, which the cube map test shows is still made for PVRTC. A
    // smaller size could lose the level compared below.
    const int size = 32;
    for (int format : formats)
    {
        const TextureID id = NewID();
        const size_t first = ComputeTextureImageSize(size, size, format);
        const std::vector<uint8_t> data = Counting(ComputeMipmapSize(size, size, format, 2));
        LogMessageCapture log;
        // The length is checked against both levels together, so one missing byte at the end of
        // level 1 refuses the whole upload. The same ID is then free for the full upload that
        // follows.
        Gfx().UploadTexture2D(id, kTexDim2D, data.data(), int(data.size()) - 1, size, size, format, 2, 0, 0, 0, 0);
        EXPECT_FALSE(FindMetalTextureEntry(id)) << format << ": one byte short is refused before anything is made";
        EXPECT_EQ(log.CountContaining("shorter than its"), 1u) << format;
        Gfx().UploadTexture2D(id, kTexDim2D, data.data(), int(data.size()), size, size, format, 2, 0, 0, 0, 0);
        const mtl::Texture texture = TextureOf(id);
        ASSERT_TRUE(texture) << format;
        const std::vector<uint8_t> level1 = LevelBytes(texture, 1);
        // These formats are stored in another pixel format, so their bytes cannot be compared with
        // the source. Only the size is checked: 16 * 16 * 2 = 512 bytes for format 2 and 1024 for
        // the others.
        const bool converted = format == 2 || format == 3 || format == 5 || format == 8;
        if (!converted)
        {
            ASSERT_EQ(level1.size(), data.size() - first) << format;
            EXPECT_TRUE(std::equal(level1.begin(), level1.end(), data.begin() + long(first)))
                << format << ": level 1 starts where level 0's bytes end";
        }
        else
            EXPECT_EQ(level1.size(), size_t(16 * 16 * (format == 2 ? 2 : 4))) << format;
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalTextureTest, ConvertedFormatsArriveInTheirUploadFormat)
{
    // ARGB32 bytes (a, r, g, b) and RGB24 (r, g, b) arrive as RGBA32.
    const TextureID argb = NewID();
    const uint8_t pixelARGB[4] = {0x40, 0x10, 0x20, 0x30};
    Gfx().UploadTexture2D(argb, kTexDim2D, pixelARGB, 4, 1, 1, kTexFormatARGB32, 1, 0, 0, 0, 0);
    EXPECT_EQ(LevelBytes(TextureOf(argb), 0), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40}));
    const TextureID rgb = NewID();
    const uint8_t pixelRGB[3] = {0x10, 0x20, 0x30};
    // RGB24 has no alpha, so it is filled with 0xFF. The sRGB colour space changes the pixel
    // format alone; the colour bytes arrive as they were given.
    Gfx().UploadTexture2D(rgb, kTexDim2D, pixelRGB, 3, 1, 1, kTexFormatRGB24, 1, 0, 0, 0, 1);
    EXPECT_EQ(TextureOf(rgb).PixelFormat(), uint32_t(mtl::kPixelFormatRGBA8UnormSRGB)) << "colour space 1";
    EXPECT_EQ(LevelBytes(TextureOf(rgb), 0), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF}));
}

TEST_F(MetalTextureTest, AnUploadOfAnotherShapeRecreatesTheTextureUnderTheSameEntry)
{
    const TextureID id = NewID();
    const std::vector<uint8_t> small = Counting(ComputeMipmapSize(4, 4, kTexFormatRGBA32, 3));
    Gfx().UploadTexture2D(id, kTexDim2D, small.data(), int(small.size()), 4, 4, kTexFormatRGBA32, 3, 0, 0, 0, 0);
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    ASSERT_NE(entry, nullptr);
    // Set before the texture is replaced, so that the filter check further down shows the settings
    // belong to the entry and outlive the texture.
    Gfx().SetTextureParams(id, kTexDim2D, 2, 1, 0, true);
    // Holding this reference keeps the old texture alive, so a new one cannot take its address and
    // be mistaken for it.
    const mtl::Texture first = entry->texture;
    Gfx().UploadTexture2D(id, kTexDim2D, small.data(), int(small.size()), 4, 4, kTexFormatRGBA32, 3, 0, 0, 0, 0);
    EXPECT_EQ(entry->texture, first) << "the same shape writes into the texture there";

    const std::vector<uint8_t> large = Counting(16 * 8 * 4);
    Gfx().UploadTexture2D(id, kTexDim2D, large.data(), int(large.size()), 16, 8, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_EQ(FindMetalTextureEntry(id), entry) << "the entry stays";
    EXPECT_NE(entry->texture, first);
    EXPECT_EQ(entry->texture.Width(), 16u);
    EXPECT_EQ(entry->texture.MipmapLevelCount(), 1u);
    EXPECT_EQ(LevelBytes(entry->texture, 0), large);
    EXPECT_EQ(entry->sampler.Filter(), 2) << "its sampling settings stay";
    RegisteredAllocation tracked;
    ASSERT_TRUE(MemoryManager::FindRegisteredAllocation(id, &tracked));
    EXPECT_EQ(tracked.size, 16u * 8 * 4) << "the memory tracked follows the new texture";

    LogMessageCapture log;
    // The upload needs 16 * 8 * 4 = 512 bytes and gets 100. The length check has to come before
    // any write, or the first rows would already be replaced.
    Gfx().UploadTexture2D(id, kTexDim2D, large.data(), 100, 16, 8, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_EQ(log.CountContaining("shorter than its"), 1u);
    EXPECT_EQ(LevelBytes(entry->texture, 0), large) << "a short upload leaves the texture as it was";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalTextureTest, BadUploadsAreRefusedWithoutReadingPastTheirData)
{
    LogMessageCapture log;
    const std::vector<uint8_t> bytes(64, 7);
    const TextureID empty = NewID();
    // A 4 x 4 DXT1 image takes 8 bytes, so 64 are plenty and the refusal is due to the format
    // alone.
    Gfx().UploadTexture2D(empty, kTexDim2D, bytes.data(), 64, 4, 4, kTexFormatDXT1, 1, 0, 0, 0, 0);
    Gfx().UploadTexture2D(empty, kTexDim2D, bytes.data(), 64, 4, 4, kTexFormatDXT1, 1, 0, 0, 0, 0);
    ASSERT_NE(FindMetalTextureEntry(empty), nullptr) << "a format Metal lacks keeps an empty entry";
    EXPECT_FALSE(TextureOf(empty));
    EXPECT_EQ(log.CountContaining("has no Metal pixel format"), 1u) << "told once";

    const TextureID zero = NewID();
    Gfx().UploadTexture2D(zero, kTexDim2D, bytes.data(), 64, 0, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    Gfx().UploadTextureCube(zero, bytes.data(), 64, 0, kTexFormatRGBA32, 1, 0, 0);
    // Unlike a 2D texture that is too large, a cube map of this size gets no grey replacement and
    // leaves no entry.
    Gfx().UploadTextureCube(zero, bytes.data(), 64, 8192, kTexFormatRGBA32, 1, 0, 0);
    Gfx().UploadTexture3D(zero, bytes.data(), 4, 4, 0, kTexFormatRGBA32, 1, 0);
    Gfx().UploadTexture2D(zero, kTexDim2D, bytes.data(), 64, -4, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_EQ(FindMetalTextureEntry(zero), nullptr) << "empty, negative and too large sizes make nothing";

    // 2 x 2 faces of RGBA32 need 16 bytes each.
    const TextureID cube = NewID();
    Gfx().UploadTextureCube(cube, bytes.data(), 12, 2, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(FindMetalTextureEntry(cube), nullptr) << "a face shorter than its levels";
    EXPECT_EQ(log.CountContaining("shorter than its"), 1u);

    // A region outside the texture or a level it does not have: the layer refuses it.
    const TextureID id = NewID();
    Gfx().UploadTexture2D(id, kTexDim2D, bytes.data(), 64, 4, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    // The texture has level 0 only, so level 3 does not exist. The next call starts inside the 4 x
    // 4 texture but ends at 3 + 2 = 5.
    Gfx().UploadTextureSubData2D(id, bytes.data(), 3, 0, 0, 1, 1, kTexFormatRGBA32, 0);
    Gfx().UploadTextureSubData2D(id, bytes.data(), 0, 3, 3, 2, 2, kTexFormatRGBA32, 0);
    EXPECT_EQ(Errors().size(), 2u);
    Gfx().UploadTextureSubData2D(id, bytes.data(), 0, -1, 0, 2, 2, kTexFormatRGBA32, 0);
    // The capture has been open since the start of the test, so this count covers the earlier
    // calls as well as the one just made.
    EXPECT_EQ(log.CountContaining("is refused"), 5u);
}

TEST_F(MetalTextureTest, SamplersComeFromTheKeysSettings)
{
    const struct
    {
        // Filter 0 is nearest throughout, 1 is linear within a level and nearest between levels,
        // and 2 is linear in both. Wrap 0 repeats and 1 clamps to the edge. Anisotropy ends up
        // between 1 and 16, the range Metal accepts.
        int filter, wrap, aniso;
        const char* label;
        uint32_t mipFilter, minFilter, address;
        uint64_t anisotropy;
    } cases[] = {
        {2, 1, 4, "Sampler_flt2_wrap1", mtl::kSamplerMipFilterLinear, mtl::kSamplerMinMagFilterLinear,
         mtl::kSamplerAddressModeClampToEdge, 4},
        {0, 0, 0, "Sampler_flt0_wrap0", mtl::kSamplerMipFilterNearest, mtl::kSamplerMinMagFilterNearest,
         mtl::kSamplerAddressModeRepeat, 1},
        {1, 0, 40, "Sampler_flt1_wrap0", mtl::kSamplerMipFilterNearest, mtl::kSamplerMinMagFilterLinear,
         mtl::kSamplerAddressModeRepeat, 16},
    };
    for (const auto& c : cases)
    {
        MetalSamplerKey key;
        key.bytes[MetalSamplerKey::kFilterByte] = uint8_t(c.filter);
        key.bytes[MetalSamplerKey::kWrapByte] = uint8_t(c.wrap);
        key.bytes[MetalSamplerKey::kAnisotropyByte] = uint8_t(c.aniso);
        const mtl::SamplerState state = Gfx().GetSamplerState(key);
        const auto* object = mtl::As<mtl::SamplerStateObject>(state);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(state.Label(), c.label);
        EXPECT_EQ(object->description.mipFilter, c.mipFilter) << c.label;
        EXPECT_EQ(object->description.minFilter, c.minFilter) << c.label;
        EXPECT_EQ(object->description.tAddressMode, c.address) << c.label;
        EXPECT_EQ(object->description.maxAnisotropy, c.anisotropy) << c.label << ": 0 asks none, 40 is clamped";
        EXPECT_EQ(Gfx().GetSamplerState(key), state) << "made once";
    }
    // Three different keys made three states; asking again with the same key added none.
    EXPECT_EQ(Gfx().GetSamplerStateCount(), 3u);
}

TEST_F(MetalTextureTest, ATextureIsSentAgainOnlyWhenItsBindingOrSamplingChanges)
{
    const TextureID a = NewID(), b = NewID();
    const std::vector<uint8_t> bytes(16 * 4, 9);
    for (TextureID id : {a, b})
        Gfx().UploadTexture2D(id, kTexDim2D, bytes.data(), int(bytes.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    // SetTexture reaches the encoder only while a pass is open, so without this the counts below
    // would stay at 0.
    EnsureRenderPassMTL();
    // Both counters are running totals over the whole test, so each expectation includes the calls
    // before it.
    auto sent = [&] { return Trace().Count("setFragmentTexture:atIndex:"); };
    auto samplers = [&] { return Trace().Count("setFragmentSamplerState:atIndex:"); };
    Gfx().SetTexture(kShaderFragment, 0, 0, a, kTexDim2D, 0.0f);
    Gfx().SetTexture(kShaderFragment, 0, 0, a, kTexDim2D, 0.0f);
    EXPECT_EQ(sent(), 1u) << "the same texture twice: one pair of calls";
    EXPECT_EQ(samplers(), 1u);
    Gfx().SetTextureParams(a, kTexDim2D, 1, 1, 0, false);
    Gfx().SetTexture(kShaderFragment, 0, 0, a, kTexDim2D, 0.0f);
    EXPECT_EQ(samplers(), 2u) << "new sampling settings take effect at once";
    Gfx().SetTexture(kShaderFragment, 0, 3, a, kTexDim2D, 0.0f);
    EXPECT_EQ(samplers(), 3u) << "another sampler unit too";
    Gfx().SetTexture(kShaderFragment, 0, 3, b, kTexDim2D, 0.0f);
    Gfx().SetTexture(kShaderVertex, 0, 0, b, kTexDim2D, 0.0f);
    // The four are the first binding, the new sampling settings, sampler unit 3 and texture b. The
    // vertex binding goes out under another name and is counted on its own.
    EXPECT_EQ(sent(), 4u) << "each change sends the texture and its sampler";
    EXPECT_EQ(Trace().Count("setVertexTexture:atIndex:"), 1u);

    // A new encoder has seen nothing: the next draw sends the textures again.
    EndRenderPassMTL();
    Gfx().SetTexture(kShaderFragment, 0, 3, b, kTexDim2D, 0.0f);
    EXPECT_EQ(sent(), 4u) << "no encoder is open";
    VBO* vbo = MakeQuadVBO(Gfx());
    BindFlatColor(kRed);
    vbo->DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4);
    // The draw opened a new encoder and sent the one bound fragment texture again, although its
    // binding had not changed.
    EXPECT_EQ(sent(), 5u);
    EXPECT_FALSE(Gfx().BindTextureAndSampler(kShaderFragment, 1, 1, 0x7FFFFFF0u)) << "an unknown ID";
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalTextureTest, TheEntryPoolAddsAChunkAfter255AndReusesFreedEntries)
{
    MetalTextureEntryPool pool;
    std::vector<MetalTextureEntry*> entries;
    for (int i = 0; i < 255; ++i)
        entries.push_back(pool.Allocate());
    EXPECT_EQ(pool.ChunkCount(), 1u);
    entries.push_back(pool.Allocate());
    EXPECT_EQ(pool.ChunkCount(), 2u);
    // Freed while the second chunk still has 254 places. The loop below uses these up first, so
    // the freed entry is not the next one given out.
    pool.Free(entries[17]);
    // The second chunk is the one allocations come from until it is full.
    for (int i = 1; i < 255; ++i)
        entries.push_back(pool.Allocate());
    EXPECT_EQ(pool.Allocate(), entries[17]) << "then the freed entry of the first chunk is given out again";
    EXPECT_EQ(pool.ChunkCount(), 2u);
    // Taken before the two assignments, so the final check shows that both references are
    // released. Entry 3 lies in the first chunk and 300 - 45 = 255 is the first entry of the
    // second, so FreeAll has to go through both.
    const int references = m_Color.GetObject()->ReferenceCount();
    entries[3]->texture = m_Color;
    entries[300 - 45]->texture = m_Color;
    pool.FreeAll();
    EXPECT_EQ(pool.ChunkCount(), 0u);
    EXPECT_EQ(m_Color.GetObject()->ReferenceCount(), references) << "the entries still given out let go of their textures";
}

TEST_F(MetalTextureTest, NativeObjectsAndLabelsGoThroughTheEntries)
{
    const TextureID id = NewID();
    // The entry takes on the existing texture object instead of making one. The label set through
    // the ID therefore shows up on m_Color itself.
    Gfx().SetTextureName(id, reinterpret_cast<uintptr_t>(m_Color.GetObject()));
    EXPECT_EQ(Gfx().GetNativeTexturePointer(id), reinterpret_cast<uintptr_t>(m_Color.GetObject()));
    EXPECT_EQ(Gfx().GetNativeTextureID(id), 0u) << "no 32-bit name for a Metal texture";
    Gfx().SetTextureLabel(id, "Sprite atlas");
    EXPECT_EQ(m_Color.Label(), "Sprite atlas");
    // A native object of 0 removes the entry, but the ID can be used again: the placeholder below
    // makes a new entry under it.
    Gfx().SetTextureName(id, 0);
    EXPECT_EQ(FindMetalTextureEntry(id), nullptr);

    Gfx().BindPlaceholderTexture(id);
    const MetalTextureEntry* entry = FindMetalTextureEntry(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->texture.Width(), 4u);
    EXPECT_EQ(entry->texture.PixelFormat(), uint32_t(mtl::kPixelFormatBGRA8Unorm));
    EXPECT_EQ(entry->sampler.Filter(), 1);
    EXPECT_EQ(entry->sampler.Wrap(), 1);
}
}  // namespace
}  // namespace metaltest
