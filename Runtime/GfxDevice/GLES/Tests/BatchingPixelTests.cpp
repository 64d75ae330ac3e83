/*
 * Draws small coloured rectangles through the device's static batching, dynamic batching and
 * skinning paths, then reads back pixels to see where the geometry landed. The fixture sets up
 * clip space and a black background, so a rectangle that stays unmoved or goes missing shows up as
 * black where a colour was due. Positions, matrices and pixel coordinates are chosen together:
 * clip x from -1 to 0 covers pixel columns 0 to 15 and x from 0 to 1 covers 16 to 31, and rows
 * follow y in the same way. The skinning test also installs a process-wide job function and a job
 * scheduler, and takes both down before it draws.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/SkinVertices.h"

// Batched and skinned geometry drawn for real through the device.
namespace batchingpixeltests
{
using glestests::MesaDeviceTestByVersion;

using glestests::kPositionAndColorMask;
using glestests::MakeVertexData;
using glestests::PositionAndColor;
using glestests::Vertex;

// The rectangle [x0, x1] x [y0, y1] as four vertices of one colour.
void AddRectangle(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b)
{
    // The corners run round the edge from bottom left through top left, so the indices 0, 1, 2, 0,
    // 2, 3 used by the tests give two triangles that share the diagonal and wind the same way.
    out.push_back({x0, y0, 0, r, g, b, 255});
    out.push_back({x0, y1, 0, r, g, b, 255});
    out.push_back({x1, y1, 0, r, g, b, 255});
    out.push_back({x1, y0, 0, r, g, b, 255});
}

// Pixels are compared on all four bytes, alpha included, which is why the background is cleared
// with alpha 1 to match kBlack.
const std::vector<uint8_t> kRed = {255, 0, 0, 255};
const std::vector<uint8_t> kGreen = {0, 255, 0, 255};
const std::vector<uint8_t> kBlue = {0, 0, 255, 255};
const std::vector<uint8_t> kBlack = {0, 0, 0, 255};

class BatchingPixels : public MesaDeviceTestByVersion
{
protected:
    void SetUp() override
    {
        MesaDeviceTestByVersion::SetUp();
        // Without a device there is nothing to set up, and the calls below would go through a null
        // pointer.
        if (m_Device == nullptr)
            return;
        UseClipSpace();
        m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    }
};

TEST_P(BatchingPixels, AStaticBatchDrawsTwoSubmeshesWithOneCall)
{
    // Vertices 0 to 3 are the red bottom-left quarter and 4 to 7 the green bottom-right one; the
    // second half of the index list already counts from 4.
    std::vector<Vertex> vertices;
    AddRectangle(vertices, -1, -1, 0, 0, 255, 0, 0);
    AddRectangle(vertices, 0, -1, 1, 0, 0, 255, 0);
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    VBO* vbo = m_Device->CreateVBO();
    vbo->UpdateVertexData(MakeVertexData(vertices));
    vbo->UpdateIndexData({indices.data(), int32_t(indices.size())});

    const int drawsBefore = m_Device->GetFrameStats().counters.drawCalls;
    m_Device->BeginStaticBatching(PositionAndColor(), kPrimitiveTriangles);
    // The green submesh goes first although it lies second in the buffers. Its indices start at
    // byte 12, as six 16-bit indices precede them, and it uses four vertices from vertex 4.
    m_Device->StaticBatchMesh(4, 4, {indices.data(), 12}, 12, 6);
    m_Device->StaticBatchMesh(0, 4, {indices.data(), 12}, 0, 6);
    Matrix4x4f up;
    // Element 13 is the y translation, so the batch moves from y -1..0 to y 0..1. The colours are
    // therefore expected in row 24, while row 8 stays black.
    up[13] = 1.0f;
    m_Device->EndStaticBatching(*vbo, up, 0);

    // Comparing with the count taken before the batch keeps earlier draws out of the result: two
    // submeshes may add one call.
    EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, drawsBefore + 1);
    EXPECT_EQ(Pixel(8, 24), kRed);
    EXPECT_EQ(Pixel(24, 24), kGreen);
    EXPECT_EQ(Pixel(8, 8), kBlack) << "drawn under the batch's world matrix";
    m_Device->DeleteVBO(vbo);
}

TEST_P(BatchingPixels, DynamicMeshesAndSpritesDrawUnderTheirOwnMatrices)
{
    // The square spans 0 to 1 on both axes, so each matrix below picks a quadrant by its
    // translation alone: (-1, -1) gives the bottom left and (0, -1) the bottom right.
    std::vector<Vertex> unit;
    AddRectangle(unit, 0, 0, 1, 1, 0, 0, 255);
    const std::vector<uint16_t> quad = {0, 1, 2, 0, 2, 3};
    Matrix4x4f bottomLeft;
    bottomLeft[12] = -1.0f;
    bottomLeft[13] = -1.0f;
    Matrix4x4f bottomRight;
    bottomRight[13] = -1.0f;

    // Room for 8 vertices and 12 indices is exactly two quads of 4 vertices and 6 indices.
    m_Device->BeginDynamicBatching(PositionAndColor(), kPositionAndColorMask, 8, 12, kPrimitiveTriangles);
    m_Device->DynamicBatchMesh(bottomLeft, MakeVertexData(unit), 0, 4, {quad.data(), 6}, 0, 6);
    m_Device->DynamicBatchMesh(bottomRight, MakeVertexData(unit), 0, 4, {quad.data(), 6}, 0, 6);
    m_Device->EndDynamicBatching(0);

    // Five floats a vertex: x, y, z and then the texture coordinates, which here equal x and y.
    const float sprite[4][5] = {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 1}, {1, 0, 0, 1, 0}};
    Matrix4x4f topLeft;
    topLeft[12] = -1.0f;
    m_Device->BeginDynamicBatching(PositionAndColor(), kPositionAndColorMask | (1u << kVertexChannelTexCoord0), 4, 6,
                                   kPrimitiveTriangles);
    // The sprite has no colours of its own, so one packed colour serves its four vertices. Red and
    // blue are both zero in it, so swapping those two channels would not change the green result.
    m_Device->DynamicBatchSprite(&topLeft, sprite, 4, quad.data(), 6, 0xFF00FF00u);
    m_Device->EndDynamicBatching(0);

    EXPECT_EQ(Pixel(8, 8), kBlue);
    EXPECT_EQ(Pixel(24, 8), kBlue);
    EXPECT_EQ(Pixel(8, 24), kGreen);
    EXPECT_EQ(Pixel(24, 24), kBlack);
    // This count is absolute, with one batch for each Begin/End pair; a further batch earlier in
    // the same frame would break it.
    EXPECT_EQ(m_Device->GetFrameStats().counters.batches, 2);
}

// The job run for a skinned mesh. It treats a vertex as 12 bytes of position followed by 4 bytes
// of colour, and reads one bone index a vertex, so it suits bonesPerVertex 1 and the Vertex
// layout.
void* SkinPositionsAndKeepColours(void* data)
{
    SkinMeshInfo& info = *static_cast<SkinMeshInfo*>(data);
    const int32_t* bones = static_cast<const int32_t*>(info.influences);
    const uint8_t* source = static_cast<const uint8_t*>(info.source);
    uint8_t* destination = static_cast<uint8_t*>(info.destination);
    for (int v = 0; v < info.vertexCount; ++v)
    {
        // One vertex at a time: the kernel's packed layout is the position alone.
        SkinVertices1BonePos(info.boneMatrices, source + v * info.sourceStride,
                             source + v * info.sourceStride + 12, bones + v, destination + v * info.destinationStride);
        // The kernel writes the position alone, so the colour has to be carried over to the
        // destination separately.
        std::memcpy(destination + v * info.destinationStride + 12, source + v * info.sourceStride + 12, 4);
    }
    return nullptr;
}

TEST_P(BatchingPixels, ASkinnedStreamIsUploadedAtTheEndOfThePass)
{
    // The source rectangle fills the left half; bone 0, which all four influences name, shifts it
    // by 1 in x to the right half.
    std::vector<Vertex> vertices;
    AddRectangle(vertices, -1, -1, 0, 1, 255, 0, 0);
    const std::vector<uint16_t> quad = {0, 1, 2, 0, 2, 3};
    const std::vector<int32_t> influences(4, 0);
    VBO* vbo = m_Device->CreateVBO();
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(MakeVertexData(vertices));
    vbo->UpdateIndexData({quad.data(), 6});

    // The job function and the scheduler have to be in place before SkinMesh is called, and stay
    // until EndSkinning has returned.
    SetSkinMeshJob(&SkinPositionsAndKeepColours);
    CreateJobScheduler();
    SkinMeshInfo info;
    info.bonesPerVertex = 1;
    info.boneCount = 1;
    // The info holds plain pointers into influences and vertices, so both vectors must outlive the
    // skinning pass.
    info.influences = influences.data();
    info.source = vertices.data();
    info.sourceStride = info.destinationStride = sizeof(Vertex);
    info.vertexCount = 4;
    info.Allocate();
    info.boneMatrices[0] = Matrix4x4f();
    info.boneMatrices[0][12] = 1.0f; // to the right half
    m_Device->BeginSkinning(1);
    EXPECT_TRUE(m_Device->SkinMesh(info, vbo));
    m_Device->EndSkinning();
    DestroyJobScheduler();
    SetSkinMeshJob(nullptr);

    vbo->DrawVBO(PositionAndColor(), 0, 6, kPrimitiveTriangles, 0, 4);
    // The buffer was first filled with the unskinned left-half rectangle. Black here and red on
    // the right show that the draw used the skinned positions.
    EXPECT_EQ(Pixel(8, 16), kBlack);
    EXPECT_EQ(Pixel(24, 16), kRed);
    m_Device->DeleteVBO(vbo);
}

INSTANTIATE_TEST_SUITE_P(Devices, BatchingPixels, ::testing::Values(2, 3), glestests::VersionName);
}
