// The script-level Camera through its internal calls: the main camera, the camera lists, the
// projection matrix and the conversions, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Math/EngineValues.h"
#include "TestSupport/ManagedExceptions.h"

namespace camerascriptcallstests
{
using namespace cameratest;
using ZelvoEngine::Vector3;

// Takes the engine's own path from a native camera to its script object, so the result can be
// compared directly with what get_main and GetAllCameras return.
managed::Ref<ZelvoEngine::Camera> Wrap(Camera& camera)
{
    return managed::Cast<ZelvoEngine::Camera>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(&camera)));
}

// The expected value comes first. Each component is checked on its own, so a failure shows which
// axis is off. The default tolerance of 1e-3 suits pixel and world values, and checks on viewport
// values and directions pass a tighter one.
void ExpectNear(Vector3 expected, Vector3 actual, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraScriptCalls : public CameraTest
{
protected:
    // The base constructor has already run, so the camera manager exists by now. The numbers
    // worked out below all rest on this 100 x 100 window.
    CameraScriptCalls() { GetCameraManager()->SetWindowRect(Rectf(0, 0, 100, 100)); }

    // The order in which a test calls this matters: get_main goes through the tagged objects with
    // the earliest tagged first.
    Camera& Tagged(const char* name)
    {
        Camera& camera = MakeCamera(name);
        camera.GetGameObject().SetTag(kMainCameraTagValue);
        return camera;
    }

    // Only the instance ID is kept, and there is room for one, so a test should call this at most
    // once.
    Object* MakeTexture()
    {
        Object* texture = Object::CreateByClassID(kTestTextureClassID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Texture = texture->GetInstanceID();
        return texture;
    }

    // Looks the texture up by its ID instead of holding a pointer, so one that a test has already
    // destroyed is skipped, as is a test that made none.
    ~CameraScriptCalls() override
    {
        if (Object* texture = Object::IDToPointer(m_Texture))
            DestroySingleObject(texture);
    }

    int m_Texture = 0;
    RenderSurfaceBase m_Surface;
};

TEST_F(CameraScriptCalls, TheMainCameraIsTheFirstEnabledCameraOfAnActiveTaggedObject)
{
    // The first tagged object has no camera at all, so the search has to go on past it. A lookup
    // that stopped at the first tagged object would give null for the rest of the test.
    GameObject& noCamera = Make("No camera");
    noCamera.SetTag(kMainCameraTagValue);
    Camera& disabled = Tagged("Disabled");
    disabled.SetEnabled(false);
    EXPECT_EQ(ZelvoEngine::Camera::get_main(), nullptr) << "the only tagged camera is disabled";

    // This camera is itself enabled; the inactive game object alone rules it out.
    Camera& inactive = Tagged("Inactive");
    inactive.GetGameObject().SetActive(false);
    EXPECT_EQ(ZelvoEngine::Camera::get_main(), nullptr) << "a camera of an inactive object";

    // Three tagged objects that do not qualify now stand before this one, and each is passed over
    // for a different reason.
    Camera& main = Tagged("Main");
    EXPECT_EQ(ZelvoEngine::Camera::get_main(), Wrap(main)) << "skips the object without a camera";
    // Tagged before "Main" but enabled after it, so this shows that the order of tagging decides
    // and not the order of enabling.
    disabled.SetEnabled(true);
    EXPECT_EQ(ZelvoEngine::Camera::get_main(), Wrap(disabled)) << "earliest tagged first";
}

TEST_F(CameraScriptCalls, AllCamerasListTheScreenCamerasThenTheTextureCameras)
{
    // Made in neither depth order nor list order. By depth alone "Target" at -100 would come
    // first; it comes last because it draws to a texture, while "Early" at -1 and "Late" at 5 are
    // sorted by depth among the screen cameras.
    Camera& late = MakeAtDepth("Late", 5);
    Camera& early = MakeAtDepth("Early", -1);
    Camera& target = MakeAtDepth("Target", -100);
    m_Surface.width = 32;
    m_Surface.height = 32;
    RenderSurfaceHandle surface = &m_Surface;
    Object* texture = MakeTexture();
    Object* textures[] = {texture};
    // This call turns the camera into a texture camera. Without it the list would start with
    // "Target".
    target.SetTargetBuffers(texture, 1, &surface, nullptr, textures);

    ASSERT_EQ(ZelvoEngine::Camera::get_allCamerasCount(), 3);
    // One entry longer than the three cameras. The spare entry is filled beforehand, so finding
    // null in it afterwards proves that the call clears what it does not fill, where an untouched
    // entry would have been null anyway.
    auto cameras = managed::Array<managed::Ref<ZelvoEngine::Camera>>::New(4);
    (*cameras)[3] = Wrap(late);
    EXPECT_EQ(ZelvoEngine::Camera::GetAllCameras(cameras), 3);
    EXPECT_EQ((*cameras)[0], Wrap(early));
    EXPECT_EQ((*cameras)[1], Wrap(late));
    EXPECT_EQ((*cameras)[2], Wrap(target));
    EXPECT_EQ((*cameras)[3], nullptr);

    // An empty reference is passed as the array. Text and exception type are checked by separate
    // calls, since each check consumes the exception it catches.
    EXPECT_EQ(testsupport::ThrownMessage([] { ZelvoEngine::Camera::GetAllCameras({}); }), "(null)");
    EXPECT_MANAGED_THROW(ZelvoEngine::Camera::GetAllCameras({}), managed::NullReferenceException);
    // Two entries are one too few for three cameras. The call raises instead of filling part of
    // the array, and the message is compared word for word.
    auto shortArray = managed::Array<managed::Ref<ZelvoEngine::Camera>>::New(2);
    EXPECT_MANAGED_THROW(ZelvoEngine::Camera::GetAllCameras(shortArray), managed::ArgumentException);
    EXPECT_EQ(testsupport::ThrownMessage([&] { ZelvoEngine::Camera::GetAllCameras(shortArray); }),
              "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
              "Camera.allCamerasCount to get the needed size.");
}

TEST_F(CameraScriptCalls, ResettingAnExplicitProjectionGivesTheFieldOfViewProjectionAgain)
{
    auto camera = Wrap(MakeCamera("Main"));
    // Built from the camera's own getters, so this test keeps working if the default field of view
    // or clip planes change.
    Matrix4x4f derived;
    derived.SetPerspective(camera->get_fieldOfView(), camera->get_aspect(), camera->get_nearClipPlane(),
                           camera->get_farClipPlane());
    const ZelvoEngine::Matrix4x4 before = camera->get_projectionMatrix();
    EXPECT_TRUE(ZelvoEngine::ToEngine(before).CompareApproximately(derived, 1e-6f));

    // An orthographic matrix is far from the perspective one, so neither comparison can pass by
    // accident with the other matrix still in place.
    Matrix4x4f explicitMatrix;
    explicitMatrix.SetOrtho(-1, 1, -1, 1, 0.1f, 10);
    camera->set_projectionMatrix(ZelvoEngine::FromEngine(explicitMatrix));
    EXPECT_TRUE(ZelvoEngine::ToEngine(camera->get_projectionMatrix()).CompareApproximately(explicitMatrix, 1e-6f));
    camera->ResetProjectionMatrix();
    EXPECT_TRUE(ZelvoEngine::ToEngine(camera->get_projectionMatrix()).CompareApproximately(derived, 1e-6f));
}

// A 100 x 100 window and a viewport over its right half: the pixel rectangle is (50, 0, 50, 100)
// and the aspect 0.5. The camera stands at z -10 looking down +z with the default field of view
// of 60 degrees and near plane 0.3.
TEST_F(CameraScriptCalls, ConversionsMatchHandComputedValuesForBothProjections)
{
    auto camera = Wrap(MakeCamera("Main", Vector3f(0, 0, -10)));
    // Only x and width differ from the full window, so an offset or a scale that is left out shows
    // up in x while y stays right.
    camera->set_rect(ZelvoEngine::Rect(0.5f, 0, 0.5f, 1));
    const ZelvoEngine::Rect pixels = camera->get_pixelRect();
    EXPECT_EQ(Rectf(pixels.x, pixels.y, pixels.width, pixels.height), Rectf(50, 0, 50, 100));
    EXPECT_FLOAT_EQ(camera->get_pixelWidth(), 50);
    EXPECT_FLOAT_EQ(camera->get_pixelHeight(), 100);
    EXPECT_FLOAT_EQ(camera->get_aspect(), 0.5f);

    // Perspective: at distance 10 the view is 2 * 10 * tan(30 degrees) high and half as wide.
    const float halfHeight = 10 * std::tan(30.0f * float(M_PI) / 180.0f);
    // The aspect of 0.5 makes the view half as wide as it is high: halfHeight is about 5.774 and
    // halfWidth about 2.887.
    const float halfWidth = 0.5f * halfHeight;
    // The viewport's centre is pixel (75, 50) and its half size (25, 50). World x 1 gives 75 + 25
    // / 2.887, about 83.66, and y 2 gives 50 + 100 / 5.774, about 67.32. The z of the result is
    // the distance from the camera, not a depth buffer value.
    ExpectNear(Vector3(75 + 25 / halfWidth, 50 + 2 * 50 / halfHeight, 10),
               camera->WorldToScreenPoint(Vector3(1, 2, 0)));
    // Viewport coordinates run from 0 to 1 over the camera's own rectangle, not over the window,
    // so the offset of 50 pixels plays no part. Both x and y come to about 0.673.
    ExpectNear(Vector3(0.5f + 0.5f / halfWidth, 0.5f + 1 / halfHeight, 10),
               camera->WorldToViewportPoint(Vector3(1, 2, 0)), 1e-5f);
    // The z passed in is a distance in front of the camera: 10 from z -10 lands on world z 0.
    ExpectNear(Vector3(halfWidth, halfHeight, 0), camera->ViewportToWorldPoint(Vector3(1, 1, 10)));
    // Pixel (50, 0) is the lower left corner of the viewport, which is why both signs are
    // negative.
    ExpectNear(Vector3(-halfWidth, -halfHeight, 0), camera->ScreenToWorldPoint(Vector3(50, 0, 10)));
    // (60 - 50) / 50 is 0.2 and 25 / 100 is 0.25; z passes through unchanged.
    ExpectNear(Vector3(0.2f, 0.25f, 3), camera->ScreenToViewportPoint(Vector3(60, 25, 3)), 1e-6f);
    // The middle of the viewport, not of the window. The ray starts on the near plane, at -10 +
    // 0.3.
    ZelvoEngine::Ray centre = camera->ScreenPointToRay(Vector3(75, 50, 0));
    ExpectNear(Vector3(0, 0, -9.7f), centre.m_Origin);
    ExpectNear(Vector3(0, 0, 1), centre.m_Direction);
    // The ray to the upper right corner runs along (halfWidth, halfHeight, 10), and dividing by
    // its length of about 11.9 gives the unit direction (0.243, 0.485, 0.840).
    ZelvoEngine::Ray corner = camera->ScreenPointToRay(Vector3(100, 100, 0));
    const float length = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight + 100);
    ExpectNear(Vector3(halfWidth / length, halfHeight / length, 10 / length), corner.m_Direction, 1e-5f);

    // Orthographic of size 5: the view is 10 high and 5 wide whatever the distance.
    camera->set_orthographic(true);
    // The size is half the height of the view, so the half extents are 5 in y and, with the aspect
    // of 0.5, 2.5 in x.
    camera->set_orthographicSize(5);
    EXPECT_TRUE(camera->get_isOrthographic());
    EXPECT_FLOAT_EQ(camera->get_orthographicSize(), 5);
    // x is 75 + 25 * 1 / 2.5 = 85 and y is 50 + 50 * 2 / 5 = 70.
    ExpectNear(Vector3(85, 70, 10), camera->WorldToScreenPoint(Vector3(1, 2, 0)));
    ExpectNear(Vector3(0.7f, 0.7f, 10), camera->WorldToViewportPoint(Vector3(1, 2, 0)), 1e-5f);
    // The distance of 4 moves only z, to -10 + 4 = -6; under perspective x and y would have shrunk
    // with it.
    ExpectNear(Vector3(2.5f, 5, -6), camera->ViewportToWorldPoint(Vector3(1, 1, 4)));
    ExpectNear(Vector3(-2.5f, -5, 20), camera->ScreenToWorldPoint(Vector3(50, 0, 30)));
    ZelvoEngine::Ray ray = camera->ScreenPointToRay(Vector3(100, 100, 0));
    // Orthographic rays are parallel, so the pixel shifts the origin on the near plane and leaves
    // the direction alone.
    ExpectNear(Vector3(2.5f, 5, -9.7f), ray.m_Origin);
    ExpectNear(Vector3(0, 0, 1), ray.m_Direction);
}

TEST_F(CameraScriptCalls, SettersReachTheEngineCameraAndAGoneCameraRaises)
{
    Camera& engineCamera = MakeCamera("Main");
    auto camera = Wrap(engineCamera);
    camera->set_backgroundColor(ZelvoEngine::Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(engineCamera.GetBackgroundColor(), ColorRGBA(0.25f, 0.5f, 0.75f, 1));
    EXPECT_FLOAT_EQ(camera->get_depth(), engineCamera.GetDepth());
    EXPECT_FALSE(camera->get_orthographic());

    // Destroys the native camera while the script object is still referenced. From here on
    // engineCamera must not be touched; only the script side may be used.
    DestroyObjectHighLevel(&engineCamera, false);
    // A getter, a conversion and a setter are tried in turn, because each internal call has to
    // notice the missing native camera for itself.
    EXPECT_MANAGED_THROW(camera->get_fieldOfView(), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(camera->WorldToScreenPoint(Vector3(0, 0, 0)), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(camera->set_projectionMatrix(ZelvoEngine::Matrix4x4()), managed::NullReferenceException);
}
}  // namespace camerascriptcallstests
