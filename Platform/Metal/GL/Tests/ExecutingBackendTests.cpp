/*
 * Runs the executing backend from end to end and judges it by the pixels that come out. Each test
 * makes its own device, records a render pass on a command buffer, commits it, and then reads
 * colours back. The first two compile Metal source, draw triangles and read the target texture,
 * covering depth, scissor, row order and the passing of constants. The third only clears a layer's
 * drawable and reads the image the layer presented, with an overlay drawn over it. Results are
 * read straight after the commit without a further wait, so the tests rely on a commit finishing
 * its work before it returns.
 */
#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/Device.h"
#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/UIKit/View.h"
#include "TestSupport/RequireGL.h"

namespace
{
// Both stages read the same U at buffer index 0, so a draw binds one constants buffer twice, once
// per stage. The position takes only x and y from the vertex and its z from u.depth; with w at 1
// that value reaches the depth test undivided, which lets each draw choose its own depth.
const char kProgram[] = R"(#include <metal_stdlib>
using namespace metal;
struct VIn { float4 pos [[attribute(0)]]; };
struct VOut { float4 pos [[position]]; };
struct U { float4 color; float depth; };
struct FOut { half4 color [[color(0)]]; };
vertex VOut vmain(VIn i [[stage_in]], constant U& u [[buffer(0)]]) { VOut o; o.pos = float4(i.pos.xy, u.depth, 1.0); return o; }
fragment FOut fmain(constant U& u [[buffer(0)]]) { FOut o; o.color = half4(u.color); return o; }
)";

// Descriptors are created from a class object, looked up here by name in the framework bundle.
mtl::Class ClassOf(const char* name) { return mtl::Bundle::Framework().ClassNamed(name); }

// What the depth test draws with. The pipeline is built for the pixel formats of these two
// textures, so a change of format has to be made in both places.
struct Target
{
    mtl::Device device;
    mtl::Texture color;
    mtl::Texture depth;
    mtl::RenderPipelineState pipeline;
    mtl::DepthStencilState lessWrite;
};

// Fills the target step by step and returns false at the first step that fails, with the reason in
// error. The device, library and pipeline share that one string, so the caller can tell the cases
// apart only by the text. After a failure the later members are still unset.
bool MakeTarget(Target& target, std::string& error)
{
    target.device = mtl::CreateExecutingDevice(error);
    if (!target.device)
        return false;
    target.color = target.device.NewTexture(
        mtl::TextureDescriptor::Texture2D(ClassOf("MTLTextureDescriptor"), mtl::kPixelFormatBGRA8Unorm, 8, 8, false));
    target.depth = target.device.NewTexture(
        mtl::TextureDescriptor::Texture2D(ClassOf("MTLTextureDescriptor"), mtl::kPixelFormatDepth32Float, 8, 8, false));
    mtl::Error compileError;
    mtl::Library library = target.device.NewLibrary(kProgram, &compileError);
    if (!library)
    {
        error = compileError.LocalizedFailureReason();
        return false;
    }
    mtl::RenderPipelineDescriptor descriptor = mtl::RenderPipelineDescriptor::New(ClassOf("MTLRenderPipelineDescriptor"));
    descriptor.SetVertexFunction(library.NewFunction("vmain"));
    descriptor.SetFragmentFunction(library.NewFunction("fmain"));
    mtl::VertexDescriptor vertex = mtl::VertexDescriptor::New(ClassOf("MTLVertexDescriptor"));
    mtl::VertexAttributeDescriptor attribute = mtl::VertexAttributeDescriptor::New(ClassOf("MTLVertexAttributeDescriptor"));
    attribute.SetFormat(mtl::kVertexFormatFloat2);
    // Vertex buffers and constants share one index space in the vertex stage. Index 0 belongs to
    // U, so the positions go to index 1, and the layout below has to use the same index.
    attribute.SetBufferIndex(1);
    vertex.SetAttribute(0, attribute);
    mtl::VertexBufferLayoutDescriptor layout = mtl::VertexBufferLayoutDescriptor::New(ClassOf("MTLVertexBufferLayoutDescriptor"));
    // Two floats of 4 bytes for each vertex, packed without a gap.
    layout.SetStride(8);
    vertex.SetLayout(1, layout);
    descriptor.SetVertexDescriptor(vertex);
    mtl::RenderPipelineColorAttachmentDescriptor color =
        mtl::RenderPipelineColorAttachmentDescriptor::New(ClassOf("MTLRenderPipelineColorAttachmentDescriptor"));
    // The pipeline's colour and depth formats must equal those of the textures attached to the
    // pass.
    color.SetPixelFormat(mtl::kPixelFormatBGRA8Unorm);
    descriptor.SetColorAttachment(0, color);
    descriptor.SetDepthAttachmentPixelFormat(mtl::kPixelFormatDepth32Float);
    mtl::Error pipelineError;
    target.pipeline = target.device.NewRenderPipelineState(descriptor, &pipelineError);
    if (!target.pipeline)
    {
        error = pipelineError.LocalizedFailureReason();
        return false;
    }
    mtl::DepthStencilDescriptor depth = mtl::DepthStencilDescriptor::New(ClassOf("MTLDepthStencilDescriptor"));
    // Strictly less, with depth writes on: a fragment further away than what is already stored is
    // dropped, whatever the order of the draws.
    depth.SetDepthCompareFunction(mtl::kCompareFunctionLess);
    depth.SetDepthWriteEnabled(true);
    target.lessWrite = target.device.NewDepthStencilState(depth);
    return true;
}

// The bytes of the shader's U. The float4 gives the Metal struct an alignment of 16, so its 20
// bytes of members round up to 32, and the padding brings this struct to the same size.
struct Constants
{
    float color[4];
    float depth;
    float padding[3];
};

TEST(MetalExecutingBackend, ReplaysPassesWithClearsDepthAndTheTopRowFirst)
{
    Target target;
    std::string error;
    // Only a text that contains "no OpenGL ES" counts as a machine without GL. Other reasons, such
    // as a shader that does not compile, fail the test.
    if (!MakeTarget(target, error))
    {
        if (error.find("no OpenGL ES") != std::string::npos)
            STOP_WITHOUT_GL() << error;
        FAIL() << error;
    }
    mtl::CommandBuffer commands = target.device.NewCommandQueue().NewCommandBuffer();
    mtl::RenderPassDescriptor pass = mtl::RenderPassDescriptor::New(ClassOf("MTLRenderPassDescriptor"));
    mtl::RenderPassColorAttachmentDescriptor color =
        mtl::RenderPassColorAttachmentDescriptor::New(ClassOf("MTLRenderPassColorAttachmentDescriptor"));
    color.SetTexture(target.color);
    color.SetLoadAction(mtl::kLoadActionClear);
    color.SetStoreAction(mtl::kStoreActionStore);
    color.SetClearColor(mtl::ClearColor{0.0, 0.0, 1.0, 1.0});
    pass.SetColorAttachment(0, color);
    mtl::RenderPassDepthAttachmentDescriptor depth =
        mtl::RenderPassDepthAttachmentDescriptor::New(ClassOf("MTLRenderPassDepthAttachmentDescriptor"));
    depth.SetTexture(target.depth);
    depth.SetLoadAction(mtl::kLoadActionClear);
    // The furthest depth, so the first draw at 0.25 passes everywhere it covers.
    depth.SetClearDepth(1.0);
    pass.SetDepthAttachment(depth);
    mtl::RenderCommandEncoder encoder = commands.NewRenderCommandEncoder(pass);
    ASSERT_TRUE(encoder);

    // The top half of the target (y from 0 to 1 in clip space) red and near, then all green and far.
    const float topHalf[] = {-1, 0, 1, 0, 1, 1, -1, 0, 1, 1, -1, 1};
    // Two triangles over the full clip space, six vertices of two floats.
    const float whole[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    // Red is nearer (0.25) and drawn first. Green at 0.75 then fails against 0.25 in the top half
    // and passes against the cleared 1.0 in the bottom half.
    const Constants red{{1, 0, 0, 1}, 0.25f, {}};
    const Constants green{{0, 1, 0, 1}, 0.75f, {}};
    encoder.SetRenderPipelineState(target.pipeline);
    encoder.SetDepthStencilState(target.lessWrite);
    encoder.SetVertexBuffer(target.device.NewBuffer(topHalf, sizeof(topHalf)), 0, 1);
    mtl::Buffer redConstants = target.device.NewBuffer(&red, sizeof(red));
    encoder.SetVertexBuffer(redConstants, 0, 0);
    encoder.SetFragmentBuffer(redConstants, 0, 0);
    encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, 6);
    encoder.SetVertexBuffer(target.device.NewBuffer(whole, sizeof(whole)), 0, 1);
    // A second buffer rather than new bytes in the first: the draws are replayed at the commit, so
    // both would otherwise see the bytes written last.
    mtl::Buffer greenConstants = target.device.NewBuffer(&green, sizeof(green));
    encoder.SetVertexBuffer(greenConstants, 0, 0);
    encoder.SetFragmentBuffer(greenConstants, 0, 0);
    // Half the width: the right half keeps the clear colour.
    encoder.SetScissorRect(mtl::ScissorRect{0, 0, 4, 8});
    encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, 6);
    encoder.EndEncoding();
    bool completed = false;
    // The flag is captured by reference, which works because the handler runs within Commit, while
    // the local is still alive.
    commands.AddCompletedHandler([&](mtl::CommandBuffer&) { completed = true; });
    commands.Commit();
    EXPECT_TRUE(completed) << "the handler runs once the replay's fence has passed";
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(target.device.ValidationErrors().empty()) << target.device.ValidationErrors().front();

    uint8_t pixels[8 * 8 * 4];
    // 32 bytes per row is 8 pixels of 4 bytes. Row 0 of the result is the top row.
    target.color.GetBytes(pixels, 32, mtl::Region::Make2D(0, 0, 8, 8), 0);
    // Returns red, green, blue, alpha. For (1, 6) the pixel starts at byte (6 * 8 + 1) * 4 = 196.
    auto at = [&](int x, int y) {
        const uint8_t* p = pixels + (y * 8 + x) * 4;
        // BGRA order.
        return std::vector<int>{p[2], p[1], p[0], p[3]};
    };
    EXPECT_EQ(at(1, 1), (std::vector<int>{255, 0, 0, 255})) << "row 1 is near the top: red in front of green";
    EXPECT_EQ(at(1, 6), (std::vector<int>{0, 255, 0, 255})) << "the bottom half is green";
    EXPECT_EQ(at(6, 6), (std::vector<int>{0, 0, 255, 255})) << "outside the scissor the clear stays";
    // The red draw came before the scissor was set, so it also covers the right half of the top.
    EXPECT_EQ(at(6, 1), (std::vector<int>{255, 0, 0, 255}));
}
}  // namespace

namespace
{
// A buffer larger than a plain uniform array takes (4,160 bytes) goes to the program as a uniform
// block; the colour comes from its last member.
TEST(MetalExecutingBackend, LargeBuffersReachTheirProgramsAsBlocks)
{
    std::string members, error;
    for (int i = 0; i < 260; ++i)
        members += "float4 m" + std::to_string(i) + "; ";
    // The fragment stage reads m259 alone, so a block cut short or laid out wrongly would not give
    // the expected green.
    const std::string program = "struct VIn { float2 pos [[attribute(0)]]; };\n"
                                "struct VOut { float4 pos [[position]]; };\n"
                                "struct U { " + members + "};\n"
                                "struct FOut { half4 color [[color(0)]]; };\n"
                                "vertex VOut vmain(VIn i [[stage_in]]) { VOut o; o.pos = float4(i.pos, 0.5, 1.0); return o; }\n"
                                "fragment FOut fmain(constant U& u [[buffer(0)]]) { FOut o; o.color = half4(u.m259); return o; }\n";
    mtl::Device device = mtl::CreateExecutingDevice(error);
    if (!device)
        STOP_WITHOUT_GL() << error;
    mtl::Error failure;
    mtl::Library library = device.NewLibrary(program, &failure);
    ASSERT_TRUE(library) << failure.LocalizedFailureReason();
    mtl::RenderPipelineDescriptor descriptor = mtl::RenderPipelineDescriptor::New(ClassOf("MTLRenderPipelineDescriptor"));
    descriptor.SetVertexFunction(library.NewFunction("vmain"));
    descriptor.SetFragmentFunction(library.NewFunction("fmain"));
    mtl::VertexDescriptor vertex = mtl::VertexDescriptor::New(ClassOf("MTLVertexDescriptor"));
    mtl::VertexAttributeDescriptor attribute = mtl::VertexAttributeDescriptor::New(ClassOf("MTLVertexAttributeDescriptor"));
    attribute.SetFormat(mtl::kVertexFormatFloat2);
    attribute.SetBufferIndex(1);
    vertex.SetAttribute(0, attribute);
    mtl::VertexBufferLayoutDescriptor layout = mtl::VertexBufferLayoutDescriptor::New(ClassOf("MTLVertexBufferLayoutDescriptor"));
    layout.SetStride(8);
    vertex.SetLayout(1, layout);
    descriptor.SetVertexDescriptor(vertex);
    mtl::RenderPipelineColorAttachmentDescriptor color =
        mtl::RenderPipelineColorAttachmentDescriptor::New(ClassOf("MTLRenderPipelineColorAttachmentDescriptor"));
    color.SetPixelFormat(mtl::kPixelFormatRGBA8Unorm);
    descriptor.SetColorAttachment(0, color);
    mtl::RenderPipelineState pipeline = device.NewRenderPipelineState(descriptor, &failure);
    ASSERT_TRUE(pipeline) << failure.LocalizedFailureReason();
    mtl::Texture target = device.NewTexture(
        mtl::TextureDescriptor::Texture2D(ClassOf("MTLTextureDescriptor"), mtl::kPixelFormatRGBA8Unorm, 4, 4, false));
    std::vector<float> constants(260 * 4, 0.0f);
    // m259 starts at float 259 * 4 = 1036, so 1037 is its green and 1039 its alpha. All other
    // floats are zero.
    constants[259 * 4 + 1] = 1.0f;
    constants[259 * 4 + 3] = 1.0f;
    mtl::CommandBuffer commands = device.NewCommandQueue().NewCommandBuffer();
    mtl::RenderPassDescriptor pass = mtl::RenderPassDescriptor::New(ClassOf("MTLRenderPassDescriptor"));
    mtl::RenderPassColorAttachmentDescriptor attachment =
        mtl::RenderPassColorAttachmentDescriptor::New(ClassOf("MTLRenderPassColorAttachmentDescriptor"));
    attachment.SetTexture(target);
    attachment.SetLoadAction(mtl::kLoadActionClear);
    attachment.SetStoreAction(mtl::kStoreActionStore);
    pass.SetColorAttachment(0, attachment);
    mtl::RenderCommandEncoder encoder = commands.NewRenderCommandEncoder(pass);
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    encoder.SetRenderPipelineState(pipeline);
    encoder.SetVertexBuffer(device.NewBuffer(quad, sizeof(quad)), 0, 1);
    // 1,040 floats of 4 bytes make the 4,160 bytes of U.
    encoder.SetFragmentBuffer(device.NewBuffer(constants.data(), constants.size() * 4), 0, 0);
    encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, 6);
    encoder.EndEncoding();
    commands.Commit();
    ASSERT_TRUE(device.ValidationErrors().empty()) << device.ValidationErrors().front();
    uint8_t pixels[4 * 4 * 4];
    target.GetBytes(pixels, 16, mtl::Region::Make2D(0, 0, 4, 4), 0);
    // The target is RGBA, so bytes 0 and 1 of the first pixel are red and green without a swap.
    EXPECT_EQ(pixels[1], 255) << "green from the block's last member";
    EXPECT_EQ(pixels[0], 0);
}
}  // namespace

namespace
{
// A view whose layer is made by MetalLayer's factory, which is what makes the cast of GetLayer()
// in the test below valid.
class MetalView : public uikit::View
{
public:
    using uikit::View::View;
    uikit::LayerFactory GetLayerFactory() const override { return &mtl::MetalLayer::Make; }
};

// One colour over a rectangle of the framebuffer (GL's rows, bottom first).
void ClearRect(unsigned framebuffer, int x, int y, int width, int height, float red, float green, float blue)
{
    // A clear ignores the viewport but obeys the scissor, so the scissor alone limits it to the
    // rectangle. The test is switched off again so that later clears are not cut down.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// A still drawable shown again gets the overlay drawn anew over its own pixels: what the overlay
// drew the time before is gone, and the layer presents once more.
TEST(MetalExecutingBackend, ALayersLastDrawableIsShownAgainUnderAFreshOverlay)
{
    std::string error;
    mtl::Device device = mtl::CreateExecutingDevice(error);
    if (!device)
        STOP_WITHOUT_GL() << error;
    MetalView view(uikit::Rect{0, 0, 8, 4});
    auto& layer = static_cast<mtl::MetalLayer&>(view.GetLayer());
    layer.SetDevice(device);
    EXPECT_FALSE(mtl::PresentLastDrawableAgain(device, layer)) << "nothing shown yet";

    int overlays = 0;
    // The counter picks the column: x 0 and 1 on the first call, 6 and 7 on the second, in a
    // drawable 8 pixels wide.
    mtl::SetPresentOverlay([&overlays](mtl::MetalLayer&, unsigned framebuffer, int, int height) {
        // The first time the left column, then the right one, each two pixels wide.
        ClearRect(framebuffer, overlays == 0 ? 0 : 6, 0, 2, height, 0.0f, 1.0f, 0.0f);
        ++overlays;
    });
    mtl::Drawable drawable = layer.NextDrawable();
    ASSERT_TRUE(drawable);
    mtl::CommandBuffer commands = device.NewCommandQueue().NewCommandBuffer();
    mtl::RenderPassDescriptor pass = mtl::RenderPassDescriptor::New(ClassOf("MTLRenderPassDescriptor"));
    mtl::RenderPassColorAttachmentDescriptor color =
        mtl::RenderPassColorAttachmentDescriptor::New(ClassOf("MTLRenderPassColorAttachmentDescriptor"));
    color.SetTexture(drawable.GetTexture());
    color.SetLoadAction(mtl::kLoadActionClear);
    color.SetStoreAction(mtl::kStoreActionStore);
    color.SetClearColor(mtl::ClearColor{0.0, 0.0, 1.0, 1.0});
    pass.SetColorAttachment(0, color);
    // No draw is needed: the load action's clear turns the whole drawable blue.
    commands.NewRenderCommandEncoder(pass).EndEncoding();
    // Recorded before the commit, since it is the commit that presents.
    commands.PresentDrawable(drawable);
    commands.Commit();

    // Fetches the presented image anew on each call, so the same helper serves before and after
    // the second showing. It reads row 1 by skipping one row of pixels; the overlay spans the full
    // height, so the choice of row does not matter.
    const auto at = [&layer](int x) {
        const gles::DrawableLayer::Image& image = layer.GetPresentedImage();
        const uint8_t* p = image.rgba.data() + (static_cast<size_t>(image.width) + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> blue{0, 0, 255};
    const std::vector<int> green{0, 255, 0};
    // The column numbers used below hold only for a width of 8.
    ASSERT_EQ(layer.GetPresentedImage().width, 8);
    EXPECT_EQ(at(1), green);
    EXPECT_EQ(at(7), blue);

    EXPECT_TRUE(mtl::PresentLastDrawableAgain(device, layer));
    // The overlay refers to the local counter and is not tied to this device or layer, so it must
    // be removed before the counter goes out of scope.
    mtl::SetPresentOverlay(nullptr);
    EXPECT_EQ(overlays, 2);
    // One present from the commit and one from showing the drawable again.
    EXPECT_EQ(layer.GetDrawablePresentCount(), 2u);
    EXPECT_EQ(at(1), blue) << "the overlay of the time before is gone";
    EXPECT_EQ(at(4), blue);
    EXPECT_EQ(at(7), green) << "the new overlay";
}
}  // namespace
