/*
 * Checks the engine camera: its defaults, the repairs made on loading, its stored form, rectangles
 * and matrices, conversions between world and screen, displays, image filters and the choice of
 * HDR. Most tests make a camera through the fixture, put it into a state with setters or with the
 * bytes of a StoredCamera, and compare the getters with values worked out by hand. Where many
 * inputs share one rule, a table of cases is run in a loop with a fresh or reset camera. Tests
 * that change state the fixture does not reset, such as device capabilities, the quality manager
 * or the working directory, put it back themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Camera/Tests/StoredObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/TypeTree.h"
#include "ScriptApi/Core/Camera.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace cameratests
{
using namespace cameratest;

// Adds nothing to CameraTest; it only gives these tests a suite name of their own.
class CameraFixture : public CameraTest
{
};

// The expected value comes first, and each axis is compared separately.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraFixture, ANewCameraHasTheDefaults)
{
    Camera& camera = MakeCamera("Main");
    EXPECT_EQ(camera.GetClearFlags(), 1u);
    const ColorRGBA& color = camera.GetBackgroundColor();
    // The default colour is written as bytes over 255, which is how its channels are exact; the
    // alpha is 5 and not 255.
    EXPECT_FLOAT_EQ(color.r, 49.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.g, 77.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.b, 121.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.a, 5.0f / 255.0f);
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.3f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.GetFov(), 60.0f);
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), 5.0f);
    EXPECT_FALSE(camera.GetOrthographic());
    EXPECT_EQ(camera.GetDepth(), 0.0f);
    // All 32 bits are set, so a new camera draws every layer.
    EXPECT_EQ(camera.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(camera.GetRenderingPath(), -1);
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_FALSE(camera.GetHDR());
    EXPECT_FLOAT_EQ(camera.GetStereoConvergence(), 10.0f);
    EXPECT_FLOAT_EQ(camera.GetStereoSeparation(), 0.022f);
}

// One stored camera and what the getters must give after loading it. The first five values go in,
// the last three come out.
struct RepairCase
{
    bool orthographic;
    float nearClip, farClip;
    int renderingPath;
    float expectedNear, expectedFar;
    int expectedPath;
};

TEST_F(CameraFixture, LoadingRepairsPlanesAndRenderingPath)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The far plane ends up at least 0.01 beyond the near one. In the first case near 0.001 is
    // raised to 0.01, so far 0.005 becomes 0.02. An orthographic camera keeps near 0.001, and far
    // becomes 0.011. The rendering path is held between -1 and 2, so 7 gives 2 and -5 gives -1.
    const RepairCase cases[] = {
        {false, 0.001f, 0.005f, 7, 0.01f, 0.02f, 2},
        {true, 0.001f, 0.005f, -5, 0.001f, 0.011f, -1},
        {false, 0.3f, 1000.0f, 1, 0.3f, 1000.0f, 1},
        // Values that are not numbers return to their defaults before the repair.
        {false, nan, nan, 0, 0.3f, 1000.0f, 0},
    };
    for (const RepairCase& c : cases)
    {
        StoredCamera stored;
        stored.orthographic = c.orthographic;
        stored.nearClip = c.nearClip;
        stored.farClip = c.farClip;
        stored.renderingPath = c.renderingPath;
        Camera& camera = MakeCamera("Loaded");
        ReadObjectFromBytes(camera, StoredCameraData(stored));
        EXPECT_NEAR(camera.GetNear(), c.expectedNear, 1e-6f) << c.nearClip;
        // For the far plane at 1000 this amounts to equality, since neighbouring floats there lie
        // about 6e-5 apart.
        EXPECT_NEAR(camera.GetFar(), c.expectedFar, 1e-6f) << c.farClip;
        EXPECT_EQ(camera.GetRenderingPath(), c.expectedPath);
    }
}

TEST_F(CameraFixture, TheStoredFormRoundTripsWithItsTypeTree)
{
    Camera& camera = MakeCamera("Stored");
    StoredCamera stored;
    // The values differ from the defaults in most of these fields, so one that is skipped in
    // reading or writing changes the bytes.
    stored.clearFlags = 2;
    stored.background = ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f);
    stored.rect = Rectf(0.5f, 0.0f, 0.5f, 1.0f);
    stored.fieldOfView = 45.0f;
    stored.orthographic = true;
    stored.depth = -3.0f;
    stored.cullingMask = 0x10u;
    stored.targetDisplay = 0;
    stored.hdr = true;
    stored.occlusionCulling = false;
    const std::vector<uint8_t> bytes = StoredCameraData(stored);
    ReadObjectFromBytes(camera, bytes);
    // Comparing the raw bytes also catches a change in field order, in size or in padding, which
    // comparing getters would miss.
    EXPECT_EQ(WriteObjectToBytes(camera), bytes);

    TypeTree tree = TypeTreeOf(camera);
    EXPECT_EQ(tree.m_Type, "Camera");
    EXPECT_EQ(tree.m_Version, 2);
    // The order is part of the stored form, not just the names. The numbers used below index this
    // list: 3 is the colour, 4 the viewport rectangle, 8 orthographic, 11 the culling mask, 13 the
    // target texture and 16 occlusion culling.
    const std::vector<std::string> expected = {"m_GameObject", "m_Enabled", "m_ClearFlags", "m_BackGroundColor",
                                               "m_NormalizedViewPortRect", "near clip plane", "far clip plane",
                                               "field of view", "orthographic", "orthographic size", "m_Depth",
                                               "m_CullingMask", "m_RenderingPath", "m_TargetTexture",
                                               "m_TargetDisplay", "m_HDR", "m_OcclusionCulling",
                                               "m_StereoConvergence", "m_StereoSeparation"};
    // Ends the test on a mismatch, because the loop and the fixed indices below would otherwise
    // read past the children.
    ASSERT_EQ(tree.m_Children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(tree.m_Children[i]->m_Name, expected[i]);
    const TypeTree& color = *tree.m_Children[3];
    EXPECT_EQ(color.m_Type, "ColorRGBA");
    // Masked before comparing, so these bits must all be set while other flags are free to change.
    EXPECT_EQ(color.m_MetaFlag & 0x200800, 0x200800);
    EXPECT_EQ(tree.m_Children[4]->m_Version, 2);
    EXPECT_EQ(tree.m_Children[8]->m_MetaFlag & 0x4000, 0x4000);
    const TypeTree& mask = *tree.m_Children[11];
    EXPECT_EQ(mask.m_Type, "BitField");
    EXPECT_EQ(mask.m_Version, 2);
    EXPECT_EQ(mask.m_Children[0]->m_MetaFlag & 0x400001, 0x400001);
    EXPECT_EQ(tree.m_Children[13]->m_Type, "PPtr<RenderTexture>");
    EXPECT_EQ(tree.m_Children[16]->m_MetaFlag & 0x4000, 0x4000);
}

struct PixelRectCase
{
    Rectf window;
    Rectf normalized;
    bool windowRelative;
    Rectf expected;
};

TEST_F(CameraFixture, PixelRectanglesFollowTheWindowAndTheNormalizedRectangle)
{
    Camera& camera = MakeCamera("Main");
    // The normalized rectangle is clipped to the window before it is scaled. In the first case x
    // runs from 0.5 to 1.5 and is cut at 1, which leaves 50 pixels from 50. In the last one x runs
    // from -0.5 to 0.5 and keeps 0 to 50, and y from 0.5 to 1.5 keeps 25 to 50. The two middle
    // cases differ only in whether the window's own offset is added.
    const PixelRectCase cases[] = {
        {Rectf(0, 0, 100, 50), Rectf(0.5f, 0, 1, 1), false, Rectf(50, 0, 50, 50)},
        {Rectf(10, 20, 100, 50), Rectf(0, 0, 1, 1), false, Rectf(10, 20, 100, 50)},
        {Rectf(10, 20, 100, 50), Rectf(0, 0, 1, 1), true, Rectf(0, 0, 100, 50)},
        {Rectf(0, 0, 100, 50), Rectf(-0.5f, 0.5f, 1, 1), false, Rectf(0, 25, 50, 25)},
    };
    for (const PixelRectCase& c : cases)
    {
        GetCameraManager()->SetWindowRect(c.window);
        camera.SetNormalizedViewportRect(c.normalized);
        EXPECT_EQ(camera.GetPixelRect(c.windowRelative), c.expected) << c.normalized.x;
    }
    // The implicit aspect follows the window; a zero height gives 1.
    GetCameraManager()->SetWindowRect(Rectf(0, 0, 200, 100));
    // Undoes the rectangle left by the last case, so that the aspect is that of the whole window:
    // 200 / 100.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    // With no height there is nothing to divide by, hence the fixed answer.
    GetCameraManager()->SetWindowRect(Rectf(0, 0, 200, 0));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.0f);
}

// The image filters bind a texture of the camera's size in place of its target: it is drawn whole.
TEST_F(CameraFixture, TheRenderRectangleIsTheWholeOfATextureBoundInPlaceOfTheCamerasOwnTarget)
{
    Camera& camera = MakeCamera("Main");
    GetCameraManager()->SetWindowRect(Rectf(10, 20, 100, 50));
    // The right half of a 100 x 50 window at (10, 20): x is 10 + 50 = 60 and the width 50, while y
    // and height stay those of the window.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(camera.GetRenderRect(), Rectf(60, 20, 50, 50)) << "nothing bound in its place";

    // The two surfaces differ in size from each other and from the window, so the result shows
    // which one it was taken from.
    RenderSurfaceBase filterSurface, targetSurface;
    filterSurface.width = 64;
    filterSurface.height = 32;
    targetSurface.width = 80;
    targetSurface.height = 40;
    RenderSurfaceHandle filterColor = &filterSurface, targetColor = &targetSurface;
    // Only the address is used, as an opaque texture pointer, so a local int will do.
    int texture = 0;
    void* const textures[1] = {&texture};
    // The camera still has no target of its own, so the bound surface counts as foreign: all 64 x
    // 32 of it is drawn, and the normalized rectangle is ignored.
    m_Device.SetRenderTargets(1, &filterColor, nullptr, 0, 0);
    m_Device.SetActiveRenderTextures(1, textures);
    EXPECT_EQ(camera.GetRenderRect(), Rectf(0, 0, 64, 32));

    // The camera's own target texture bound: its pixel rectangle in that texture.
    Object* noTexture = nullptr;
    // Now the bound surface is the camera's own target, so the normalized rectangle applies again:
    // half of 80 gives x 40 and width 40 at the full height of 40, without the window's offset.
    camera.SetTargetBuffers(nullptr, 1, &targetColor, nullptr, &noTexture);
    m_Device.SetRenderTargets(1, &targetColor, nullptr, 0, 0);
    EXPECT_EQ(camera.GetRenderRect(), Rectf(40, 0, 40, 40));

    // The surfaces are locals of this test, so device and camera have to let go of them before
    // they leave scope.
    m_Device.SetActiveRenderTextures(0, nullptr);
    m_Device.SetRenderTargets(0, nullptr, nullptr, 0, 0);
    camera.SetTargetTexture(nullptr);
}

TEST_F(CameraFixture, AnObliqueProjectionKeepsTheFrustumSourceAndAResetReturnsToTheFieldOfView)
{
    Camera& camera = MakeCamera("Main");
    const Matrix4x4f fieldOfView = camera.GetProjectionMatrix();
    Matrix4x4f plain;
    plain.SetPerspective(90.0f, 1.0f, 1.0f, 50.0f);
    camera.SetProjectionMatrix(plain);
    // A plain explicit projection becomes the frustum source itself; the oblique one below does
    // not.
    EXPECT_TRUE(camera.GetFrustumSourceProjection().CompareApproximately(plain, 1e-9f));
    Matrix4x4f oblique = plain;
    // Makes depth depend on x, which tilts the near plane. No frustum with ordinary near and far
    // planes can be read from such a matrix.
    oblique.Get(2, 0) = 0.25f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_TRUE(camera.GetProjectionMatrix().CompareApproximately(oblique, 1e-9f));
    // The projection has changed, but the frustum source is still the last plain matrix that was
    // set.
    EXPECT_TRUE(camera.GetFrustumSourceProjection().CompareApproximately(plain, 1e-9f));
    // The planes encoded in a plain explicit projection.
    camera.SetProjectionMatrix(plain);
    // 1 and 50 come from the matrix; the camera's own clip planes are still the defaults of 0.3
    // and 1000.
    EXPECT_NEAR(camera.GetProjectionNear(), 1.0f, 1e-4f);
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    camera.ResetProjectionMatrix();
    // Equal to the matrix taken before anything was set, so the reset leaves no trace of either
    // explicit projection.
    EXPECT_TRUE(camera.GetProjectionMatrix().CompareApproximately(fieldOfView, 1e-9f));
}

TEST_F(CameraFixture, TheViewMatrixIsRecomputedOnlyAfterTheTransformChanged)
{
    GameObject& gameObject = Make("Main", Vector3f(1, 2, 3));
    Camera& camera = AddCamera(gameObject);
    // Camera space has z reversed, so without rotation camera z is 3 - world z, and the
    // translation entry is the camera's z with its sign kept.
    EXPECT_NEAR(camera.GetWorldToCameraMatrix().Get(2, 3), 3.0f, 1e-6f);
    // Moving without notification leaves the cached matrix in place.
    TransformOf(gameObject).SetPositionWithoutNotification(Vector3f(0, 0, 10));
    // The stale 3 is what is wanted here: it proves that the matrix comes from the cache and is
    // not computed on each call.
    EXPECT_NEAR(camera.GetWorldToCameraMatrix().Get(2, 3), 3.0f, 1e-6f);
    // The same position as before, but this time the camera is notified and the cached matrix is
    // dropped.
    TransformOf(gameObject).SetPosition(Vector3f(0, 0, 10));
    EXPECT_NEAR(camera.GetWorldToCameraMatrix().Get(2, 3), 10.0f, 1e-6f);
    // The view looks down -z: a point in front of the camera has negative camera z.
    Vector3f inFront = camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(0, 0, 15));
    // The point is 5 in front of the camera, and 10 - 15 = -5.
    EXPECT_NEAR(inFront.z, -5.0f, 1e-5f);
}

TEST_F(CameraFixture, ProjectingAndUnprojectingPoints)
{
    GetCameraManager()->SetWindowRect(Rectf(0, 0, 100, 100));
    Camera& camera = MakeCamera("Main", Vector3f(0, 0, -10));
    // Starts as true, so the false expected below must have been written by the call.
    bool ok = true;
    // A point at the camera itself has distance 0, which perspective would have to divide by. The
    // call reports failure and gives zeros.
    Vector3f atCamera = camera.WorldToScreenPoint(Vector3f(0, 0, -10), &ok);
    EXPECT_FALSE(ok);
    ExpectNear(Vector3f(0, 0, 0), atCamera);
    Vector3f centre = camera.WorldToScreenPoint(Vector3f(0, 0, 0), &ok);
    EXPECT_TRUE(ok);
    ExpectNear(Vector3f(50, 50, 10), centre);
    // The reverse of the conversion above: the z of a screen point is the same distance from the
    // camera in both directions.
    ExpectNear(Vector3f(0, 0, 0), camera.ScreenToWorldPoint(Vector3f(50, 50, 10)));
    ExpectNear(Vector3f(0.5f, 0.5f, 10), camera.WorldToViewportPoint(Vector3f(0, 0, 0)));
    // The corner of the viewport and that of the window are the same point here, so both routes
    // must agree.
    Vector3f corner = camera.ViewportToWorldPoint(Vector3f(1, 1, 10));
    ExpectNear(corner, camera.ScreenToWorldPoint(Vector3f(100, 100, 10)));
    Ray ray = camera.ScreenPointToRay(Vector2f(50, 50));
    ExpectNear(Vector3f(0, 0, 1), ray.direction);
    ExpectNear(Vector3f(0, 0, -9.7f), ray.origin);

    camera.SetOrthographic(true);
    // Under an orthographic projection nothing is divided by the distance, so the point that
    // failed before now converts, with distance 0.
    Vector3f self = camera.WorldToScreenPoint(Vector3f(0, 0, -10), &ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(self.z, 0.0f, 1e-5f);
    Ray left = camera.ScreenPointToRay(Vector2f(10, 50));
    Ray right = camera.ScreenPointToRay(Vector2f(90, 80));
    ExpectNear(Vector3f(0, 0, 1), left.direction);
    ExpectNear(left.direction, right.direction);
    // 80 of 100 pixels in a view 10 units wide are 8 units. The different y of the two points has
    // no effect on x.
    EXPECT_NEAR(right.origin.x - left.origin.x, 8.0f, 1e-3f);
    ExpectNear(Vector3f(0, 0, 5), camera.ScreenToWorldPoint(Vector3f(50, 50, 15)));
    // Twice the orthographic size of 5; the far plane's distance of 1000 has no influence.
    EXPECT_NEAR(camera.CalculateFarPlaneWorldSpaceLength(), 10.0f, 1e-3f);
}

TEST_F(CameraFixture, TheScriptLevelCameraConvertsThroughItsEngineCamera)
{
    GetCameraManager()->SetWindowRect(Rectf(0, 0, 100, 100));
    EXPECT_EQ(ZelvoEngine::Camera::get_main(), nullptr);
    Camera& camera = MakeCamera("Main", Vector3f(0, 0, -10));
    // An enabled camera is not enough to be the main one; the tag on its game object is needed
    // too.
    EXPECT_EQ(ZelvoEngine::Camera::get_main(), nullptr);
    camera.GetGameObject().SetTag(kMainCameraTagValue);
    managed::Ref<ZelvoEngine::Camera> main = ZelvoEngine::Camera::get_main();
    ASSERT_NE(main, nullptr);
    // The wrapper asked for here must be the very object that get_main gave, so both sides agree
    // on one script object per camera.
    EXPECT_EQ(main.Get(), ObjectToScriptingWrapper(&camera));

    EXPECT_FLOAT_EQ(main->get_farClipPlane(), camera.GetFar());
    ZelvoEngine::Vector3 centre = main->WorldToScreenPoint(ZelvoEngine::Vector3(0, 0, 0));
    ExpectNear(Vector3f(50, 50, 10), Vector3f(centre.x, centre.y, centre.z));
    ZelvoEngine::Vector3 back = main->ScreenToWorldPoint(ZelvoEngine::Vector3(50, 50, 10));
    ExpectNear(Vector3f(0, 0, 0), Vector3f(back.x, back.y, back.z));
    ZelvoEngine::Vector3 viewport = main->WorldToViewportPoint(ZelvoEngine::Vector3(0, 0, 0));
    ExpectNear(Vector3f(0.5f, 0.5f, 10), Vector3f(viewport.x, viewport.y, viewport.z));
    ZelvoEngine::Vector3 corner = main->ViewportToWorldPoint(ZelvoEngine::Vector3(1, 1, 10));
    // Measured against the engine camera and not a fixed number, as this test is about passing
    // values through. The values themselves are checked above.
    ExpectNear(camera.ViewportToWorldPoint(Vector3f(1, 1, 10)), Vector3f(corner.x, corner.y, corner.z));
    // The ray takes the point's x and y; its z is not used.
    ZelvoEngine::Ray ray = main->ScreenPointToRay(ZelvoEngine::Vector3(50, 50, 99));
    ExpectNear(Vector3f(0, 0, 1), Vector3f(ray.m_Direction.x, ray.m_Direction.y, ray.m_Direction.z));
    ExpectNear(Vector3f(0, 0, -9.7f), Vector3f(ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z));

    // The script object is still held, but get_main looks at the state of the engine camera on
    // each call.
    camera.SetEnabled(false);
    EXPECT_EQ(ZelvoEngine::Camera::get_main(), nullptr);
}

TEST_F(CameraFixture, ACameraOnAMissingDisplayDisablesItselfWhenEnabled)
{
    StoredCamera stored;
    stored.enabled = false;
    stored.targetDisplay = 1;
    GameObject& gameObject = Make("Second");
    Camera& camera = AddCamera(gameObject);
    // The camera has to be disabled before the data is read, so that the SetEnabled(true) below is
    // a real change and runs the check of the display.
    camera.SetEnabled(false);
    ReadObjectFromBytes(camera, StoredCameraData(stored));
    camera.SetEnabled(true);
    EXPECT_FALSE(camera.GetEnabled());
    // It must not stay in the manager's list either, or it would still be drawn.
    EXPECT_TRUE(GetCameraManager()->GetOnscreenCameras().empty());

    // With two displays index 1 exists, and the same call that was refused now succeeds. The
    // fixture's constructor resets the provider for the next test.
    SetDisplayCountProvider([] { return 2; });
    camera.SetEnabled(true);
    EXPECT_TRUE(camera.GetEnabled());
    EXPECT_EQ(GetCameraManager()->GetOnscreenCameras().size(), 1u);
}

TEST_F(CameraFixture, ACameraOnAnotherDisplayIsReportedOnceAndDrawsToTheMainOne)
{
    LogMessageCapture log;
    Camera& main = AddCamera(Make("Main"));
    main.ActivateTargetDisplay();
    EXPECT_EQ(log.Count(), 0u) << "display 0 is the one drawn to";

    StoredCamera stored;
    stored.targetDisplay = 1;
    Camera& second = AddCamera(Make("Second"));
    // Kept disabled, so that the calls below are the only ones that could report the display.
    second.SetEnabled(false);
    ReadObjectFromBytes(second, StoredCameraData(stored));
    // Two calls stand for two frames. The camera has to remember that it has reported, or the log
    // would grow with every frame.
    second.ActivateTargetDisplay();
    second.ActivateTargetDisplay();
    EXPECT_EQ(log.Count(), 1u) << "once, not every frame";
    EXPECT_TRUE(log.Contains("Camera 'Second' targets display 1, which is not available: it draws to display 0."));
}

// The stored values that decide whether a camera can be drawn with, and the verdict expected for
// them.
struct ValidityCase
{
    Rectf rect;
    float nearClip, farClip, fieldOfView;
    bool valid;
};

TEST_F(CameraFixture, DegenerateCamerasAreNotValidToRender)
{
    // A rectangle must leave some area inside the window: one has no width, one starts at the
    // right edge and one ends at the left edge. A float ends near 3.4e38, so 1e20 * 3e38
    // overflows, whereas 0.3 * 3e38 = 9e37 still fits even when doubled.
    const ValidityCase cases[] = {
        {Rectf(0, 0, 1, 1), 0.3f, 1000.0f, 60.0f, true},
        {Rectf(0, 0, 0, 1), 0.3f, 1000.0f, 60.0f, false},
        {Rectf(1, 0, 1, 1), 0.3f, 1000.0f, 60.0f, false},
        {Rectf(-1, 0, 1, 1), 0.3f, 1000.0f, 60.0f, false},
        {Rectf(0, 0, 1, 1), 0.3f, 1000.0f, 0.0f, false},
        // Planes whose product overflows the projection, and planes far out that it still holds.
        {Rectf(0, 0, 1, 1), 1e20f, 3e38f, 60.0f, false},
        {Rectf(0, 0, 1, 1), 3e38f, 3.3e38f, 60.0f, false},
        {Rectf(0, 0, 1, 1), 0.3f, 3e38f, 60.0f, true},
    };
    for (const ValidityCase& c : cases)
    {
        StoredCamera stored;
        stored.rect = c.rect;
        stored.nearClip = c.nearClip;
        stored.farClip = c.farClip;
        stored.fieldOfView = c.fieldOfView;
        // A new camera for each case, so nothing carries over; the fixture destroys them all at
        // the end.
        Camera& camera = MakeCamera("Checked");
        ReadObjectFromBytes(camera, StoredCameraData(stored));
        EXPECT_EQ(camera.IsValidToRender(), c.valid)
            << c.rect.x << " " << c.rect.width << " " << c.nearClip << " " << c.farClip << " " << c.fieldOfView;
    }
}
}  // namespace cameratests

namespace cameratests
{
TEST_F(CameraFixture, ACompiledLevelLoadsItsCamerasRepaired)
{
    testsupport::TempDirectory folder;
    // The same planes and path as the first case of the repair test, this time through the scene
    // compiler and the persistent manager. The localID of 50 is what the lookup below asks for.
    const std::string description = R"({"mainData": {"gameObjects": [
        {"name": "Compiled", "components": [{"class": "Camera", "localID": 50, "fields": {
            "m_ClearFlags": 2, "m_BackGroundColor": [0.1, 0.2, 0.3, 1.0], "near clip plane": 0.001,
            "far clip plane": 0.005, "m_RenderingPath": 7, "m_CullingMask": {"m_Bits": 8},
            "m_NormalizedViewPortRect": {"x": 0.5, "y": 0, "width": 0.5, "height": 1}}}]}]}})";
    std::string error;
    ASSERT_TRUE(CompileScene(description, "cameras.json", folder.Path(), error)) << error;
    // The level is addressed by the bare name "mainData", so the folder it was compiled into must
    // be the working directory before anything is looked up.
    SetWorkingDirectory(folder.Path());
    CreatePersistentManager();
    // This only maps file and local ID to an instance ID; the object itself is loaded by the next
    // call.
    const int32_t instanceID = GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", 50);
    auto* camera = static_cast<Camera*>(LoadObjectByInstanceID(instanceID));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetClassIDVirtual(), kCameraClassID);
    EXPECT_EQ(camera->GetClearFlags(), 2u);
    EXPECT_FLOAT_EQ(camera->GetBackgroundColor().g, 0.2f);
    // Repaired from 0.001, and the far plane from 0.005, which shows that loading a level runs the
    // same repair as reading bytes directly.
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 0.02f);
    EXPECT_EQ(camera->GetRenderingPath(), 2);
    EXPECT_EQ(camera->GetCullingMask(), 8u);
    EXPECT_EQ(camera->GetNormalizedViewportRect(), Rectf(0.5f, 0, 0.5f, 1));
    ASSERT_NE(camera->GetGameObjectPtr(), nullptr);
    EXPECT_STREQ(camera->GetGameObjectPtr()->GetName(), "Compiled");
    // The loader made this object, not Make, so its ID is noted by hand. Once it has been
    // destroyed below, the fixture finds nothing under that ID and skips it.
    m_Made.push_back(camera->GetGameObjectPtr()->GetInstanceID());
    DestroyObjectHighLevel(camera->GetGameObjectPtr(), false);
    DestroyPersistentManager();
    // Must happen before the end of the test, where the temporary folder is deleted; the process
    // should not be standing in it by then.
    ResetWorkingDirectory();
}
}  // namespace cameratests

namespace cameratests
{
// Never run by this test. Filters are told apart by object and function, so two distinct functions
// are needed.
void FilterA(Object&, Object*, Object*) {}
void FilterB(Object&, Object*, Object*) {}

TEST_F(CameraTest, ImageFiltersRunInComponentOrderAndOpaqueOnesApart)
{
    Camera& camera = MakeCamera("eye");
    GameObject& gameObject = camera.GetGameObject();
    // Components of one game object: the camera, then a recorder, then a renderer.
    Camera& first = camera;
    MessageRecorder& second = AddRecorder(gameObject);
    TestRenderer& third = AddRenderer(gameObject);
    // The expectations below rest on this component order, so the test stops here if it does not
    // hold.
    ASSERT_LT(GetComponentIndex(&first), GetComponentIndex(&second));
    ASSERT_LT(GetComponentIndex(&second), GetComponentIndex(&third));

    // Added out of component order, so the sorted result cannot come from the order of adding. The
    // last flag of the fifth filter marks it as opaque.
    camera.AddImageFilter(ImageFilter{&third, FilterA, false, false});
    camera.AddImageFilter(ImageFilter{&first, FilterA, false, false});
    camera.AddImageFilter(ImageFilter{&second, FilterA, false, false});
    camera.AddImageFilter(ImageFilter{&second, FilterB, false, false});
    camera.AddImageFilter(ImageFilter{&third, FilterB, false, true});
    // A reference and not a copy: the checks after the removals read the same list again. Four of
    // the five filters are in it, as the opaque one is kept apart.
    const std::vector<ImageFilter>& final = camera.GetImageFilters().GetFinalFilters();
    ASSERT_EQ(final.size(), 4u);
    EXPECT_EQ(final[0].object, static_cast<Object*>(&first));
    EXPECT_EQ(final[1].object, &second);
    EXPECT_EQ(final[1].function, FilterA);
    EXPECT_EQ(final[2].object, &second);
    EXPECT_EQ(final[2].function, FilterB) << "a second filter for a position goes after the first";
    EXPECT_EQ(final[3].object, static_cast<Object*>(&third));
    ASSERT_EQ(camera.GetImageFilters().GetOpaqueFilters().size(), 1u);

    // Object and function must both match: FilterB of the same component stays and moves up to
    // index 1.
    camera.RemoveImageFilter(&second, FilterA);
    // This one is in the opaque list, so the final list loses only one entry, from four to three,
    // and keeps FilterA of the third component.
    camera.RemoveImageFilter(&third, FilterB);
    ASSERT_EQ(final.size(), 3u);
    EXPECT_EQ(final[1].function, FilterB);
    EXPECT_TRUE(camera.GetImageFilters().GetOpaqueFilters().empty());
    // Null is accepted and gives -1, which no real component can have as its index.
    EXPECT_EQ(GetComponentIndex(nullptr), -1);
}
}  // namespace cameratests

namespace cameratests
{
TEST_F(CameraFixture, AFrameIsHDROnlyWhenAskedWithARenderableFormatAndNoAntiAliasingOutsideThePrepass)
{
    Camera& camera = MakeCamera("hdr");
    // A full copy, since the capabilities are global and are changed for each case.
    const DeviceCaps savedCaps = GetDeviceCaps();
    QualitySettings* savedQuality = GetQualitySettings();
    // A quality manager of the test's own, so the levels set below never reach the one that was
    // there before.
    auto* quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
    SetManagerInContext(ManagerContext::kQualitySettings, quality);
    DeviceCaps& caps = GetDeviceCaps();
    // Enough for the device to support the pre-pass path; otherwise the camera would fall back to
    // another path and the cases would test the wrong one.
    caps.shaderLevel = 30;
    caps.prePassCapable = true;
    caps.hasRenderTextures = true;
    // Used both as the device's HDR format and as the index into the table of supported formats,
    // so the two always speak of the same format.
    constexpr int kHalfFormat = 2;

    struct Case
    {
        bool hdr;
        int deviceFormat;
        bool formatRenderable;
        int antiAliasing;
        int path;
        bool expected;
    };
    // The second case is the one that passes, and those after it each spoil something. A format of
    // -1 means that the device has none. Anti-aliasing of 1 or 2 rules HDR out for the forward and
    // vertex lit paths, but the pre-pass path allows it, though even there the format has to be
    // renderable.
    const Case cases[] = {
        {false, kHalfFormat, true, 0, kRenderPathForward, false},
        {true, kHalfFormat, true, 0, kRenderPathForward, true},
        {true, kHalfFormat, false, 0, kRenderPathForward, false},
        {true, -1, true, 0, kRenderPathForward, false},
        {true, kHalfFormat, true, 2, kRenderPathForward, false},
        {true, kHalfFormat, true, 1, kRenderPathVertexLit, false},
        {true, kHalfFormat, true, 2, kRenderPathPrePass, true},
        {true, kHalfFormat, false, 2, kRenderPathPrePass, false},
    };
    for (const Case& c : cases)
    {
        camera.SetHDR(c.hdr);
        camera.SetRenderingPath(c.path);
        // Confirms that the path asked for is the one in use, as the expected value depends on it.
        ASSERT_EQ(camera.CalculateRenderingPath(), c.path);
        m_Device.defaultHDRRTFormat = c.deviceFormat;
        caps.renderTargetFormatSupported[kHalfFormat] = c.formatRenderable;
        QualitySetting level;
        level.antiAliasing = c.antiAliasing;
        // Replaces all levels by a single one, so index 0 is the only valid choice.
        quality->SetLevels({level});
        quality->SetCurrentIndexUnchecked(0);
        EXPECT_EQ(camera.CalculateUsingHDR(), c.expected)
            << "hdr " << c.hdr << " format " << c.deviceFormat << " renderable " << c.formatRenderable
            << " anti-aliasing " << c.antiAliasing << " path " << c.path;
    }
    m_Device.defaultHDRRTFormat = kHalfFormat;
    // The saved manager goes back into the context before the test's own is destroyed, so the
    // context never points to a destroyed object.
    SetManagerInContext(ManagerContext::kQualitySettings, savedQuality);
    DestroySingleObject(quality);
    GetDeviceCaps() = savedCaps;
}
}  // namespace cameratests
