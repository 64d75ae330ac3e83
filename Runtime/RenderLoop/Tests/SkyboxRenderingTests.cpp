// The sky: one face per pass for a six-pass material, every pass over all
// faces with direction coordinates otherwise, and the projection it is drawn
// with.

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/RenderLoop/SkyboxRendering.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Settings/ScreenManager.h"

using namespace renderlooptest;

namespace
{
// Takes every chunk and notes the faces drawn.
class FaceRecordingVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, uint32_t maxVertices, uint32_t, int, void** outVertices, void** outIndices) override
    {
        // Five floats per vertex, with the position in the first three. The buffer is reused, so a
        // pointer handed out earlier may dangle after the next call. The index pointer is null, so
        // a caller must not write indices.
        m_Vertices.assign(maxVertices * 5, 0.0f);
        *outVertices = m_Vertices.data();
        *outIndices = nullptr;
        return true;
    }
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(const VertexChannelBinding&) override
    {
        // Copies the first corner now, because the next chunk overwrites the buffer. That corner
        // is enough to tell which face was drawn.
        firstVertices.push_back(Vector3f(m_Vertices[0], m_Vertices[1], m_Vertices[2]));
    }

    std::vector<Vector3f> firstVertices;

private:
    std::vector<float> m_Vertices;
};

// Makes the camera report stereo as enabled while this screen manager is installed.
class StereoScreen : public ScreenManager
{
public:
    bool IsStereoscopic() const override { return true; }
};

// Hands out the recording buffer in place of the fixture device's own, so that faces drawn through
// chunks can be observed.
class FaceRecordingDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    FaceRecordingVBO vbo;
};

class SkyboxRenderingTest : public ForwardRenderLoopTest
{
protected:
    // Call it once per test: a second call would overwrite the pointer that TearDown destroys. The
    // expectations below rely on the values after Reset, a near plane of 0.3 and a far plane of
    // 1000.
    Camera& MakeCamera()
    {
        Object* object = Object::CreateByClassID(kCameraClassID, 0, kMemDefault, kCreateObjectDefault);
        m_Camera = object;
        Camera& camera = *static_cast<Camera*>(object);
        camera.Reset();
        return camera;
    }
    void TearDown() override
    {
        // The camera goes before the base fixture is torn down. A test that made none leaves the
        // pointer null.
        if (m_Camera != nullptr)
            DestroySingleObject(m_Camera);
        ForwardRenderLoopTest::TearDown();
    }
    // Counts recorded immediate calls of one kind: 'B' opens a batch, 'V' is a vertex and 'T' a
    // texture coordinate. Calls add up across draws until the list is cleared.
    int Count(char kind) const
    {
        int count = 0;
        for (const NullGfxDevice::ImmediateCall& call : device.immediate)
            count += call.kind == kind ? 1 : 0;
        return count;
    }

private:
    Object* m_Camera = nullptr;
};

TEST_F(SkyboxRenderingTest, AOnePassMaterialDrawsTheWholeCubeWithDirections)
{
    Camera& camera = MakeCamera();
    RenderSkybox(MakeMaterial(2000, 1), camera);
    EXPECT_EQ(Count('B'), 1);
    // Six faces of four corners each.
    EXPECT_EQ(Count('V'), 24);
    ASSERT_GE(device.immediate.size(), 3u);
    // The coordinate has to be set before the vertex it belongs to, so it comes ahead of the first
    // 'V'.
    EXPECT_EQ(device.immediate[1].kind, 'T');
    EXPECT_EQ(device.immediate[1].value, Vector3f(-1, 1, 1)) << "the face direction as coordinates";

    device.immediate.clear();
    RenderSkybox(MakeMaterial(2000, 2), camera);
    EXPECT_EQ(Count('B'), 2) << "every pass over all faces";
    device.immediate.clear();
    RenderSkybox(nullptr, camera);
    EXPECT_TRUE(device.immediate.empty());
}

TEST_F(SkyboxRenderingTest, ASixPassMaterialDrawsOneFacePerPass)
{
    Camera& camera = MakeCamera();
    Material* material = MakeMaterial(2000, 6);
    FaceRecordingDevice faces;
    SetGfxDevice(&faces);
    RenderSkybox(material, camera);
    // The recording device lives on the stack, so the fixture's device is put back before any
    // assertion can leave the test.
    SetGfxDevice(&device);
    EXPECT_TRUE(faces.immediate.empty()) << "faces go through the dynamic buffer";
    ASSERT_EQ(faces.vbo.firstVertices.size(), 6u);
    EXPECT_EQ(faces.vbo.firstVertices[0], Vector3f(-1, 1, 1)) << "+z first";
    EXPECT_EQ(faces.vbo.firstVertices[5], Vector3f(-1, -1, 1)) << "-y last";

    // A device that gives no chunk skips the faces.
    RenderSkybox(material, camera);
    // The six-pass path does not fall back to immediate drawing when it gets no chunk.
    EXPECT_EQ(Count('B'), 0);
}

TEST_F(SkyboxRenderingTest, TheSkyHasANearPlaneAHundredthOfTheCamerasAndNoFarPlane)
{
    Camera& camera = MakeCamera();
    ASSERT_FLOAT_EQ(camera.GetNear(), 0.3f);
    const Matrix4x4f projection = GetSkyboxProjection(camera);
    // With w = -z, a point at distance d gets the depth 0.999999 - 0.006 / d, which stays below 1
    // however large d is, so the far plane never clips it. The near plane is 0.3 / 100 = 0.003.
    EXPECT_FLOAT_EQ(projection.Get(2, 2), -0.999999f);
    EXPECT_FLOAT_EQ(projection.Get(3, 2), -1.0f);
    EXPECT_FLOAT_EQ(projection.Get(2, 3), -1.999999f * 0.003f);

    RenderSkybox(MakeMaterial(2000, 1), camera);
    const auto worlds = device.CallsNamed("SetWorldMatrix");
    ASSERT_FALSE(worlds.empty());
    EXPECT_FLOAT_EQ(worlds.front().matrix.Get(0, 0), 10.0f * camera.GetFar()) << "ten times the far plane";

    // A far clip a tenth of the float limit or more still gives a finite cube.
    for (const float farClip : {3.0e38f, std::numeric_limits<float>::max()})
    {
        // Ten times 3.0e38 would pass the float maximum of about 3.4e38 and become infinite. The
        // second check keeps the limited scale from falling short of the far plane.
        EXPECT_TRUE(std::isfinite(GetSkyboxScale(farClip, false))) << farClip;
        EXPECT_GE(GetSkyboxScale(farClip, false), farClip) << farClip;
    }
}

TEST_F(SkyboxRenderingTest, InStereoTheCubeFitsInsideTheFarPlaneAndTheEyesProjectionIsKept)
{
    Camera& camera = MakeCamera();
    Matrix4x4f eye;
    eye.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    // Shifts the projection off centre, as for one eye, so that a symmetric projection built from
    // the camera cannot equal it.
    eye.Get(0, 2) += 0.01f;
    // Counts the projections set that differ from the eye's in at least one element. The
    // comparison is exact, and the break counts a matrix once however many elements differ.
    auto projectionsOtherThanTheEyes = [&] {
        int other = 0;
        for (const auto& call : device.CallsNamed("SetProjectionMatrix"))
            for (int i = 0; i < 16; ++i)
                if (call.matrix[i] != eye[i])
                {
                    ++other;
                    break;
                }
        return other;
    };

    SetScreenManager(new StereoScreen);
    EXPECT_TRUE(camera.GetStereoEnabled());
    device.SetProjectionMatrix(eye);
    // Drops the setup calls, so the first world matrix found below comes from the sky.
    device.calls.clear();
    RenderSkybox(MakeMaterial(2000, 1), camera);
    // Released before the assertions, since a failed one returns at once and would leave the
    // stereo screen installed for later tests.
    ReleaseScreenManager();
    const auto worlds = device.CallsNamed("SetWorldMatrix");
    ASSERT_FALSE(worlds.empty());
    // Its corners at the scale times the square root of three: 0.99 of the far plane.
    EXPECT_NEAR(worlds.front().matrix.Get(0, 0) * std::sqrt(3.0f), 990.0f, 1e-2f);
    // The scale is 990 / 1.73205, about 571.6, on both axes. A cube at the usual 10000 would lie
    // beyond the eye's far plane of 1000 and be clipped.
    EXPECT_FLOAT_EQ(worlds.front().matrix.Get(2, 2), worlds.front().matrix.Get(0, 0));
    EXPECT_EQ(projectionsOtherThanTheEyes(), 0) << "the eye's projection is not touched";
    EXPECT_EQ(Count('V'), 24) << "the sky is still drawn";

    // A screen without stereo output draws the usual sky.
    SetScreenManager(new ScreenManager);
    EXPECT_FALSE(camera.GetStereoEnabled());
    device.calls.clear();
    RenderSkybox(MakeMaterial(2000, 1), camera);
    ReleaseScreenManager();
    ASSERT_FALSE(device.CallsNamed("SetWorldMatrix").empty());
    EXPECT_FLOAT_EQ(device.CallsNamed("SetWorldMatrix").front().matrix.Get(0, 0), 10000.0f);
    // The device still holds the eye's projection from the stereo draw. Restoring it exactly adds
    // nothing to the count, so just the sky's own projection is left.
    EXPECT_EQ(projectionsOtherThanTheEyes(), 1) << "the sky's own projection, then the eye's restored";
}
}  // namespace
