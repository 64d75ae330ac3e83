/*
 * Checks the device's object model on the recording backend, where the test decides when command
 * buffers complete. Fixture owns the device and builds the library, pipeline, target and pass that
 * the tests combine, looking up descriptor classes by name in Bundle::Framework(). Results are
 * read from returned handles, Error objects, the device's validation errors, its trace and the
 * backend's pending buffers. Validation errors pile up during a test, so an expected count or
 * index depends on the calls made before it.
 */
#include <cstring>

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/Device.h"
#include "Platform/Metal/Objects.h"
#include "Platform/Metal/RecordingBackend.h"
#include "Platform/Metal/Trace.h"

namespace
{
// vmain takes its constants from buffer 0, so the tests put vertex data in buffer 1. U is one
// float4x4, 64 bytes. fbad reads color as half4 while vmain writes float4: it compiles, but cannot
// be paired with vmain in a pipeline.
const char kProgram[] = R"(#include <metal_stdlib>
using namespace metal;
struct VIn { float4 pos [[attribute(0)]]; float4 color [[attribute(1)]]; };
struct VOut { float4 pos [[position]]; float4 color; };
struct U { float4x4 mvp; };
struct FOut { float4 color [[color(0)]]; };
vertex VOut vmain(VIn i [[stage_in]], constant U& u [[buffer(0)]]) { VOut o; o.pos = u.mvp * i.pos; o.color = i.color; return o; }
fragment FOut fmain(VOut i [[stage_in]]) { FOut o; o.color = i.color; return o; }
struct BadIn { half4 color; };
fragment FOut fbad(BadIn i [[stage_in]]) { FOut o; o.color = float4(i.color); return o; }
)";

// Looks the class up anew on each call, so hiding or showing a class takes effect at once.
mtl::Class ClassOf(const char* name) { return mtl::Bundle::Framework().ClassNamed(name); }

struct Fixture : ::testing::Test
{
    mtl::Device device = mtl::CreateRecordingDevice();
    // Must stay below device, because members are initialized in order of declaration. The
    // dereference holds since a device from CreateRecordingDevice has a RecordingBackend, so the
    // lookup is not null.
    mtl::RecordingBackend& backend = *mtl::GetRecordingBackend(device);

    // Hidden classes would carry over into later tests. The destructor runs even when an ASSERT
    // ends the test early, so the classes come back either way.
    ~Fixture() override { mtl::Bundle::Framework().ShowAllClasses(); }

    mtl::Library Library()
    {
        mtl::Error error;
        mtl::Library library = device.NewLibrary(kProgram, &error);
        // EXPECT and not ASSERT, since a fatal googletest assertion can only be used in a function
        // that returns void. After a failure the callers go on with a nil library.
        EXPECT_TRUE(library) << error.LocalizedFailureReason();
        return library;
    }

    // Describes interleaved vertices of 32 bytes in buffer 1: attribute 0 in bytes 0 to 15,
    // attribute 1 in bytes 16 to 31.
    mtl::VertexDescriptor TwoAttributes()
    {
        mtl::VertexDescriptor vertex = mtl::VertexDescriptor::New(ClassOf("MTLVertexDescriptor"));
        mtl::VertexAttributeDescriptor attribute =
            mtl::VertexAttributeDescriptor::New(ClassOf("MTLVertexAttributeDescriptor"));
        attribute.SetFormat(mtl::kVertexFormatFloat4);
        attribute.SetBufferIndex(1);
        vertex.SetAttribute(0, attribute);
        // The same descriptor object is changed and set again, which relies on SetAttribute having
        // stored a copy. The draw test bears this out: it expects attribute 0 to end at 3 * 32 + 0
        // + 16 = 112, so its offset is still 0.
        attribute.SetOffset(16);
        vertex.SetAttribute(1, attribute);
        mtl::VertexBufferLayoutDescriptor layout =
            mtl::VertexBufferLayoutDescriptor::New(ClassOf("MTLVertexBufferLayoutDescriptor"));
        layout.SetStride(32);
        vertex.SetLayout(1, layout);
        return vertex;
    }

    mtl::RenderPipelineState Pipeline(const char* fragment, bool withVertexDescriptor, mtl::Error* error)
    {
        mtl::Library library = Library();
        mtl::RenderPipelineDescriptor descriptor =
            mtl::RenderPipelineDescriptor::New(ClassOf("MTLRenderPipelineDescriptor"));
        descriptor.SetVertexFunction(library.NewFunction("vmain"));
        descriptor.SetFragmentFunction(library.NewFunction(fragment));
        if (withVertexDescriptor)
            descriptor.SetVertexDescriptor(TwoAttributes());
        mtl::RenderPipelineColorAttachmentDescriptor color =
            mtl::RenderPipelineColorAttachmentDescriptor::New(ClassOf("MTLRenderPipelineColorAttachmentDescriptor"));
        // The same format that Target gives its textures, so the pipeline suits passes made from
        // them.
        color.SetPixelFormat(mtl::kPixelFormatBGRA8Unorm);
        descriptor.SetColorAttachment(0, color);
        return device.NewRenderPipelineState(descriptor, error);
    }

    mtl::Texture Target(uint64_t width, uint64_t height)
    {
        return device.NewTexture(mtl::TextureDescriptor::Texture2D(ClassOf("MTLTextureDescriptor"),
                                                                   mtl::kPixelFormatBGRA8Unorm, width, height, false));
    }

    mtl::RenderPassDescriptor Pass(const mtl::Texture& target)
    {
        mtl::RenderPassDescriptor pass = mtl::RenderPassDescriptor::New(ClassOf("MTLRenderPassDescriptor"));
        mtl::RenderPassColorAttachmentDescriptor color =
            mtl::RenderPassColorAttachmentDescriptor::New(ClassOf("MTLRenderPassColorAttachmentDescriptor"));
        color.SetTexture(target);
        color.SetLoadAction(mtl::kLoadActionClear);
        color.SetStoreAction(mtl::kStoreActionStore);
        pass.SetColorAttachment(0, color);
        return pass;
    }
};

TEST_F(Fixture, ANilClassMakesNilDescriptorsThatIgnoreMessagesAndAnswerZero)
{
    mtl::Bundle::Framework().HideClass("MTLRenderPipelineDescriptor");
    mtl::Bundle::Framework().HideClass("MTLStencilDescriptor");
    EXPECT_FALSE(ClassOf("MTLRenderPipelineDescriptor"));
    EXPECT_FALSE(ClassOf("NoSuchClass"));
    mtl::RenderPipelineDescriptor pipeline = mtl::RenderPipelineDescriptor::New(ClassOf("MTLRenderPipelineDescriptor"));
    EXPECT_FALSE(pipeline);
    pipeline.SetSampleCount(4);
    pipeline.SetLabel("ignored");
    EXPECT_EQ(pipeline.SampleCount(), 0u);
    EXPECT_EQ(pipeline.Label(), "");
    mtl::Error error;
    // The error stays unset although nothing was made, so a caller has to test the returned state
    // and not the error alone.
    EXPECT_FALSE(device.NewRenderPipelineState(pipeline, &error));
    EXPECT_FALSE(error) << "a nil descriptor makes nothing and reports nothing";

    // A depth descriptor without its stencil class has no stencil faces.
    mtl::DepthStencilDescriptor depth = mtl::DepthStencilDescriptor::New(ClassOf("MTLDepthStencilDescriptor"));
    ASSERT_TRUE(depth);
    // The stencil class is still hidden here, so New gives nil. ShowAllClasses must come after
    // this step.
    depth.SetFrontFaceStencil(mtl::StencilDescriptor::New(ClassOf("MTLStencilDescriptor")));
    EXPECT_FALSE(depth.HasFrontFaceStencil());
    mtl::Bundle::Framework().ShowAllClasses();
    EXPECT_TRUE(ClassOf("MTLRenderPipelineDescriptor"));
}

TEST_F(Fixture, LibrariesReportCompileErrorsAndFunctionsAreFoundByEntryName)
{
    mtl::Error error;
    EXPECT_FALSE(device.NewLibrary("vertex VOut f(\n  float x) { return y; }", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error.LocalizedDescription(), "Compilation failed");
    EXPECT_NE(error.LocalizedFailureReason().find("program_source:1:"), std::string::npos)
        << error.LocalizedFailureReason();

    mtl::Library library = Library();
    EXPECT_EQ(library.NewFunction("vmain").Stage(), 1);
    EXPECT_EQ(library.NewFunction("fmain").Stage(), 2);
    EXPECT_FALSE(library.NewFunction("missing"));
    // Three lookups, the one for the missing name included, because NewFunction traces before it
    // gives up.
    EXPECT_EQ(device.GetTrace()->Count("newFunctionWithName:"), 3u);
}

TEST_F(Fixture, PipelinesNeedEveryVertexInputDescribedAndFragmentInputsWritten)
{
    mtl::Error error;
    EXPECT_TRUE(Pipeline("fmain", true, &error)) << error.LocalizedFailureReason();
    // Without a vertex descriptor nothing says where vmain's attribute 0 comes from.
    EXPECT_FALSE(Pipeline("fmain", false, &error));
    EXPECT_NE(error.LocalizedFailureReason().find("Vertex attribute 0"), std::string::npos);
    EXPECT_FALSE(Pipeline("fbad", true, &error));
    EXPECT_NE(error.LocalizedFailureReason().find("Fragment input 'color'"), std::string::npos);
}

TEST_F(Fixture, DrawsAreCheckedAgainstPipelineBuffersAndEncoderState)
{
    mtl::Error error;
    mtl::RenderPipelineState pipeline = Pipeline("fmain", true, &error);
    ASSERT_TRUE(pipeline);
    mtl::Texture target = Target(8, 8);
    mtl::CommandBuffer commands = device.NewCommandQueue().NewCommandBuffer();
    mtl::RenderCommandEncoder encoder = commands.NewRenderCommandEncoder(Pass(target));
    ASSERT_TRUE(encoder);
    // The render encoder is still open, so this request is refused and leaves the first validation
    // error.
    EXPECT_FALSE(commands.NewBlitCommandEncoder()) << "one encoder at a time";

    encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, 3);
    // One error from the blit encoder and one from the draw. It is an ASSERT because the next line
    // indexes the list.
    ASSERT_EQ(device.ValidationErrors().size(), 2u);
    EXPECT_EQ(device.ValidationErrors()[1], "draw without a render pipeline state");

    encoder.SetRenderPipelineState(pipeline);
    // Room for exactly three vertices of 32 bytes, 96 in all; the constants get the 64 bytes of U.
    mtl::Buffer vertices = device.NewBuffer(3 * 32);
    mtl::Buffer constants = device.NewBuffer(64);
    encoder.SetVertexBuffer(vertices, 0, 1);
    encoder.SetVertexBuffer(constants, 0, 0);
    encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, 3);
    EXPECT_EQ(device.ValidationErrors().size(), 2u) << device.ValidationErrors().back();
    // The fourth vertex starts at byte 96, the very end of the buffer, and the 16 bytes of
    // attribute 0 take it to 112.
    encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, 4);
    EXPECT_NE(device.ValidationErrors().back().find("attribute 0 reads up to byte 112"), std::string::npos) << device.ValidationErrors().back();

    // Four 16-bit indices, 8 bytes. Three of them from offset 0 are 0, 1, 2 and draw. From offset
    // 4 they would need 4 + 6 = 10 bytes and do not fit. From offset 2 they end at byte 8 and fit,
    // but read 1, 2, 5, and vertex 5 would start at byte 160 of 96.
    const uint16_t indices[] = {0, 1, 2, 5};
    mtl::Buffer indexBuffer = device.NewBuffer(indices, sizeof(indices));
    encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, 3, mtl::kIndexTypeUInt16, indexBuffer, 0);
    encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, 3, mtl::kIndexTypeUInt16, indexBuffer, 4);
    EXPECT_NE(device.ValidationErrors().back().find("do not fit an index buffer"), std::string::npos);
    encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, 3, mtl::kIndexTypeUInt16, indexBuffer, 2);
    EXPECT_NE(device.ValidationErrors().back().find("reads up to byte"), std::string::npos) << "index 5 is past";
    // The constants buffer is 64 bytes long, so offset 65 lies beyond its end.
    encoder.SetVertexBuffer(constants, 65, 0);
    EXPECT_NE(device.ValidationErrors().back().find("offset 65 is past"), std::string::npos);

    encoder.EndEncoding();
    encoder.SetCullMode(mtl::kCullModeBack);
    EXPECT_EQ(device.ValidationErrors().back(), "setCullMode: on an encoder after endEncoding");
    // The three are the draw without a pipeline, the accepted one and the one with four vertices.
    // Indexed draws are traced under another name.
    EXPECT_EQ(device.GetTrace()->Count("drawPrimitives:vertexStart:vertexCount:"), 3u) << "every call is traced";
    commands.Commit();
    ASSERT_EQ(backend.PendingCount(), 1u);
    // A pending buffer still has its commands, so they can be counted before it completes. The two
    // expected are the first draw with a pipeline and the first indexed draw.
    size_t draws = 0;
    for (const mtl::Command& command : backend.Pending(0)->commands)
        draws += command.kind == mtl::CommandKind::DrawPrimitives || command.kind == mtl::CommandKind::DrawIndexedPrimitives;
    EXPECT_EQ(draws, 2u) << "refused draws are not recorded";
}

TEST_F(Fixture, RenderPassesNeedAttachmentsOfOneSize)
{
    mtl::CommandBuffer commands = device.NewCommandQueue().NewCommandBuffer();
    EXPECT_FALSE(commands.NewRenderCommandEncoder(mtl::RenderPassDescriptor::New(ClassOf("MTLRenderPassDescriptor"))));
    EXPECT_EQ(device.ValidationErrors().back(), "render pass without attachments: nothing it draws is kept");
    mtl::RenderPassDescriptor pass = Pass(Target(8, 8));
    mtl::RenderPassDepthAttachmentDescriptor depth =
        mtl::RenderPassDepthAttachmentDescriptor::New(ClassOf("MTLRenderPassDepthAttachmentDescriptor"));
    // The depth texture is 4 x 4 against a color target of 8 x 8.
    depth.SetTexture(device.NewTexture(mtl::TextureDescriptor::Texture2D(
        ClassOf("MTLTextureDescriptor"), mtl::kPixelFormatDepth32Float, 4, 4, false)));
    pass.SetDepthAttachment(depth);
    EXPECT_FALSE(commands.NewRenderCommandEncoder(pass));
    EXPECT_NE(device.ValidationErrors().back().find("differs in size"), std::string::npos);
}

TEST_F(Fixture, CommandBuffersCompleteOnTheTestsClockAndRunTheirHandlersInOrder)
{
    mtl::CommandQueue queue = device.NewCommandQueue();
    std::vector<int> completed;
    mtl::CommandBuffer first = queue.NewCommandBuffer();
    mtl::CommandBuffer second = queue.NewCommandBuffer();
    // The handlers capture completed by reference, so they must run while this body is still
    // active; both buffers complete below.
    first.AddCompletedHandler([&](mtl::CommandBuffer&) { completed.push_back(1); });
    second.AddCompletedHandler([&](mtl::CommandBuffer& buffer) {
        // The status has to change before the handlers run, so that a handler can rely on it.
        EXPECT_EQ(buffer.Status(), mtl::kCommandBufferStatusCompleted);
        completed.push_back(2);
    });
    first.Commit();
    second.Commit();
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(first.Status(), mtl::kCommandBufferStatusCommitted);
    EXPECT_TRUE(backend.CompleteNext());
    EXPECT_EQ(completed, std::vector<int>{1});
    // CompleteNext already took first off the queue, so waiting completes second alone and leaves
    // nothing pending.
    second.WaitUntilCompleted();
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
    EXPECT_FALSE(backend.CompleteNext());
    second.Commit();
    EXPECT_EQ(device.ValidationErrors().back(), "commit of a command buffer committed before");
}

TEST_F(Fixture, TexturePixelsRoundTripAndRegionsOutsideAreRefused)
{
    mtl::Texture texture = device.NewTexture(mtl::TextureDescriptor::Texture2D(
        ClassOf("MTLTextureDescriptor"), mtl::kPixelFormatRGBA8Unorm, 4, 4, true));
    // A 4 x 4 chain is 4, 2 and 1 pixels wide, so the levels are 0 to 2 and level 3 below does not
    // exist.
    ASSERT_EQ(texture.MipmapLevelCount(), 3u);
    const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Writes only the right column of the 2 x 2 level: one pixel of 4 bytes in each of two rows.
    texture.ReplaceRegion(mtl::Region::Make2D(1, 0, 1, 2), 1, pixels, 4);
    uint8_t read[16] = {};
    // The whole level is read with 8 bytes a row, so the right column lands at bytes 4 to 7 and,
    // one row on, at 12 to 15.
    texture.GetBytes(read, 8, mtl::Region::Make2D(0, 0, 2, 2), 1);
    EXPECT_EQ(std::memcmp(read + 4, pixels, 4), 0);
    EXPECT_EQ(std::memcmp(read + 12, pixels + 4, 4), 0);
    EXPECT_TRUE(device.ValidationErrors().empty());
    // x 1 plus width 2 reaches 3 on a level 2 pixels wide.
    texture.ReplaceRegion(mtl::Region::Make2D(1, 1, 2, 1), 1, pixels, 8);
    EXPECT_NE(device.ValidationErrors().back().find("outside the texture"), std::string::npos);
    texture.GetBytes(read, 4, mtl::Region::Make2D(0, 0, 1, 1), 3);
    EXPECT_EQ(device.ValidationErrors().size(), 2u);
}
}  // namespace
