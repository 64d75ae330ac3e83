// A mesh drawn for real through its shared vertex buffer on Mesa: two
// submeshes with vertex colours, again after an edit of the colours and,
// for a dynamic mesh, after the device loses and rebuilds its buffers.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/Mesh/Tests/MeshTestSupport.h"

namespace meshpixeltests
{
const std::vector<uint8_t> kRed = {255, 0, 0, 255};
const std::vector<uint8_t> kGreen = {0, 255, 0, 255};
const std::vector<uint8_t> kBlue = {0, 0, 255, 255};
const std::vector<uint8_t> kBlack = {0, 0, 0, 255};

class MeshPixels : public glestests::MesaDeviceTestByVersion
{
protected:
    void SetUp() override
    {
        meshtests::RegisterClassesOnce();
        MesaDeviceTestByVersion::SetUp();
        if (m_Device == nullptr)
            return;
        UseClipSpace();
        mesh = CreateMeshObject();
        // The bottom-left and bottom-right quarters, one submesh each.
        const std::vector<Vector3f> positions = {Vector3f(-1, -1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 0),
                                                 Vector3f(0, -1, 0),  Vector3f(0, -1, 0), Vector3f(0, 0, 0),
                                                 Vector3f(1, 0, 0),   Vector3f(1, -1, 0)};
        mesh->SetVertices(positions.data(), positions.size());
        Colors(1, 0, 0, 0, 1, 0);
        mesh->SetSubMeshCount(2, false);
        const int32_t left[6] = {0, 1, 2, 0, 2, 3};
        const int32_t right[6] = {4, 5, 6, 4, 6, 7};
        ASSERT_TRUE(mesh->SetTrianglesInt32(left, 6, 0, kPrimitiveTriangles));
        ASSERT_TRUE(mesh->SetTrianglesInt32(right, 6, 1, kPrimitiveTriangles));
    }
    void TearDown() override
    {
        if (mesh != nullptr)
            DestroySingleObject(mesh); // deletes its buffer while the device lives
        MesaDeviceTestByVersion::TearDown();
    }

    void Colors(float lr, float lg, float lb, float rr, float rg, float rb)
    {
        std::vector<float> rgba;
        for (int v = 0; v < 8; ++v)
            rgba.insert(rgba.end(), {v < 4 ? lr : rr, v < 4 ? lg : rg, v < 4 ? lb : rb, 1.0f});
        mesh->SetColors(rgba.data(), 8);
    }

    void DrawBoth()
    {
        m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        const VertexChannelBinding binding = glestests::PositionAndColor();
        DrawMeshSubmesh(binding, *mesh, 0);
        DrawMeshSubmesh(binding, *mesh, 1);
    }

    Mesh* mesh = nullptr;
};

TEST_P(MeshPixels, SubmeshesDrawThroughTheSharedBufferAfterEditsAndLosses)
{
    DrawBoth();
    EXPECT_EQ(Pixel(8, 8), kRed);
    EXPECT_EQ(Pixel(24, 8), kGreen);
    EXPECT_EQ(Pixel(8, 24), kBlack);

    Colors(1, 0, 0, 0, 0, 1);
    DrawBoth();
    EXPECT_EQ(Pixel(8, 8), kRed);
    EXPECT_EQ(Pixel(24, 8), kBlue) << "the edit reaches the buffer";

    // A dynamic mesh sends its data again when its buffer comes back without it.
    mesh->MarkDynamic();
    m_Device->MarkAllVBOsLost();
    m_Device->RecreateAllBuffers();
    DrawBoth();
    EXPECT_EQ(Pixel(8, 8), kRed);
    EXPECT_EQ(Pixel(24, 8), kBlue) << "drawn again after the loss";
}

INSTANTIATE_TEST_SUITE_P(Devices, MeshPixels, ::testing::Values(2, 3), glestests::VersionName);
}
