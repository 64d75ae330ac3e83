// On a stereoscopic screen the camera manager draws an on-screen camera once
// per eye: each eye's view moved sideways by half the separation, its
// projection sheared towards the convergence distance, both on the device while
// that eye draws; the camera's own matrices are back afterwards.

#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/IntermediateRenderer.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"
#include "Runtime/Settings/ScreenManager.h"

using namespace renderlooptest;

namespace
{
class StereoScreen : public ScreenManager
{
public:
    bool IsStereoscopic() const override { return true; }
};

// The camera's one-frame renderers as each eye's render step found them.
std::vector<int>& IntermediateCountsSeen()
{
    static std::vector<int> counts;
    return counts;
}

void CountingRenderStep(Camera& camera, CameraCullOutput& output, int flags)
{
    IntermediateCountsSeen().push_back(camera.GetIntermediateRenderers().GetRendererCount());
    RenderCamera(camera, output, flags);
}

// What the device was given for one eye: the first view and projection after its stereo target.
struct EyeMatrices
{
    int eye = -1;
    Matrix4x4f view, projection;
    bool hasView = false, hasProjection = false;
};

std::vector<EyeMatrices> MatricesPerEye(const RecordingGfxDevice& device)
{
    std::vector<EyeMatrices> eyes;
    for (const RecordingGfxDevice::Call& call : device.calls)
    {
        if (call.name == "SetStereoTarget")
        {
            eyes.push_back(EyeMatrices());
            eyes.back().eye = call.ints[0];
        }
        else if (eyes.empty())
            continue;
        else if (call.name == "SetViewMatrix" && !eyes.back().hasView)
        {
            eyes.back().view = call.matrix;
            eyes.back().hasView = true;
        }
        else if (call.name == "SetProjectionMatrix" && !eyes.back().hasProjection)
        {
            eyes.back().projection = call.matrix;
            eyes.back().hasProjection = true;
        }
    }
    return eyes;
}

void ExpectMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected, const char* what)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.Get(row, column), expected.Get(row, column), 1e-6f)
                << what << " (" << row << ", " << column << ")";
}

class CameraStereoTest : public FlareAndHaloTest
{
protected:
    void TearDown() override
    {
        SetCameraRenderStep(nullptr);
        ReleaseScreenManager();
        if (GetRendererScene() != nullptr)
            GetRendererScene()->ClearIntermediateRenderers();
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
        FlareAndHaloTest::TearDown();
    }

    void AddOwnIntermediateRenderer()
    {
        m_Mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemDefault, kCreateObjectDefault));
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(1, 2, -2));
        ASSERT_NE(CreateMeshIntermediateRenderer(matrix, m_Mesh, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 0,
                                                 false, false, 0, camera),
                  nullptr);
    }

private:
    Mesh* m_Mesh = nullptr;
};

TEST_F(CameraStereoTest, EachEyeDrawsThroughItsShiftedViewAndShearedProjectionAndTheCamerasMatricesReturn)
{
    Transform& transform = *static_cast<Transform*>(camera->GetGameObject().QueryTransform());
    transform.SetPositionAndRotation(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1));
    // Looking down -z from (1, 2, 3): x and y move by -1 and -2, z is flipped and moves by +3.
    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    ASSERT_FLOAT_EQ(view.Get(0, 3), -1.0f);
    ASSERT_FLOAT_EQ(view.Get(2, 2), -1.0f);
    ASSERT_FLOAT_EQ(view.Get(2, 3), 3.0f);
    const Matrix4x4f projection = camera->GetProjectionMatrix();
    ASSERT_NEAR(projection.Get(0, 0), 1.7320508f, 1e-6f) << "60 degrees on a square window";
    AddOwnIntermediateRenderer();
    if (HasFatalFailure())
        return;

    SetScreenManager(new StereoScreen);
    SetCameraRenderStep(CountingRenderStep);
    IntermediateCountsSeen().clear();
    chunks.calls.clear();
    GetCameraManager()->RenderOnscreenCameras();

    // Separation 0.022 and convergence 10 at near 0.3: the shear is
    // (0.011 * 0.3 / 10) / (0.3 * tan 30 degrees) = 0.0019052559.
    const float shift[2] = {-0.011f, 0.011f};
    const float shear[2] = {0.0019052559f, -0.0019052559f};
    const std::vector<EyeMatrices> eyes = MatricesPerEye(chunks);
    ASSERT_EQ(eyes.size(), 3u) << "each eye, then back to the first";
    EXPECT_EQ(eyes[2].eye, 0);
    for (int eye = 0; eye < 2; ++eye)
    {
        EXPECT_EQ(eyes[eye].eye, eye);
        ASSERT_TRUE(eyes[eye].hasView && eyes[eye].hasProjection) << "eye " << eye;
        Matrix4x4f eyeView = view;
        eyeView.Get(0, 3) = -1.0f + shift[eye];
        ExpectMatrix(eyes[eye].view, eyeView, eye == 0 ? "left view" : "right view");
        Matrix4x4f eyeProjection = projection;
        eyeProjection.Get(0, 2) = shear[eye];
        ExpectMatrix(eyes[eye].projection, eyeProjection, eye == 0 ? "left projection" : "right projection");
    }
    EXPECT_EQ(IntermediateCountsSeen(), (std::vector<int>{1, 1})) << "the first eye keeps them for the second";
    EXPECT_EQ(camera->GetIntermediateRenderers().GetRendererCount(), 0) << "gone after the second";

    // The camera's own matrices again, implicit, and the clip matrix made from them.
    EXPECT_TRUE(camera->IsImplicitWorldToCamera());
    EXPECT_TRUE(camera->IsImplicitProjection());
    ExpectMatrix(camera->GetWorldToCameraMatrix(), view, "view afterwards");
    ExpectMatrix(camera->GetProjectionMatrix(), projection, "projection afterwards");
    EXPECT_FLOAT_EQ(camera->GetWorldToClipMatrix().Get(0, 2), 0.0f) << "not the right eye's clip matrix";
    EXPECT_NEAR(camera->GetWorldToClipMatrix().Get(0, 3), -1.7320508f, 1e-6f);
    // A sky drawn later without stereo is not skewed by the right eye's frustum.
    const Matrix4x4f skyProjection = camera->CalculateProjectionForNearPlane(0.003f);
    EXPECT_FLOAT_EQ(skyProjection.Get(0, 2), 0.0f);
    EXPECT_NEAR(skyProjection.Get(0, 0), 1.7320508f, 1e-5f);
}
}  // namespace
