/*
 * Drives cameras through whole frames in a recording test environment and compares the order of
 * what happened with what is expected. Scripts, render steps and fake services append strings to
 * the shared Events() list, or to a list of their own, so a test that looks at a second frame
 * clears the list first. The tests cover camera order, changes requested during a pass, custom
 * renderables, script callbacks, the current camera, velocity and stereoscopic drawing. Several of
 * them install global services or managers and take them out again before the objects behind them
 * go away.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Camera/Tests/StoredObjects.h"
#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Modules/ParticleServices.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/TimeManager.h"

namespace cameramanagertests
{
using namespace cameratest;

// Adds target textures to the common camera environment. The surface is a member, so it still
// exists for the frames drawn after GiveTargetTexture returns; every camera given a texture in one
// test shares it.
class CameraManagerTest : public CameraTest
{
protected:
    // Keeps the events that end in ".Render" and cuts off those 7 characters, in the order they
    // came: "one.Render" gives "one". "cam.OnPreRender" does not match, because its last 7
    // characters are "eRender", and a bare "Render" is too short.
    std::vector<std::string> Rendered() const
    {
        std::vector<std::string> rendered;
        for (const std::string& event : Events())
            if (event.size() > 7 && event.compare(event.size() - 7, 7, ".Render") == 0)
                rendered.push_back(event.substr(0, event.size() - 7));
        return rendered;
    }

    TestTexture& MakeTexture()
    {
        auto* texture = static_cast<TestTexture*>(Object::CreateByClassID(kTestTextureClassID, 0, kMemBaseObject,
                                                                          kCreateObjectDefault));
        // The instance ID is kept instead of the pointer, so the destructor can look the texture
        // up and skip one that is already gone.
        m_Textures.push_back(texture->GetInstanceID());
        return *texture;
    }

    // A 64 x 32 test texture as the camera's target.
    void GiveTargetTexture(Camera& camera)
    {
        TestTexture& texture = MakeTexture();
        m_Surface.width = 64;
        m_Surface.height = 32;
        RenderSurfaceHandle surface = &m_Surface;
        Object* textures[] = {&texture};
        camera.SetTargetBuffers(&texture, 1, &surface, nullptr, textures);
    }

    ~CameraManagerTest() override
    {
        for (int instanceID : m_Textures)
            if (Object* texture = Object::IDToPointer(instanceID))
                DestroySingleObject(texture);
    }

    std::vector<int> m_Textures;
    RenderSurfaceBase m_Surface;
};

// The cameras are made out of depth order on purpose, so creation order alone cannot give the
// expected result; the two at depth 0 show that ties keep their order of arrival.
TEST_F(CameraManagerTest, CamerasRenderInDepthOrderAndEqualDepthsInTheOrderTheyCame)
{
    MakeAtDepth("one", 1.0f);
    MakeAtDepth("minus", -1.0f);
    MakeAtDepth("zero", 0.0f);
    MakeAtDepth("zero too", 0.0f);
    Frame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"minus", "zero", "zero too", "one"}));

    // Re-adding a camera (a new load) puts it after its equals.
    Events().clear();
    // The list starts with "minus" at depth -1, so one step forward is "zero". Waking it again
    // takes it out of its place and puts it behind "zero too", but still before "one" at depth 1.
    auto it = GetCameraManager()->GetOnscreenCameras().begin();
    Camera& zero = *static_cast<Camera*>(Object::IDToPointer(*++it));
    zero.AwakeFromLoad(kCreatedAwakeFromLoad);
    Frame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"minus", "zero too", "zero", "one"}));
}

// The depths are chosen against the expected result: by depth alone "screen" at -10 would come
// before "target" at 10, so only the separate offscreen list can put "target" first. The implicit
// aspect follows the texture, 64 / 32 = 2.
TEST_F(CameraManagerTest, ACameraWithATargetTextureRendersBeforeEveryOnscreenCamera)
{
    MakeAtDepth("screen", -10.0f);
    Camera& target = MakeAtDepth("target", 10.0f);
    GiveTargetTexture(target);
    EXPECT_EQ(GetCameraManager()->GetOffscreenCameras().size(), 1u);
    EXPECT_EQ(target.GetPixelRect(false), Rectf(0, 0, 64, 32));
    EXPECT_FLOAT_EQ(target.GetAspect(), 2.0f);
    Frame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"target", "screen"}));

    // Back to the back buffer: on screen again, after the other by depth.
    Events().clear();
    target.SetTargetTexture(nullptr);
    EXPECT_TRUE(GetCameraManager()->GetOffscreenCameras().empty());
    Frame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"screen", "target"}));
}

// After a frame the current camera is the last one rendered, here "b" at depth 1. Disabling it
// falls back to the head of the onscreen list, and with no camera left the current one becomes
// null.
TEST_F(CameraManagerTest, RemovingTheCurrentCameraMakesTheFirstOnscreenCameraCurrent)
{
    Camera& a = MakeAtDepth("a", 0.0f);
    Camera& b = MakeAtDepth("b", 1.0f);
    Frame();
    EXPECT_EQ(GetCameraManager()->GetCurrentCamera(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(GetCameraManager()->GetCurrentCamera(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(GetCameraManager()->GetCurrentCamera(), nullptr);
}

// The script disables its camera while that camera is being culled. The pre-cull event is still
// recorded but no render follows, and the pass goes on to "later". The list size of 1 after the
// frame shows that the waiting removal was carried out.
TEST_F(CameraManagerTest, ACameraDisabledInItsOwnPreCullIsCulledNotRenderedAndLeavesAfterThePass)
{
    Camera& camera = MakeCamera("disabled");
    MakeAtDepth("later", 5.0f);
    AddScript(camera.GetGameObject(), CameraScript::StaticClass());
    CameraScript::s_DisableCamera = true;
    Frame();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"later"}));
    EXPECT_EQ(Events().front(), "disabled.OnPreCull(script)");
    EXPECT_EQ(GetCameraManager()->GetOnscreenCameras().size(), 1u);
}

// The render step below is a lambda without captures, so it reaches the cameras and reports the
// list size through these globals.
Camera* g_A = nullptr;
Camera* g_B = nullptr;
size_t g_ListSizeDuringPass = 0;

// Camera "a" asks for removal and then addition, "b" for addition and then removal. The list keeps
// both during the pass, so "b" is still drawn; afterwards the last request of each counts, which
// leaves only "a".
TEST_F(CameraManagerTest, RequestsDuringAPassWaitAndTheLastOneWins)
{
    g_A = &MakeCamera("a");
    g_B = &MakeCamera("b");
    SetCameraRenderStep([](Camera& camera, CameraCullOutput&, int) {
        Events().push_back(std::string(camera.GetGameObject().GetName()) + ".Render");
        // The requests are made once, from the draw of "a". Repeating them in the draw of "b"
        // would no longer show that a request made earlier in the pass leaves "b" to be drawn.
        if (&camera != g_A)
            return;
        CameraManager& manager = *GetCameraManager();
        manager.RemoveCamera(*g_A);
        manager.AddCamera(*g_A);
        manager.AddCamera(*g_B);
        manager.RemoveCamera(*g_B);
        // Taken after all four requests, so a list that changed at once would show a size other
        // than 2.
        g_ListSizeDuringPass = manager.GetOnscreenCameras().size();
    });
    GetCameraManager()->RenderOnscreenCameras();
    EXPECT_EQ(g_ListSizeDuringPass, 2u);
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(GetCameraManager()->GetOnscreenCameras(), CameraManager::CameraList{g_A->GetInstanceID()});
}

// One renderable may sit in several queues, and equal queues keep the order of adding. The adds at
// 3000, 2000, 3000 and 1000 therefore read back as first (1000), second (2000), first (3000),
// third (3000). One removal drops both entries of the first, leaving two with the second in front.
TEST_F(CameraManagerTest, CustomRenderablesKeepQueueOrderAndLeaveFromEveryQueue)
{
    struct Renderable : CustomRenderable
    {
        void RenderRenderable(const CameraCullOutput&) override {}
    };
    Renderable first, second, third;
    CameraManager& manager = *GetCameraManager();
    manager.AddCustomRenderable(&first, 3000);
    manager.AddCustomRenderable(&second, 2000);
    manager.AddCustomRenderable(&third, 3000);
    manager.AddCustomRenderable(&first, 1000);
    std::vector<CustomRenderable*> order;
    for (const auto& entry : manager.GetCustomRenderables())
        order.push_back(entry.second);
    EXPECT_EQ(order, (std::vector<CustomRenderable*>{&first, &second, &first, &third}));
    manager.RemoveCustomRenderable(&first);
    ASSERT_EQ(manager.GetCustomRenderables().size(), 2u);
    EXPECT_EQ(manager.GetCustomRenderables().begin()->second, &second);
}

TEST_F(CameraManagerTest, OnRenderObjectReachesTheBehavioursInOrderAndASelfDestroyingOneDisturbsNoOther)
{
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    GameObject& c = Make("c");
    AddScript(a, RenderObjectScript::StaticClass());
    AddScript(b, RenderObjectScript::StaticClass());
    AddScript(c, RenderObjectScript::StaticClass());
    // The script on "b" destroys itself inside its own callback. "c" must still be called in that
    // round, since a walk that lost its place would skip it, and the next round must no longer
    // reach "b".
    RenderObjectScript::s_DestroySelfOn = "b";
    GetCameraManager()->InvokeOnRenderObject();
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.OnRenderObject", "b.OnRenderObject", "c.OnRenderObject"}));
    Events().clear();
    GetCameraManager()->InvokeOnRenderObject();
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.OnRenderObject", "c.OnRenderObject"}));
}

// Records only the wait for the jobs; the other calls do nothing, so they leave no trace in
// Events().
class RecordingParticles : public ParticleServices
{
public:
    void BeginUpdateAll() override {}
    void EndUpdateAll() override {}
    void UpdateAllEmitters() override {}
    void SyncJobs() override { Events().push_back("SyncJobs"); }
};

TEST_F(CameraManagerTest, RegistrationsWaitForTheParticleJobsFirst)
{
    RecordingParticles particles;
    SetParticleServices(&particles);
    GameObject& box = Make("box", Vector3f(0, 0, 10));
    TestRenderer& renderer = AddRenderer(box);
    GetCameraManager()->UpdateRendererRegistrations();
    // The fake lives on this test's stack, so it is taken out before the function returns.
    SetParticleServices(nullptr);
    // The whole list is compared, so a missing wait and a repeated one both fail.
    EXPECT_EQ(Events(), std::vector<std::string>{"SyncJobs"});
    EXPECT_EQ(renderer.GetSceneHandle(), 0);
}

TEST_F(CameraManagerTest, ScriptBehavioursFindTheCameraOfTheirGameObject)
{
    Camera& camera = MakeCamera("eye");
    AddScript(camera.GetGameObject(), CameraScript::StaticClass());
    auto* behaviour = static_cast<MonoBehaviour*>(camera.GetGameObject().QueryComponentExactClass(kMonoBehaviourClassID));
    ASSERT_NE(behaviour, nullptr);
    // The hook is a pointer that is called on the next line, so a null one has to stop the test
    // here.
    ASSERT_NE(GetBehaviourCameraHooks().findCamera, nullptr);
    EXPECT_EQ(GetBehaviourCameraHooks().findCamera(*behaviour), &camera);
}

TEST_F(CameraManagerTest, TheCurrentCameraReachesTheCodeBelowThroughItsSource)
{
    CurrentCameraSource* source = GetCurrentCameraSource();
    ASSERT_NE(source, nullptr);
    CurrentCameraState state;
    // Before any frame there is no current camera, and the source says so by returning false
    // instead of filling the state.
    EXPECT_FALSE(source->GetCurrentCamera(state));
    Camera& camera = MakeCamera("eye", Vector3f(0, 0, -5));
    Frame();
    ASSERT_TRUE(source->GetCurrentCamera(state));
    EXPECT_EQ(state.pixelRect, Rectf(0, 0, 100, 100));
    EXPECT_TRUE(state.projection.CompareApproximately(camera.GetProjectionMatrix(), 1e-9f));
    // The camera sits at z = -5 and view space looks down negative z. The world origin is 5 units
    // in front of it, so its view-space z, the translation in row 2, column 3, is -5.
    EXPECT_FLOAT_EQ(state.worldToCamera.Get(2, 3), -5.0f);
    EXPECT_FALSE(state.hdr);
    GetCameraManager()->SetViewport(RectInt(1, 2, 3, 4));
    EXPECT_EQ(source->GetWindowViewport(), RectInt(1, 2, 3, 4));
}

// Setting an aspect makes it explicit, so the new window rectangle leaves 0.5 alone. The other
// camera derives its own from the window, 300 / 100 = 3.
TEST_F(CameraManagerTest, SetWindowRectReDerivesTheAspectOfOnscreenCamerasWithAnImplicitOne)
{
    Camera& implicit = MakeCamera("implicit");
    Camera& fixed = MakeCamera("fixed");
    fixed.SetAspect(0.5f);
    GetCameraManager()->SetWindowRect(Rectf(0, 0, 300, 100));
    EXPECT_FLOAT_EQ(implicit.GetAspect(), 3.0f);
    EXPECT_FLOAT_EQ(fixed.GetAspect(), 0.5f);
}
}  // namespace cameramanagertests

namespace cameramanagertests
{
// The render step calls Render on the camera that is already rendering. That inner call must be
// refused with one logged error; if it went through, the step would call itself without end. The
// single "Render" between the pre- and post-render events shows that it ran once.
TEST_F(CameraManagerTest, TheSceneIsDrawnBetweenPreAndPostRenderAndACameraCannotRenderInsideItself)
{
    Camera& camera = MakeCamera("cam");
    AddRecorder(camera.GetGameObject());
    SetCameraRenderStep([](Camera& rendering, CameraCullOutput& output, int flags) {
        Events().push_back("Render");
        rendering.Render(output, flags);
    });
    Frame();
    const std::vector<std::string> expected = {"cam.OnPreCull", "cam.OnPreRender", "Render", "cam.OnPostRender"};
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(m_Log.CountContaining("Attempting to render from a camera that is currently rendering. Create a copy "
                                    "of the camera (Camear.CopyFrom) if you wish to do this."),
              1);

    // Without messages (flag 32) only the scene is drawn.
    Events().clear();
    CameraCullOutput output;
    // Culling sends its own message whatever flags the later render gets, which is why OnPreCull
    // is still expected below.
    camera.Cull(output);
    SetCameraRenderStep([](Camera&, CameraCullOutput&, int) { Events().push_back("Render"); });
    camera.Render(output, Camera::kRenderSetTargetAndViewport | Camera::kRenderWithoutMessages);
    EXPECT_EQ(Events(), (std::vector<std::string>{"cam.OnPreCull", "Render"}));
}

TEST_F(CameraManagerTest, EachRenderMeasuresTheCamerasVelocityOverTheFrameTime)
{
    Camera& camera = MakeCamera("moving", Vector3f(1, 0, 0));
    Object* timeObject = CreateManagerFromCode(kTimeManagerClassID);
    ASSERT_NE(timeObject, nullptr);
    SetManagerInContext(ManagerContext::kTimeManager, timeObject);
    TimeManager& time = *static_cast<TimeManager*>(timeObject);
    // The maximum is raised above the step used here, so the half second is not cut down to a
    // smaller delta time.
    time.SetMaximumDeltaTime(10.0f);
    time.SetTime(0.5);
    ASSERT_FLOAT_EQ(time.GetDeltaTime(), 0.5f);
    SetCameraRenderStep([](Camera&, CameraCullOutput&, int) {});

    CameraCullOutput still;
    // This first render gives the second one a known position to measure from. Without a move the
    // difference is zero, whatever the frame time.
    camera.Cull(still);
    camera.Render(still, 0);
    EXPECT_EQ(camera.GetVelocity(), Vector3f(0, 0, 0)) << "it has not moved since it was enabled";
    static_cast<Transform*>(camera.GetGameObject().QueryTransform())->SetPosition(Vector3f(4, 0, -1));
    CameraCullOutput moved;
    camera.Cull(moved);
    camera.Render(moved, 0);
    EXPECT_EQ(camera.GetVelocity(), Vector3f(6, 0, -2)) << "(3, 0, -1) in half a second";

    // The context entry is cleared before the object is destroyed, so a later lookup cannot find a
    // dead time manager.
    SetManagerInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(timeObject);
}
}  // namespace cameramanagertests

namespace cameramanagertests
{
// Changes the one answer these tests depend on and leaves the rest of the screen manager as it is.
class StereoScreen : public ScreenManager
{
public:
    bool IsStereoscopic() const override { return true; }
};

// "<game object> <flags>" for every camera the step is asked to draw.
std::vector<std::string>& RenderedWithFlags()
{
    // A function-local static can be used from render steps that capture nothing. It keeps its
    // contents from test to test, so each user clears it before its frame.
    static std::vector<std::string> rendered;
    return rendered;
}

// "target" has the greater depth but comes first because it renders offscreen, and it draws once
// although the screen is stereoscopic. The onscreen camera draws twice, with flags 66 and then 2:
// 66 is 2 + 64, so the first eye's draw carries one bit more than the second's.
TEST_F(CameraManagerTest, OnAStereoscopicScreenAnOnscreenCameraDrawsEachEyeAndOneWithATargetTextureDrawsOnce)
{
    Camera& screen = MakeAtDepth("screen", 0.0f);
    Camera& target = MakeAtDepth("target", 1.0f);
    GiveTargetTexture(target);
    SetScreenManager(new StereoScreen);
    EXPECT_TRUE(screen.GetStereoEnabled());
    EXPECT_FALSE(target.GetStereoEnabled());

    RenderedWithFlags().clear();
    SetCameraRenderStep([](Camera& camera, CameraCullOutput&, int flags) {
        RenderedWithFlags().push_back(camera.GetGameObject().GetName() + std::string(" ") + std::to_string(flags));
    });
    // Drops the device calls recorded while the cameras and the texture were set up, so only those
    // of the frame are counted.
    m_Device.calls.clear();
    Frame();
    // With the stereoscopic screen released, the second frame below runs without it.
    ReleaseScreenManager();
    // The first eye keeps the camera's one-frame renderers for the second.
    EXPECT_EQ(RenderedWithFlags(), (std::vector<std::string>{"target 2", "screen 66", "screen 2"}));
    std::vector<int> eyes;
    for (const RecordingGfxDevice::Call& call : m_Device.CallsNamed("SetStereoTarget"))
        eyes.push_back(call.ints[0]);
    EXPECT_EQ(eyes, (std::vector<int>{0, 1, 0})) << "each eye, then back to the first";

    // Without a stereoscopic screen the same camera draws once.
    RenderedWithFlags().clear();
    m_Device.calls.clear();
    Frame();
    EXPECT_EQ(RenderedWithFlags(), (std::vector<std::string>{"target 2", "screen 2"}));
    EXPECT_TRUE(m_Device.CallsNamed("SetStereoTarget").empty());
}

// The eye matrices shift by an amount divided by the convergence, so zero makes them infinite.
// Both eyes must then be skipped, and the camera must come out of the frame with the projection it
// had before.
TEST_F(CameraManagerTest, AStoredConvergenceOfZeroGivesEyesThatAreNotDrawnAndTheCameraKeepsItsMatrices)
{
    Camera& camera = MakeAtDepth("eyes", 0.0f);
    StoredCamera stored;
    stored.stereoConvergence = 0.0f;
    ReadObjectFromBytes(camera, StoredCameraData(stored));
    // Zero comes in through the stored form; this makes sure that reading kept it, since with
    // another value the rest would test nothing.
    ASSERT_FLOAT_EQ(camera.GetStereoConvergence(), 0.0f);
    // A copy taken before the stereoscopic frame, compared element by element at the end.
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    SetScreenManager(new StereoScreen);
    RenderedWithFlags().clear();
    SetCameraRenderStep([](Camera& rendering, CameraCullOutput&, int flags) {
        RenderedWithFlags().push_back(rendering.GetGameObject().GetName() + std::string(" ") + std::to_string(flags));
    });
    Frame();
    ReleaseScreenManager();
    // The shear is infinite: neither eye is valid to cull or to draw.
    EXPECT_TRUE(RenderedWithFlags().empty());
    // The per-eye work must not leave an explicit projection behind, or the camera would stop
    // deriving its own.
    EXPECT_TRUE(camera.IsImplicitProjection());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(camera.GetProjectionMatrix()[i], projection[i]) << i;
}
}  // namespace cameramanagertests
