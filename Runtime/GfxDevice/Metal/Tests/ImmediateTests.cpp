/*
 * Checks immediate drawing, where vertices are sent one at a time between a begin and an end and
 * the device cuts them into draws. The tests rebuild the list of draws from the recorded command
 * buffer and read the vertex bytes each draw would fetch. A vertex takes 76 bytes: position at 0,
 * normal at 12, colour at 24 and four texture coordinate sets of 12 bytes each from 28.
 */
#include <cstring>

#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace metaltest
{
namespace
{
class MetalImmediateTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it creates the device that Gfx() returns.
        MetalDeviceTest::SetUp();
        GpuProgram* programs[kShaderTypeCount] = {};
        const ProgramParamSet* params[kShaderTypeCount] = {};
        const uint8_t* buffers[kShaderTypeCount] = {};
        Gfx().SetShadersThreadable(programs, params, buffers);
    }

    // The vertices pointer looks into the recorded buffer and is no copy. For an indexed draw,
    // count is the number of indices.
    struct Draw
    {
        uint64_t primitive, count;
        const uint8_t* vertices;
    };
    // The draws of the frame so far, with the immediate vertices each one reads.
    std::vector<Draw> Draws()
    {
        std::vector<Draw> draws;
        const uint8_t* vertices = nullptr;
        auto* buffer = mtl::As<mtl::CommandBufferObject>(GetMetalFrameState().commandBuffer);
        // Walks the commands in order and remembers the last buffer bound at vertex slot 1 plus
        // its offset, so a draw gets the binding in force when it was recorded. The two kinds of
        // draw keep their count at different positions in values.
        for (const mtl::Command& command : buffer->commands)
        {
            if (command.kind == mtl::CommandKind::SetVertexBuffer && command.values[1] == 1)
                vertices = static_cast<mtl::BufferObject*>(command.object.Get())->contents + command.values[0];
            else if (command.kind == mtl::CommandKind::DrawPrimitives)
                draws.push_back({command.values[0], command.values[2], vertices});
            else if (command.kind == mtl::CommandKind::DrawIndexedPrimitives)
                draws.push_back({command.values[0], command.values[1], vertices});
        }
        return draws;
    }
    static float FloatAt(const uint8_t* vertex, size_t offset)
    {
        // Copied rather than cast, since a byte pointer promises neither the alignment nor the
        // type of a float.
        float value;
        std::memcpy(&value, vertex + offset, 4);
        return value;
    }
};

TEST_F(MetalImmediateTest, TrianglesGoInChunksOf2046AndNothingDrawsForNoVertices)
{
    Gfx().ImmediateBegin(0);
    Gfx().ImmediateEnd();
    EXPECT_TRUE(Draws().empty());
    // 2046 is 3 x 682, so no triangle is split between two draws, and 3000 - 2046 leaves 954. The
    // x of a vertex is its number, which shows where a chunk starts.
    Gfx().ImmediateBegin(0);
    for (int i = 0; i < 3000; ++i)
        Gfx().ImmediateVertex(float(i), 0, 0);
    Gfx().ImmediateEnd();
    const std::vector<Draw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].count, 2046u);
    EXPECT_EQ(draws[1].count, 954u);
    EXPECT_EQ(draws[1].primitive, uint64_t(mtl::kPrimitiveTypeTriangle));
    EXPECT_EQ(FloatAt(draws[1].vertices, 0), 2046.0f) << "the second chunk starts where the first ended";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalImmediateTest, AStripGoesOnFromTheLastTwoVerticesOfTheChunkBefore)
{
    // The first draw ends with vertex 2043 and the second repeats 2042 and 2043, so it has 2100 -
    // 2042 = 58 vertices. Without the repeat the triangles across the cut would be lost. Starting
    // on an even vertex also keeps the strip's alternating winding in step.
    Gfx().ImmediateBegin(1);
    for (int i = 0; i < 2100; ++i)
        Gfx().ImmediateVertex(float(i), float(i % 2), 0);
    Gfx().ImmediateEnd();
    const std::vector<Draw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].count, 2044u);
    EXPECT_EQ(draws[1].count, 58u);
    EXPECT_EQ(draws[1].primitive, uint64_t(mtl::kPrimitiveTypeTriangleStrip));
    EXPECT_EQ(FloatAt(draws[1].vertices, 0), 2042.0f);
    EXPECT_EQ(FloatAt(draws[1].vertices, 76), 2043.0f);
    EXPECT_EQ(FloatAt(draws[1].vertices, 2 * 76), 2044.0f);
    EXPECT_EQ((draws[0].count - 2) + (draws[1].count - 2), 2098u) << "every triangle of the strip, once";
}

TEST_F(MetalImmediateTest, AttributesPersistAcrossVerticesUntilTheStateIsForgotten)
{
    Gfx().ImmediateColor(1.0f, 0.5f, 2.0f, -1.0f);
    Gfx().ImmediateNormal(0, 0, 1);
    Gfx().ImmediateTexCoordAll(0.25f, 0.5f, 0.75f);
    // Set after the call for all units, so unit 2 alone differs from the rest.
    Gfx().ImmediateTexCoord(2, 9, 9, 9);
    // A copy of the whole 76-byte current vertex, to show that the refused unit 4 writes nowhere.
    std::vector<uint8_t> before(Gfx().GetImmediateVertex(), Gfx().GetImmediateVertex() + 76);
    LogMessageCapture log;
    Gfx().ImmediateTexCoord(4, 1, 1, 1);
    EXPECT_EQ(log.CountContaining("Invalid unit for GL texcoord (got 4 but only 0..3 valid)"), 1u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Gfx().GetImmediateVertex())) << "nothing changes";

    // Mode 2 takes quads: eight vertices stay eight, and the draw uses 2 x 6 = 12 indices.
    Gfx().ImmediateBegin(2);
    for (int i = 0; i < 8; ++i)
        Gfx().ImmediateVertex(float(i), 0, 0);
    Gfx().ImmediateEnd();
    const std::vector<Draw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 12u) << "two quads as four triangles";
    // The eighth vertex is read because attributes set once, before the begin, must reach the last
    // one too.
    const uint8_t* last = draws[0].vertices + 7 * 76;
    EXPECT_EQ(last[24], 255);
    // 0.5 x 255 is 127.5, which is rounded up.
    EXPECT_EQ(last[25], 128);
    EXPECT_EQ(last[26], 255) << "clamped to 1";
    EXPECT_EQ(last[27], 0) << "clamped to 0";
    EXPECT_EQ(FloatAt(last, 20), 1.0f) << "the normal";
    EXPECT_EQ(FloatAt(last, 28 + 12), 0.25f) << "set 1";
    EXPECT_EQ(FloatAt(last, 28 + 24), 9.0f) << "set 2";
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    Gfx().InvalidateState();
    const uint8_t* reset = Gfx().GetImmediateVertex();
    EXPECT_EQ(FloatAt(reset, 20), 0.0f);
    EXPECT_EQ(FloatAt(reset, 28), 0.0f);
    // The AND is 255 only if all four colour bytes are 255.
    EXPECT_EQ(reset[24] & reset[25] & reset[26] & reset[27], 255) << "opaque white";
}

TEST_F(MetalImmediateTest, WithoutProgramsTheVerticesFeedTheirColour)
{
    Gfx().ImmediateBegin(0);
    Gfx().ImmediateColor(0, 1, 0, 1);
    for (int i = 0; i < 3; ++i)
        Gfx().ImmediateVertex(float(i), 0, 0);
    Gfx().ImmediateEnd();
    const mtl::Command* pipeline = LastCommand(mtl::CommandKind::SetRenderPipelineState);
    ASSERT_NE(pipeline, nullptr);
    // The pipeline's own vertex layout shows the colour is really fed: attribute 1 reads four
    // normalised bytes at offset 24.
    const mtl::VertexDescription& vertex =
        static_cast<const mtl::RenderPipelineStateObject*>(pipeline->object.Get())->description.vertexDescriptor;
    EXPECT_EQ(vertex.attributes[1].format, uint32_t(mtl::kVertexFormatUChar4Normalized));
    EXPECT_EQ(vertex.attributes[1].offset, 24u);
    // SetUp bound null programs, so the vertex program found here was put in by the device.
    EXPECT_NE(Gfx().GetProgram(kShaderVertex), nullptr);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
}  // namespace
}  // namespace metaltest
