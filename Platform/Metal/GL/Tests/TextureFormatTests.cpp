// Textures of the layer's formats sampled on OpenGL ES: each format's bytes
// reach the shader as Metal reads them, and read-backs give Metal's bytes.

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/Device.h"
#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Platform/Metal/Messages.h"
#include "TestSupport/RequireGL.h"

namespace
{
// A full-target quad showing texel (x, y) at pixel (x, y), nearest filtered.
const char kSampling[] = R"(#include <metal_stdlib>
using namespace metal;
struct VIn { float2 pos [[attribute(0)]]; };
struct VOut { float4 pos [[position]]; float2 uv; };
struct FOut { half4 color [[color(0)]]; };
vertex VOut vmain(VIn i [[stage_in]]) { VOut o; o.pos = float4(i.pos, 0.5, 1.0); o.uv = float2(i.pos.x * 0.5 + 0.5, 0.5 - i.pos.y * 0.5); return o; }
fragment FOut fmain(VOut i [[stage_in]], texture2d<float> t [[texture(0)]], sampler s [[sampler(0)]])
{ FOut o; o.color = half4(t.sample(s, i.uv)); return o; }
)";

mtl::Class FormatClass(const char* name) { return mtl::Bundle::Framework().ClassNamed(name); }

// Kept at namespace scope because Collect is a free function with no fixture to write into. The
// lines outlive a single test, so SetUp empties the list before it installs the handler.
std::vector<std::string> g_Messages;
void Collect(const std::string& line) { g_Messages.push_back(line); }

class TextureFormats : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        m_Device = mtl::CreateExecutingDevice(error);
        if (!m_Device)
            STOP_WITHOUT_GL() << error;
        // At 4 x 4 the target has one pixel per texel of a 4 x 4 texture, so Pixel(pixels, x, y)
        // can be compared with the texel uploaded at (x, y).
        m_Target = m_Device.NewTexture(
            mtl::TextureDescriptor::Texture2D(FormatClass("MTLTextureDescriptor"), mtl::kPixelFormatRGBA8Unorm, 4, 4, false));
        mtl::Error compileError;
        mtl::Library library = m_Device.NewLibrary(kSampling, &compileError);
        ASSERT_TRUE(library) << compileError.LocalizedFailureReason();
        mtl::RenderPipelineDescriptor descriptor =
            mtl::RenderPipelineDescriptor::New(FormatClass("MTLRenderPipelineDescriptor"));
        descriptor.SetVertexFunction(library.NewFunction("vmain"));
        descriptor.SetFragmentFunction(library.NewFunction("fmain"));
        mtl::VertexDescriptor vertex = mtl::VertexDescriptor::New(FormatClass("MTLVertexDescriptor"));
        mtl::VertexAttributeDescriptor attribute =
            mtl::VertexAttributeDescriptor::New(FormatClass("MTLVertexAttributeDescriptor"));
        attribute.SetFormat(mtl::kVertexFormatFloat2);
        // The index 1 must agree in three places: here, in the SetLayout call below, and in Draw's
        // SetVertexBuffer. Changing one alone leaves the attribute without its data.
        attribute.SetBufferIndex(1);
        vertex.SetAttribute(0, attribute);
        mtl::VertexBufferLayoutDescriptor layout =
            mtl::VertexBufferLayoutDescriptor::New(FormatClass("MTLVertexBufferLayoutDescriptor"));
        // One vertex is two 4-byte floats with nothing between them, as in Draw's quad array.
        layout.SetStride(8);
        vertex.SetLayout(1, layout);
        descriptor.SetVertexDescriptor(vertex);
        mtl::RenderPipelineColorAttachmentDescriptor color =
            mtl::RenderPipelineColorAttachmentDescriptor::New(FormatClass("MTLRenderPipelineColorAttachmentDescriptor"));
        // A pipeline's color format has to match the texture attached in the render pass, so this
        // follows m_Target's format.
        color.SetPixelFormat(mtl::kPixelFormatRGBA8Unorm);
        descriptor.SetColorAttachment(0, color);
        mtl::Error pipelineError;
        m_Pipeline = m_Device.NewRenderPipelineState(descriptor, &pipelineError);
        ASSERT_TRUE(m_Pipeline) << pipelineError.LocalizedFailureReason();
        m_Sampler = m_Device.NewSamplerState(mtl::SamplerDescriptor::New(FormatClass("MTLSamplerDescriptor")));
        // Emptied and hooked up last, so the counts in the tests cover what happens after the
        // fixture is built and not the setup itself.
        g_Messages.clear();
        mtl::SetMessageHandler(&Collect);
    }

    // The handler is global state; taking it away keeps other tests' messages out of g_Messages.
    // googletest calls this even after a fatal failure in SetUp, so it must not rely on m_Device.
    void TearDown() override { mtl::SetMessageHandler(nullptr); }

    // Makes a square texture without mipmaps. Callers assert on the result before using it, so
    // that a refused format is reported by name.
    mtl::Texture Texture(uint32_t format, uint64_t size)
    {
        return m_Device.NewTexture(
            mtl::TextureDescriptor::Texture2D(FormatClass("MTLTextureDescriptor"), format, size, size, false));
    }

    // The 4 x 4 target's RGBA bytes after drawing the texture over it.
    std::vector<uint8_t> Draw(const mtl::Texture& texture)
    {
        mtl::CommandBuffer commands = m_Device.NewCommandQueue().NewCommandBuffer();
        mtl::RenderPassDescriptor pass = mtl::RenderPassDescriptor::New(FormatClass("MTLRenderPassDescriptor"));
        mtl::RenderPassColorAttachmentDescriptor color =
            mtl::RenderPassColorAttachmentDescriptor::New(FormatClass("MTLRenderPassColorAttachmentDescriptor"));
        color.SetTexture(m_Target);
        color.SetLoadAction(mtl::kLoadActionClear);
        color.SetStoreAction(mtl::kStoreActionStore);
        pass.SetColorAttachment(0, color);
        mtl::RenderCommandEncoder encoder = commands.NewRenderCommandEncoder(pass);
        // Two triangles over the whole of clip space. The vertex function flips y, so pixel (0,
        // 0), centred at clip (-0.75, 0.75), gets uv (0.125, 0.125), the centre of the first texel
        // of a 4 x 4 texture.
        const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        encoder.SetRenderPipelineState(m_Pipeline);
        encoder.SetVertexBuffer(m_Device.NewBuffer(quad, sizeof(quad)), 0, 1);
        encoder.SetFragmentTexture(texture, 0);
        encoder.SetFragmentSamplerState(m_Sampler, 0);
        encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, 6);
        encoder.EndEncoding();
        commands.Commit();
        std::vector<uint8_t> pixels(64);
        // A row is 4 pixels of 4 bytes, hence the pitch of 16 and the 64 bytes in all. The read
        // has to follow Commit, since encoding alone draws nothing.
        m_Target.GetBytes(pixels.data(), 16, mtl::Region::Make2D(0, 0, 4, 4), 0);
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(m_Device.ValidationErrors().empty()) << m_Device.ValidationErrors().front();
        return pixels;
    }

    // Widened to int so that a failure prints numbers rather than characters. Pixel (3, 2) starts
    // at byte (2 * 4 + 3) * 4 = 44.
    static std::vector<int> Pixel(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = pixels.data() + (y * 4 + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    mtl::Device m_Device;
    mtl::Texture m_Target;
    mtl::RenderPipelineState m_Pipeline;
    mtl::SamplerState m_Sampler;
};

TEST_F(TextureFormats, PlainFormatsSampleAsMetalReadsThem)
{
    const struct
    {
        // The packed 16-bit formats list their texel low byte first: {0x00, 0xF8} is the value
        // 0xF800, whose top five bits are all set, so red reads as 255.
        uint32_t format;
        std::vector<uint8_t> texel;  // of the top-left pixel; the rest stay zero
        std::vector<int> seen;
        const char* what;
    } cases[] = {
        {mtl::kPixelFormatRGBA8Unorm, {255, 128, 0, 255}, {255, 128, 0, 255}, "RGBA bytes"},
        {mtl::kPixelFormatBGRA8Unorm, {0, 128, 255, 255}, {255, 128, 0, 255}, "BGRA bytes"},
        {mtl::kPixelFormatA8Unorm, {200}, {0, 0, 0, 200}, "alpha only"},
        {mtl::kPixelFormatR8Unorm, {200}, {200, 0, 0, 255}, "red only"},
        {mtl::kPixelFormatR16Unorm, {0xFF, 0xFF}, {255, 0, 0, 255}, "16-bit red, all ones"},
        {mtl::kPixelFormatB5G6R5Unorm, {0x00, 0xF8}, {255, 0, 0, 255}, "red in the top five bits"},
        {mtl::kPixelFormatABGR4Unorm, {0x0F, 0xF0}, {255, 0, 0, 255}, "red in the top nibble, alpha in the bottom"},
        {mtl::kPixelFormatA1BGR5Unorm, {0x01, 0xF8}, {255, 0, 0, 255}, "red in the top five bits, alpha in bit 0"},
    };
    for (const auto& c : cases)
    {
        mtl::Texture texture = Texture(c.format, 4);
        ASSERT_TRUE(texture) << c.what;
        const uint32_t pixel = mtl::BytesPerPixel(c.format);
        // Sixteen texels, all zero except the first. The texel lists differ in length from format
        // to format, so the copy takes its size from the list and the row pitch comes from
        // BytesPerPixel.
        std::vector<uint8_t> bytes(16 * pixel, 0);
        std::memcpy(bytes.data(), c.texel.data(), c.texel.size());
        texture.ReplaceRegion(mtl::Region::Make2D(0, 0, 4, 4), 0, bytes.data(), 4 * pixel);
        const std::vector<uint8_t> pixels = Draw(texture);
        const std::vector<int> seen = Pixel(pixels, 0, 0);
        // One step of slack allows for rounding on the way through the shader's half4 output and
        // the 8-bit target.
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(seen[size_t(channel)], c.seen[size_t(channel)], 1) << c.what << " channel " << channel;
        // Red alone is compared because a zero texel does not read as zero in alpha for every
        // format: an R8 texel of 0 comes out as (0, 0, 0, 255).
        EXPECT_EQ(Pixel(pixels, 3, 3)[0], 0) << c.what << ": the other texels stay zero";
    }
    EXPECT_TRUE(g_Messages.empty());
}

TEST_F(TextureFormats, ETC2IsSampledNativelyAndPVRTCDrawsGreyWithOneLine)
{
    // One ETC2 block in differential mode: base red 31 of 31, no green or blue, table 0, every
    // pixel at index 0 (+2): (255, 2, 2).
    mtl::Texture etc = Texture(mtl::kPixelFormatETC2_RGB8, 4);
    ASSERT_TRUE(etc);
    const uint8_t block[8] = {0xF8, 0x00, 0x00, 0x02, 0, 0, 0, 0};
    // For a block-compressed format the row pitch counts a row of blocks, and a 4-texel-wide
    // texture has one 8-byte block per row.
    etc.ReplaceRegion(mtl::Region::Make2D(0, 0, 4, 4), 0, block, 8);
    std::vector<uint8_t> pixels = Draw(etc);
    EXPECT_EQ(Pixel(pixels, 0, 0), (std::vector<int>{255, 2, 2, 255}));
    // A second pixel away from the corner shows that the block covers its other texels too.
    EXPECT_EQ(Pixel(pixels, 3, 2), (std::vector<int>{255, 2, 2, 255}));

    mtl::Texture pvrtc = Texture(mtl::kPixelFormatPVRTC_RGBA_4BPP, 8);
    // Never given data or drawn; it is there so that two PVRTC textures of different formats exist
    // when the messages are counted.
    mtl::Texture second = Texture(mtl::kPixelFormatPVRTC_RGB_2BPP, 16);
    ASSERT_TRUE(pvrtc && second);
    // 8 x 8 texels at 4 bits each make 32 bytes. The bytes are all ones, so the grey expected
    // below cannot be mistaken for the uploaded data.
    const std::vector<uint8_t> data(32, 0xFF);
    // PVRTC data is not laid out in rows, and Metal takes 0 for both pitches with it.
    pvrtc.ReplaceRegion(mtl::Region::Make2D(0, 0, 8, 8), 0, 0, data.data(), 0, 0);
    pixels = Draw(pvrtc);
    EXPECT_EQ(Pixel(pixels, 1, 1), (std::vector<int>{128, 128, 128, 255}));
    ASSERT_EQ(g_Messages.size(), 1u) << "one line for every PVRTC texture";
    EXPECT_NE(g_Messages[0].find("PVRTC"), std::string::npos);
}

TEST_F(TextureFormats, ReadBacksGiveTheFormatsOwnBytes)
{
    const struct
    {
        uint32_t format;
        const char* what;
    } cases[] = {
        {mtl::kPixelFormatRGBA8Unorm, "RGBA"},
        {mtl::kPixelFormatBGRA8Unorm, "BGRA"},
        {mtl::kPixelFormatR8Unorm, "red"},
        // Halves that a byte-per-channel read could not carry: 0.5, -1, 2, 0.25.
        {mtl::kPixelFormatRGBA16Float, "half floats"},
        {mtl::kPixelFormatRGBA32Float, "floats"},
    };
    for (const auto& c : cases)
    {
        mtl::Texture texture = Texture(c.format, 2);
        ASSERT_TRUE(texture) << c.what;
        const uint32_t pixel = mtl::BytesPerPixel(c.format);
        // Four texels of a 2 x 2 texture. The integer formats get 17 * i + 3 cut to a byte: 3, 20,
        // 37 and so on, with i = 15 wrapping from 258 to 2. No value repeats within the buffer, so
        // swapped channels or rows show up.
        std::vector<uint8_t> bytes(4 * pixel);
        if (c.format == mtl::kPixelFormatRGBA16Float)
        {
            const uint16_t halves[4] = {0x3800, 0xBC00, 0x4000, 0x3400};
            for (int i = 0; i < 4; ++i)
                std::memcpy(bytes.data() + 8 * i, halves, 8);
        }
        else if (c.format == mtl::kPixelFormatRGBA32Float)
        {
            // -1 and 2 lie outside the 0 to 1 range, so a read-back that went through a normalized
            // format would clamp them and fail.
            const float floats[4] = {0.5f, -1.0f, 2.0f, 0.25f};
            for (int i = 0; i < 4; ++i)
                std::memcpy(bytes.data() + 16 * i, floats, 16);
        }
        else
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = uint8_t(17 * i + 3);
        texture.ReplaceRegion(mtl::Region::Make2D(0, 0, 2, 2), 0, bytes.data(), 2 * pixel);
        // Filled with a value that occurs in none of the uploaded patterns, so a read-back that
        // writes nothing, or stops early, cannot compare equal.
        std::vector<uint8_t> back(bytes.size(), 0xAA);
        texture.GetBytes(back.data(), 2 * pixel, mtl::Region::Make2D(0, 0, 2, 2), 0);
        // The comparison is exact and in the texture's own layout: BGRA data must come back as
        // BGRA, without a swap to RGBA.
        EXPECT_EQ(back, bytes) << c.what;
    }
}
}  // namespace
