/*
 * Tests OpenGL ES 2.0 vertex and index buffers from two sides. Over a recording GL it checks which
 * calls are made, how many buffers a mesh holds and what size is registered for them; on Mesa it
 * draws for real and compares pixels. Meshes go through CreateVBO, the two Update calls and
 * DrawVBO, while the dynamic buffer goes through GetChunk, ReleaseChunk and DrawChunk in that
 * order. Recorded calls pile up until ClearCalls, so a count covers what happened since the last
 * clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/DynamicBufferRing.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES2.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

namespace gles20vbotests
{
using glestests::MesaDeviceTest;
using glestests::RecordingDeviceTest;

using glestests::MakeVertexData;
using glestests::PositionAndColor;
using glestests::Vertex;

// Runs with buffer mapping available and client-memory indices turned off, so index data has to
// travel through buffer objects.
class GLES20Buffers : public RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp, which is where the device reads its extensions; the
        // assertion below proves that mapping was picked up from this string.
        m_ExtraExtensions = " GL_EXT_map_buffer_range GL_OES_mapbuffer";
        RecordingDeviceTest::SetUp();
        ASSERT_TRUE(GetDeviceCaps().hasMapBufferRange);
        // Cleared after the base SetUp, since the detected capabilities would otherwise overwrite
        // them. The dynamic buffer has its rings in this configuration, as the chunk test asserts.
        GetDeviceCaps().clientIndicesForQuads = false;
        GetDeviceCaps().clientIndices = false;
    }
    // Collects the names bound to GL_ARRAY_BUFFER since the last ClearCalls, in call order and
    // with repeats. Binds of 0 are left out, so the first entry is a real buffer. The recorder
    // keeps arguments as doubles, hence the element type.
    std::vector<double> BoundArrayBuffers() const
    {
        std::vector<double> names;
        for (const testsupport::GLCall& call : m_GL.CallsNamed("glBindBuffer"))
            if (call.args[0] == GL_ARRAY_BUFFER && call.args[1] != 0)
                names.push_back(call.args[1]);
        return names;
    }
    // Looks up the size the memory manager has on record for a buffer name. A missing record gives
    // size_t(-1) rather than 0, so it can't be mistaken for a registered empty buffer.
    size_t Tracked(uint32_t name) const
    {
        RegisteredAllocation record;
        return MemoryManager::FindRegisteredAllocation(GLBufferMemoryKey(name), &record) ? record.size : size_t(-1);
    }
};

TEST_F(GLES20Buffers, ADynamicStreamGetsARingOfThreeAndMapsTheNextOneEachTime)
{
    std::vector<Vertex> vertices(100, Vertex { 0, 0, 0, 255, 0, 0, 255 });
    GLES2VBO* vbo = static_cast<GLES2VBO*>(m_Device->CreateVBO());
    vbo->UpdateVertexData(MakeVertexData(vertices));
    EXPECT_EQ(vbo->GetVertexBufferCount(), 1);
    // A vertex is 16 bytes, 12 of position and 4 of colour, so 100 of them make 1600.
    EXPECT_EQ(Tracked(vbo->GetVertexBuffer(0)), 1600u);

    // The mode is set first and the upload after it; once both are done the stream has three
    // buffers where it had one.
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(MakeVertexData(vertices));
    ASSERT_EQ(vbo->GetVertexBufferCount(), 3);
    std::vector<uint32_t> mapped;
    // Three maps go round the ring once. Clearing the log in each pass makes the first recorded
    // bind belong to that pass's map.
    for (int i = 0; i < 3; ++i)
    {
        m_GL.ClearCalls();
        VertexStreamMapping mapping;
        ASSERT_TRUE(vbo->MapVertexStream(mapping, 0));
        EXPECT_EQ(mapping.vertexCount, 100u);
        EXPECT_EQ(m_GL.Count("glMapBufferRangeEXT"), 1u);
        // Argument 3 is the access mask: 10 is GL_MAP_WRITE_BIT (2) plus
        // GL_MAP_INVALIDATE_BUFFER_BIT (8). The old contents are given up, so whoever maps the
        // stream must write all of it again.
        EXPECT_EQ(m_GL.CallsNamed("glMapBufferRangeEXT")[0].args[3], 10.0) << "write and invalidate the whole buffer";
        vbo->UnmapVertexStream(0);
        EXPECT_EQ(m_GL.Count("glUnmapBufferOES"), 1u);
        mapped.push_back(uint32_t(BoundArrayBuffers()[0]));
    }
    // std::unique removes adjacent duplicates alone, hence the sort. It returns end() exactly when
    // it removed nothing, which means three distinct names.
    std::sort(mapped.begin(), mapped.end());
    EXPECT_TRUE(std::unique(mapped.begin(), mapped.end()) == mapped.end()) << "three different buffers";

    // A failed map keeps what there is and answers false.
    m_GL.mapSucceeds = false;
    VertexStreamMapping failed;
    EXPECT_FALSE(vbo->MapVertexStream(failed, 0));
    m_GL.mapSucceeds = true;

    // Taken while the ring still has a second buffer; after the switch to static, index 0 is the
    // one that remains.
    const uint32_t second = vbo->GetVertexBuffer(1);
    vbo->SetVertexStreamMode(0, kStreamModeStatic);
    m_GL.ClearCalls();
    vbo->UpdateVertexData(MakeVertexData(vertices));
    EXPECT_EQ(vbo->GetVertexBufferCount(), 1) << "back to one buffer";
    // Going from three buffers to one deletes two, and the memory record of a deleted name goes
    // with it.
    EXPECT_EQ(m_GL.Count("glDeleteBuffers"), 2u);
    EXPECT_EQ(Tracked(second), size_t(-1));
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES20Buffers, QuadsBecomeTrianglesAndMissingChannelsStayDisabled)
{
    std::vector<Vertex> vertices(8, Vertex { 0, 0, 0, 255, 255, 255, 255 });
    // Two whole quads and two indices left over, to show what happens to an incomplete quad.
    const uint16_t quads[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 0, 1 };
    GLES2VBO* vbo = static_cast<GLES2VBO*>(m_Device->CreateVBO());
    vbo->UpdateVertexData(MakeVertexData(vertices));
    vbo->UpdateIndexData({ quads, 10 });

    VertexChannelBinding binding = PositionAndColor();
    binding.Bind(kVertexChannelTexCoord1, 6); // the mesh has no second coordinate set
    m_GL.ClearCalls();
    const int draws = m_Device->GetFrameStats().counters.drawCalls;
    vbo->DrawVBO(binding, 0, 10, kPrimitiveQuads, 0, 8);
    const std::vector<testsupport::GLCall> drawn = m_GL.CallsNamed("glDrawElements");
    ASSERT_EQ(drawn.size(), 1u);
    // 10 / 4 gives 2 whole quads and the two spare indices are dropped. A quad becomes two
    // triangles, or 6 indices, so 12 are drawn.
    EXPECT_EQ(drawn[0].args[1], 12.0) << "10 indices make 2 quads";
    EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, draws + 1);
    // Compared with 4 outright rather than with a difference, so it relies on no earlier draw in
    // this test having added triangles.
    EXPECT_EQ(m_Device->GetFrameStats().counters.triangles, 4);
    for (const testsupport::GLCall& call : m_GL.CallsNamed("glEnableVertexAttribArray"))
        EXPECT_NE(call.args[0], 4.0) << "attribute 4 stays off";
    // Bits 1 and 2 stand for the position and the colour the vertices really have. The coordinate
    // set that was bound without data behind it must not show up here.
    EXPECT_EQ(GetEnabledVertexAttributeMask(), (1u << 1) | (1u << 2));

    // The same binding again enables nothing.
    m_GL.ClearCalls();
    // The device remembers which attributes are on. The mask already matches this binding, so
    // neither an enable nor a disable call is due.
    vbo->DrawVBO(binding, 0, 8, kPrimitiveTriangles, 0, 8);
    EXPECT_EQ(m_GL.Count("glEnableVertexAttribArray") + m_GL.Count("glDisableVertexAttribArray"), 0u);
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES20Buffers, LostBuffersAreReportedUntilTheMeshSendsItsDataAgain)
{
    std::vector<Vertex> vertices(4, Vertex { 0, 0, 0, 255, 255, 255, 255 });
    const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
    GLES2VBO* vbo = static_cast<GLES2VBO*>(m_Device->CreateVBO());
    vbo->UpdateVertexData(MakeVertexData(vertices));
    vbo->UpdateIndexData({ indices, 6 });
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    // Plays the part of a lost context: the mesh object lives on, but both of its buffers now
    // count as lost.
    m_Device->ResetDynamicResources();
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    EXPECT_TRUE(vbo->IsIndexBufferLost());
    m_GL.ClearCalls();
    vbo->DrawVBO(PositionAndColor(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(m_GL.Count("glDrawElements"), 0u) << "nothing is drawn from a lost buffer";
    // Vertices and indices are tracked apart, so both have to be sent again before the mesh is
    // whole.
    vbo->UpdateVertexData(MakeVertexData(vertices));
    vbo->UpdateIndexData({ indices, 6 });
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    EXPECT_FALSE(vbo->IsIndexBufferLost());
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES20Buffers, ChunksGoThroughTheSmallAndLargeRings)
{
    DynamicGLES2VBO& dynamic = m_Device->GetDynamicGLES2VBO();
    ASSERT_TRUE(dynamic.HasRings());
    // One bit per channel. Position and colour together give the 16-byte vertex that the sizes
    // below are worked out from.
    const uint32_t mask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor);
    void* vertices = nullptr;
    void* indices = nullptr;
    const int uploads = m_Device->GetFrameStats().counters.vertexBufferUploads;
    m_GL.ClearCalls();
    // No indices are asked for. Quads draw from a shared index buffer instead, and 8 vertices make
    // 2 quads, or 12 indices.
    ASSERT_TRUE(dynamic.GetChunk(mask, 8, 0, kDrawQuads, &vertices, &indices));
    std::memset(vertices, 0, 8 * 16);
    // The chunk's memory has to be filled before this call, which sends the vertices; DrawChunk
    // comes after it.
    dynamic.ReleaseChunk(8, 0);
    EXPECT_EQ(m_GL.Count("glBufferSubData"), 1u) << "a small chunk fits a small ring buffer";
    dynamic.DrawChunk(PositionAndColor());
    const std::vector<testsupport::GLCall> drawn = m_GL.CallsNamed("glDrawElements");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].args[1], 12.0);
    EXPECT_EQ(m_Device->GetFrameStats().counters.vertexBufferUploads, uploads + 1);
    EXPECT_NE(dynamic.GetQuadIndexBuffer(), 0u);
    // 196560 bytes are 98280 16-bit indices, or 16380 quads at six each. Those quads use 65520
    // vertices, which still fit the range of a 16-bit index.
    EXPECT_EQ(Tracked(dynamic.GetQuadIndexBuffer()), 196560u);

    // A chunk larger than twice the small buffers goes to the large ring and re-specifies its buffer.
    m_GL.ClearCalls();
    ASSERT_TRUE(dynamic.GetChunk(mask, 4000, 6000, kDrawIndexedTriangles, &vertices, &indices));
    // The memory is left unwritten because this half looks at sizes and kinds of call, not at
    // contents.
    dynamic.ReleaseChunk(4000, 6000);
    const std::vector<testsupport::GLCall> data = m_GL.CallsNamed("glBufferData");
    ASSERT_EQ(data.size(), 1u) << "the vertices outgrow a large buffer";
    // 4000 vertices of 16 bytes are 64000, sent with glBufferData; 6000 indices of 2 bytes are
    // 12000, written into existing storage with glBufferSubData.
    EXPECT_EQ(data[0].args[1], 64000.0);
    const std::vector<testsupport::GLCall> updated = m_GL.CallsNamed("glBufferSubData");
    ASSERT_EQ(updated.size(), 1u) << "the indices fit one";
    EXPECT_EQ(updated[0].args[2], 12000.0);
}

// Quads of the dynamic buffer drawn through client memory (Mesa's flags) and
// through the rings (flags overridden) give the same pixels.
class DynamicBufferPixels : public MesaDeviceTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DynamicBufferPixels, ClientMemoryAndRingsDrawTheSame)
{
    // The flags are overridden before the dynamic buffer is asked for. With false, the flags found
    // on Mesa stay and HasRings() has to answer false.
    if (GetParam())
    {
        GetDeviceCaps().clientIndicesForQuads = false;
        GetDeviceCaps().clientIndices = false;
    }
    UseClipSpace();
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    DynamicGLES2VBO& dynamic = m_Device->GetDynamicGLES2VBO();
    EXPECT_EQ(dynamic.HasRings(), GetParam());
    const uint32_t mask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor);
    void* memory = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(mask, 8, 0, kDrawQuads, &memory, &indices));
    // A red quad covers the left half of clip space and a blue one the right half. Both list their
    // corners in the same order: bottom left, top left, top right, bottom right.
    const Vertex quads[8] = { { -1, -1, 0, 255, 0, 0, 255 }, { -1, 1, 0, 255, 0, 0, 255 }, { 0, 1, 0, 255, 0, 0, 255 },
                              { 0, -1, 0, 255, 0, 0, 255 },  { 0, -1, 0, 0, 0, 255, 255 }, { 0, 1, 0, 0, 0, 255, 255 },
                              { 1, 1, 0, 0, 0, 255, 255 },   { 1, -1, 0, 0, 0, 255, 255 } };
    // A plain copy works because Vertex has the layout the mask asks for: position first, then
    // colour, with no gap.
    std::memcpy(memory, quads, sizeof(quads));
    dynamic.ReleaseChunk(8, 0);
    dynamic.DrawChunk(PositionAndColor());
    // The two samples lie well inside the red and the blue quad, away from their shared edge at x
    // = 0.
    EXPECT_EQ(Pixel(8, 16), (std::vector<uint8_t>{ 255, 0, 0, 255 }));
    EXPECT_EQ(Pixel(24, 16), (std::vector<uint8_t>{ 0, 0, 255, 255 }));
}

INSTANTIATE_TEST_SUITE_P(Paths, DynamicBufferPixels, ::testing::Bool());

TEST_F(MesaDeviceTest, MeshesDrawFromStaticAndDynamicStreamsAndAfterALoss)
{
    UseClipSpace();
    const std::vector<Vertex> vertices = { { -1, -1, 0, 0, 255, 0, 255 }, { -1, 1, 0, 0, 255, 0, 255 },
                                           { 1, 1, 0, 0, 255, 0, 255 },   { 1, -1, 0, 0, 255, 0, 255 } };
    const uint16_t quad[4] = { 0, 1, 2, 3 };
    // Four vertices are 64 bytes. This mesh is never drawn; it exists to show where such a small
    // dynamic upload is kept.
    GLES2VBO* small = static_cast<GLES2VBO*>(m_Device->CreateVBO());
    small->SetVertexStreamMode(0, kStreamModeDynamic);
    small->UpdateVertexData(MakeVertexData(vertices));
    EXPECT_TRUE(small->UsesClientVertexData()) << "small dynamic data stays in client memory on Mesa";
    m_Device->DeleteVBO(small);

    GLES2VBO* vbo = static_cast<GLES2VBO*>(m_Device->CreateVBO());
    // Takes one mesh from static to dynamic and back, so both changes of storage are covered.
    // Clearing to black in each pass keeps a draw that did nothing from passing on the green of
    // the pass before.
    for (int mode : { kStreamModeStatic, kStreamModeDynamic, kStreamModeStatic })
    {
        vbo->SetVertexStreamMode(0, mode);
        vbo->UpdateVertexData(MakeVertexData(vertices));
        vbo->UpdateIndexData({ quad, 4 });
        m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        vbo->DrawVBO(PositionAndColor(), 0, 4, kPrimitiveQuads, 0, 4);
        EXPECT_EQ(Pixel(16, 16), (std::vector<uint8_t>{ 0, 255, 0, 255 })) << "stream mode " << mode;
    }

    m_Device->ResetDynamicResources();
    ASSERT_TRUE(vbo->IsVertexBufferLost());
    vbo->UpdateVertexData(MakeVertexData(vertices));
    vbo->UpdateIndexData({ quad, 4 });
    // Set up again after the reset instead of relying on the earlier call to outlive it.
    UseClipSpace();
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    vbo->DrawVBO(PositionAndColor(), 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(Pixel(16, 16), (std::vector<uint8_t>{ 0, 255, 0, 255 })) << "after the loss";
    m_Device->DeleteVBO(vbo);
}
}
