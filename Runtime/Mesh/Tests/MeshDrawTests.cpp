// The immediate mesh draws: the world matrix and transform type they are given, the current
// camera's view, every submesh for index -1, and the device's matrices as they were afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/Mesh/Tests/MeshTestSupport.h"

namespace
{
// Stands in for a real vertex buffer by noting the byte offset of the first index of each draw.
// The list belongs to the device that creates the buffer and is held by reference, so the device
// must outlive its buffers.
class DrawCountingVBO : public meshtests::CountingVBO
{
public:
    explicit DrawCountingVBO(std::vector<uint32_t>& draws) : m_Draws(draws) {}
    void DrawVBO(const VertexChannelBinding&, uint32_t firstIndexByte, uint32_t, int, uint32_t, uint32_t) override
    {
        m_Draws.push_back(firstIndexByte);
    }

private:
    std::vector<uint32_t>& m_Draws;
};

class MatrixDevice : public meshtests::VBOCountingDevice
{
public:
    VBO* CreateVBO() override { return new DrawCountingVBO(draws); }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override { m_View = matrix; }
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    void ApplyNormalizationBackface(int mode, bool backface) override
    {
        normalization = mode;
        // The matrices the draws saw, taken as the transform type is set.
        worldAtDraw = m_World;
        viewAtDraw = m_View;
        (void)backface;
    }

    std::vector<uint32_t> draws;
    // Starts at -1, which differs from both transform types the tests expect, 0 and 1, so a call
    // that was left out is noticed.
    int normalization = -1;
    Matrix4x4f worldAtDraw;
    Matrix4x4f viewAtDraw;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
};

class FixedCamera : public CurrentCameraSource
{
public:
    bool GetCurrentCamera(CurrentCameraState& state) override
    {
        state.worldToCamera = worldToCamera;
        return true;
    }
    RectInt GetWindowViewport() override { return RectInt(); }
    Matrix4x4f worldToCamera;
};

class MeshDraw : public meshtests::MeshFixture
{
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        m_Previous = GetGfxDevice();
        // The mesh draws go through the global device, so the recording one is installed before
        // the mesh is filled and the previous one is kept for TearDown.
        SetGfxDevice(&device);
        Positions(6);
        mesh->SetSubMeshCount(3, false);
        const uint16_t indices[3] = {0, 1, 2};
        // Each submesh has three 16-bit indices, 6 bytes, so the submeshes start at bytes 0, 6 and
        // 12 of the index data. The tests recognise a submesh by that offset.
        for (int submesh = 0; submesh < 3; ++submesh)
            ASSERT_TRUE(mesh->SetTriangles(indices, 3, submesh, kPrimitiveTriangles, kSetTriangles16BitIndices));
        channels.Bind(kVertexChannelVertex, 0);
        // World and view start with different translations that are not zero, so a draw that
        // resets them instead of restoring them would be caught.
        device.m_World.SetTranslate(Vector3f(1, 2, 3));
        device.m_View.SetTranslate(Vector3f(4, 5, 6));
    }
    void TearDown() override
    {
        // The camera source is a local variable of the test and is already gone here, so the
        // global pointer to it has to be cleared.
        SetCurrentCameraSource(nullptr);
        SetGfxDevice(m_Previous);
        MeshFixture::TearDown();
    }

    MatrixDevice device;
    VertexChannelBinding channels;
    GfxDevice* m_Previous = nullptr;
};

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Exact comparison is enough, since the expected matrices are passed on or restored without
    // arithmetic.
    for (int i = 0; i < 16; ++i)
        if (a.m_Data[i] != b.m_Data[i])
            return false;
    return true;
}

TEST_F(MeshDraw, EverySubmeshForMinusOneWithTheMatricesRestored)
{
    const Matrix4x4f world = device.m_World;
    const Matrix4x4f view = device.m_View;
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(7, 8, 9));
    FixedCamera camera;
    camera.worldToCamera.SetTranslate(Vector3f(0, 0, -10));
    SetCurrentCameraSource(&camera);

    DrawMeshNow(channels, *mesh, matrix, -1);
    EXPECT_EQ(device.draws, (std::vector<uint32_t>{0, 6, 12}));
    EXPECT_EQ(device.normalization, 1);
    EXPECT_TRUE(SameMatrix(device.worldAtDraw, matrix));
    EXPECT_TRUE(SameMatrix(device.viewAtDraw, camera.worldToCamera));
    EXPECT_TRUE(SameMatrix(device.GetWorldMatrix(), world));
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), view));

    device.draws.clear();
    // There are three submeshes, so 9 is brought down to index 2, whose indices start at byte 12.
    DrawMeshNow(channels, *mesh, matrix, 9);
    EXPECT_EQ(device.draws, (std::vector<uint32_t>{12})) << "a submesh past the last draws the last";
}

TEST_F(MeshDraw, AtAPositionAndRotationWithTransformTypeZero)
{
    const Matrix4x4f view = device.m_View;
    // The quaternion is the identity, so the world matrix is a plain translation. Submesh 1 alone
    // is drawn, from byte 6.
    DrawMeshAt(channels, *mesh, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), 1);
    EXPECT_EQ(device.draws, (std::vector<uint32_t>{6}));
    EXPECT_EQ(device.normalization, 0);
    Matrix4x4f expected;
    expected.SetTranslate(Vector3f(1, 2, 3));
    EXPECT_TRUE(SameMatrix(device.worldAtDraw, expected));
    EXPECT_TRUE(SameMatrix(device.viewAtDraw, view)) << "without a current camera the view stays";
}
}  // namespace
