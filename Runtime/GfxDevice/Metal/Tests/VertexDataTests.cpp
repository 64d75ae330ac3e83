/*
 * Exercises Metal vertex buffers, draws and vertex descriptors through the fixture's Gfx() device
 * and checks what reached Metal. Helpers build a quad or a two-stream vertex view; the draw tests
 * bind a flat colour, draw, then count entries in Trace() and expect Errors() to be empty. The
 * buffer test also compares mapped pointers with buffer contents, and the descriptor test compares
 * cache entries by address.
 */
#include <cstring>

#include "Runtime/GfxDevice/Metal/DynamicMetalVBO.h"
#include "Runtime/GfxDevice/Metal/MetalVBO.h"
#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"

namespace metaltest
{
namespace
{

const char kIndexedDraw[] = "drawIndexedPrimitives:indexCount:indexType:indexBuffer:indexBufferOffset:";

// Positions in stream 0 and a second dynamic channel (normals) in stream 1.
VertexData TwoStreams(const float* positions, const float* normals, uint32_t vertices)
{
    // Static because SetView is given only a pointer, so the bytes have to outlive this call. The
    // next call refills or reallocates them, so finish with one result before asking for another.
    static std::vector<uint8_t> bytes;
    bytes.assign(size_t(vertices) * 24, 0);
    std::memcpy(bytes.data(), positions, size_t(vertices) * 12);
    // The streams lie one after the other, not interleaved: four vertices give 96 bytes, with
    // positions in bytes 0 to 47 and normals from byte 48, which is also the offset set for stream
    // 1 below.
    std::memcpy(bytes.data() + size_t(vertices) * 12, normals, size_t(vertices) * 12);
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[0] = ChannelInfo{0, 0, 0, 3};
    channels[1] = ChannelInfo{1, 0, 0, 3};
    StreamInfo streams[kMaxVertexStreams] = {};
    // A mask has one bit per channel index: 1 selects channel 0, and 2 selects channel 1 for the
    // other stream.
    streams[0].channelMask = 1;
    streams[0].stride = 12;
    streams[1].channelMask = 2;
    streams[1].offset = vertices * 12;
    streams[1].stride = 12;
    VertexData data;
    data.SetView(channels, streams, vertices, bytes.data());
    return data;
}
}  // namespace

TEST_F(MetalDeviceTest, VertexBuffersKeepOneCopyPerStreamUntilAStreamIsDynamic)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    auto* metal = static_cast<MetalVBO*>(vbo);
    // The arguments are the copy and then the stream. With no dynamic stream yet, copy 0 exists
    // and copy 1 does not.
    EXPECT_TRUE(metal->GetVertexBuffer(0, 0));
    EXPECT_FALSE(metal->GetVertexBuffer(1, 0));
    const float positions[12] = {};
    const float normals[12] = {};
    VertexData data = TwoStreams(positions, normals, 4);
    // The mode is set before the upload, and the upload is then expected to leave further copies.
    // Stream 0 gets them too, although only stream 1 was made dynamic.
    vbo->SetVertexStreamMode(1, kStreamModeDynamic);
    vbo->UpdateVertexData(data);
    EXPECT_TRUE(metal->GetVertexBuffer(1, 0));
    EXPECT_TRUE(metal->GetVertexBuffer(2, 1));
    // The size covers one copy only: four vertices of 24 bytes are 96, plus 12, gives 108, even
    // though copies 1 and 2 exist by now.
    EXPECT_EQ(vbo->GetRuntimeMemorySize(), 12 + 24 * 4);

    // Both streams of one update map into one copy; the first map after a draw moves on.
    BindFlatColor(kRed);
    vbo->DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4);
    VertexStreamMapping first, second;
    ASSERT_TRUE(vbo->MapVertexStream(first, 0));
    ASSERT_TRUE(vbo->MapVertexStream(second, 1));
    // Equal addresses show that mapping hands out the buffer's own memory. Copy 0 was used by the
    // draw, so both maps land in copy 1.
    EXPECT_EQ(first.data, metal->GetVertexBuffer(1, 0).Contents());
    EXPECT_EQ(second.data, metal->GetVertexBuffer(1, 1).Contents());
    vbo->UnmapVertexStream(0);
    vbo->UnmapVertexStream(1);
    // This draw is what makes the next map advance to copy 2; the two unmaps come first so that
    // the draw sees finished data.
    vbo->DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4);
    ASSERT_TRUE(vbo->MapVertexStream(first, 0));
    EXPECT_EQ(first.data, metal->GetVertexBuffer(2, 0).Contents());
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalDeviceTest, DrawsWithoutIndicesOrVerticesDrawNothingAndQuadsCountTwoTrianglesEach)
{
    VBO* empty = Gfx().CreateVBO();
    BindFlatColor(kRed);
    // Six indices are requested from a VBO that was never given data, so the draw has to stop
    // before it reaches the encoder.
    empty->DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(Trace().Count(kIndexedDraw), 0u);
    Gfx().DeleteVBO(empty);

    VBO* vbo = MakeQuadVBO(Gfx());
    // Clears the counters so that the primitive count below belongs to the quad draw alone.
    Gfx().ResetFrameStats();
    vbo->DrawVBO(PositionOnly(), 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(Gfx().GetFrameStats().counters.primitives, 2);
    // values[1] is the second argument of the selector, indexCount. Four quad corners become two
    // triangles, hence 6 rather than 4.
    EXPECT_EQ(Trace().Last(kIndexedDraw)->values[1], 6u) << "one quad as six indices from the scratch space";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalDeviceTest, CustomIndicesPastTheScratchLimitDrawInWholeTriangleChunks)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    BindFlatColor(kRed);
    // 70002 is 3 x 23334, so it is whole triangles, yet too many for one call here. The values
    // cycle through 0 to 3, the quad's four vertices.
    std::vector<uint16_t> indices(70002);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i % 4);
    vbo->DrawCustomIndexed(PositionOnly(), indices.data(), uint32_t(indices.size()), kPrimitiveTriangles, 0, 3, 4);
    ASSERT_EQ(Trace().Count(kIndexedDraw), 2u);
    size_t drawn = 0;
    for (const mtl::TraceEntry& entry : Trace().Entries())
        if (std::strcmp(entry.call, kIndexedDraw) == 0)
        {
            // A chunk length that is not a multiple of three would tear a triangle apart between
            // two calls. The sum afterwards shows that no indices were lost or drawn twice.
            EXPECT_EQ(entry.values[1] % 3, 0u);
            drawn += entry.values[1];
        }
    EXPECT_EQ(drawn, indices.size());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalDeviceTest, DynamicChunksReserveRoomAndEmptyOnesAreNotDrawn)
{
    auto& dynamic = static_cast<DynamicMetalVBO&>(Gfx().GetDynamicVBO());
    BindFlatColor(kRed);
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint64_t before = dynamic.VertexRecord().used;
    ASSERT_TRUE(dynamic.GetChunk(kPositionChannelMask, 0, 0, kDrawTriangleStrip, &vertices, &indices));
    // Even a request for zero vertices must leave room for eight positions of 12 bytes, measured
    // from where the buffer stood before the chunk.
    EXPECT_GE(dynamic.VertexRecord().capacity - before, 8u * 12u);
    // The release states how much was really written; with zero vertices the following DrawChunk
    // must not issue a call.
    dynamic.ReleaseChunk(0, 0);
    dynamic.DrawChunk(PositionOnly());
    EXPECT_EQ(Trace().Count("drawPrimitives:vertexStart:vertexCount:"), 0u);

    ASSERT_TRUE(dynamic.GetChunk(kPositionChannelMask, 3, 3, kDrawIndexedTriangles, &vertices, &indices));
    const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t order[3] = {0, 1, 2};
    std::memcpy(vertices, triangle, sizeof(triangle));
    std::memcpy(indices, order, sizeof(order));
    dynamic.ReleaseChunk(3, 3);
    dynamic.DrawChunk(PositionOnly());
    EXPECT_EQ(Trace().Count(kIndexedDraw), 1u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalDeviceTest, VertexDescriptorsFollowBindingsLayoutsAndStrides)
{
    MetalVertexDescriptorCache& cache = Gfx().GetVertexDescriptors();
    ChannelInfo layout[6] = {};
    layout[0] = ChannelInfo{0, 0, 0, 3};
    // Channel 1 starts at byte 12, behind the three floats of channel 0. The remaining channels
    // stay zeroed, which makes them absent from the buffer.
    layout[1] = ChannelInfo{0, 12, 1, 1};

    // Nothing on targets 1 to 12: the generic inputs number the attributes from target 13.
    VertexChannelBinding generic;
    // Target 14 becomes attribute 14 - 13 = 1, and attribute 0 stays invalid because nothing is
    // bound to target 13.
    generic.Bind(0, 14);
    const MetalVertexDescriptorEntry* entry = cache.ForVBO(Gfx(), {}, generic, layout, 24);
    EXPECT_EQ(entry->descriptor.AttributeFormat(1), uint32_t(mtl::kVertexFormatFloat3));
    EXPECT_EQ(entry->descriptor.AttributeFormat(0), uint32_t(mtl::kVertexFormatInvalid));
    EXPECT_EQ(entry->descriptor.LayoutStride(1), 24u);

    // A colour the buffer lacks reads the constant stream at index 5.
    VertexChannelBinding withColor;
    withColor.Bind(0, 1);
    // Channel 2 has no components in the layout, so its attribute has to be redirected to the
    // constant stream.
    withColor.Bind(2, 2);
    entry = cache.ForVBO(Gfx(), {}, withColor, layout, 24);
    EXPECT_TRUE(entry->needsDefaultStream);
    EXPECT_EQ(entry->descriptor.AttributeBufferIndex(1), 5u);
    EXPECT_EQ(entry->descriptor.LayoutStepFunction(5), uint32_t(mtl::kVertexStepFunctionConstant));

    // A half-float channel of one component has no vertex format.
    VertexChannelBinding withNormal;
    withNormal.Bind(0, 1);
    withNormal.Bind(1, 3);
    entry = cache.ForVBO(Gfx(), {}, withNormal, layout, 24);
    EXPECT_EQ(entry->descriptor.AttributeFormat(1), uint32_t(mtl::kVertexFormatInvalid));

    const MetalVertexDescriptorEntry* narrow = cache.ForVBO(Gfx(), {}, withColor, layout, 16);
    // narrow is held across a lookup with another stride and must come back unchanged afterwards,
    // so entries have to keep their address while the cache is in use.
    EXPECT_NE(narrow, cache.ForVBO(Gfx(), {}, withColor, layout, 24)) << "another stride, another descriptor";
    EXPECT_EQ(cache.ForVBO(Gfx(), {}, withColor, layout, 16), narrow);
}
}  // namespace metaltest
