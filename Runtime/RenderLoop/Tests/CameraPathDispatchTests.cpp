// A camera's rendering path chooses the loop its render step runs: the same
// object draws its vertex-lit pass on the vertex-lit path and its forward base
// pass on the forward path. And whatever the path, a camera clears only its own
// rectangle of the target: the clear runs inside a scissor of the camera's
// viewport, and the scissor is put back as it was afterwards. Its built-in
// shader values are those of its frame, and a linear project clears with the
// background's linear value. The scene's steps leave the wireframe mode as
// they found it.

#include <algorithm>
#include <memory>

#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/CameraClear.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"
#include "Runtime/Shaders/Tests/LinearColorSpaceScope.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/PropertySheet.h"

using namespace renderlooptest;

namespace
{
// Runs one camera through RenderCamera under different paths, clear flags, clocks and colour
// spaces, and reads the outcome from the renderers' draws, the recorded device calls and the
// shader values left on the device. Where a test changes the path, it sets the path, culls, copies
// the cull parameters into the fixture's output and only then renders, because the loop is chosen
// from those parameters. Recorded calls pile up, so tests that inspect them clear the list right
// before the step they check.
class CameraPathDispatchTest : public FlareAndHaloTest
{
};

TEST_F(CameraPathDispatchTest, EachPathReachesItsOwnLoop)
{
    // Raised before culling so that the forward path is available; the assert on the culled path
    // would stop the test otherwise.
    GetDeviceCaps().shaderLevel = 30;
    // The two passes differ only in light mode and red, so the red of a draw shows which pass ran.
    Material* material = MakeMaterialWithPasses(
        2000, " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) }"
              " Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting Off Color (0.3, 0, 0, 1) }");
    TestRenderer renderer(1, draws);
    renderer.materials = {material->GetInstanceID()};

    struct Case
    {
        int path;
        float red;
    };
    for (const Case& c : {Case{kRenderPathVertexLit, 0.3f}, Case{kRenderPathForward, 0.1f}})
    {
        camera->SetRenderingPath(c.path);
        CameraCullOutput culled;
        camera->Cull(culled);
        ASSERT_EQ(culled.sceneCullParameters.renderingPath, c.path);
        output.sceneCullParameters = culled.sceneCullParameters;
        // The output is reused, so the last case's entry has to go or the renderer would be drawn
        // twice.
        output.visibleEntries.clear();
        AddEntry(renderer, Vector3f(0, 0, 5));
        draws.clear();
        RenderCamera(*camera, output, 0);
        // A count of one shows that the other pass was left out, not merely drawn earlier.
        ASSERT_EQ(draws.size(), 1u) << "path " << c.path;
        EXPECT_NEAR(draws[0].passRed, c.red, 1e-5f) << "path " << c.path;
    }
}

// Turns the device's wireframe mode over when drawn.
class WireframeSwitchingRenderable : public CustomRenderable
{
public:
    void RenderRenderable(const CameraCullOutput&) override
    {
        ++draws;
        // Leaves the mode turned over on purpose, so the render has to put it back itself.
        GetGfxDevice()->SetWireframe(!GetGfxDevice()->GetWireframe());
    }
    // Shows that the switch happened; without it, an unchanged mode would prove nothing.
    int draws = 0;
};

TEST_F(CameraPathDispatchTest, TheWireframeModeIsTheCallersAgainAfterTheScene)
{
    GetDeviceCaps().shaderLevel = 30;
    TestRenderer renderer(1, draws);
    renderer.materials = {MakeMaterialWithPasses(
        2000, " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) }"
              " Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting Off Color (0.3, 0, 0, 1) }")
                              ->GetInstanceID()};
    WireframeSwitchingRenderable switching;
    // The camera manager gets the address of a local object, so it has to be removed again before
    // the test returns.
    GetCameraManager()->AddCustomRenderable(&switching, 1000);
    for (const int path : {kRenderPathVertexLit, kRenderPathForward})
        for (const bool before : {false, true})
        {
            camera->SetRenderingPath(path);
            CameraCullOutput culled;
            camera->Cull(culled);
            output.sceneCullParameters = culled.sceneCullParameters;
            output.visibleEntries.clear();
            AddEntry(renderer, Vector3f(0, 0, 5));
            // Both starting values are tried because a frame that ended in one fixed mode would
            // pass with just one of them.
            chunks.SetWireframe(before);
            switching.draws = 0;
            RenderCamera(*camera, output, 0);
            EXPECT_EQ(switching.draws, 1) << "path " << path;
            EXPECT_EQ(chunks.GetWireframe(), before) << "path " << path << " wireframe before " << before;
        }
    GetCameraManager()->RemoveCustomRenderable(&switching);
    // The device goes back to filled drawing, since the last case started with wireframe on.
    chunks.SetWireframe(false);
}
}  // namespace

namespace
{
// Serves the scissor test, the clear-flag test and the disabled-camera test further down.
class CameraClearTest : public FlareAndHaloTest
{
protected:
    // The names of the scissor and clear calls, with the rectangle of each scissor.
    std::vector<std::string> ScissorAndClearCalls() const
    {
        std::vector<std::string> names;
        // Keeps the order of the calls and drops all others; the rectangle in the name separates
        // the camera's own scissor from the one put back.
        for (const RecordingGfxDevice::Call& call : chunks.calls)
            if (call.name == "SetScissorRect")
                names.push_back("SetScissorRect(" + std::to_string(call.ints[0]) + "," + std::to_string(call.ints[1]) +
                                "," + std::to_string(call.ints[2]) + "," + std::to_string(call.ints[3]) + ")");
            else if (call.name == "DisableScissor" || call.name == "Clear")
                names.emplace_back(call.name);
        return names;
    }
};

TEST_F(CameraClearTest, TheClearStaysInsideTheViewportAndTheScissorIsRestored)
{
    camera->SetClearFlags(Camera::kClearSolidColor);
    // Set on the device directly: a render without flags leaves it in place, so it becomes the
    // clear's rectangle.
    chunks.SetViewport(25, 0, 75, 100);
    chunks.calls.clear();
    RenderCamera(*camera, output, 0);
    // No scissor was on before the frame, so putting things back means switching it off.
    const std::vector<std::string> unscissored = {"SetScissorRect(25,0,75,100)", "Clear", "DisableScissor"};
    EXPECT_EQ(ScissorAndClearCalls(), unscissored);

    // A scissor set before the camera is set again after its clear.
    chunks.SetScissorRect(1, 2, 3, 4);
    // Comes after the scissor is set, so the expected list holds only the calls the camera makes.
    chunks.calls.clear();
    camera->SetClearFlags(Camera::kClearDepthOnly);
    RenderCamera(*camera, output, 0);
    const std::vector<std::string> scissored = {"SetScissorRect(25,0,75,100)", "Clear", "SetScissorRect(1,2,3,4)"};
    EXPECT_EQ(ScissorAndClearCalls(), scissored);
    chunks.DisableScissor();

    // Nothing to clear: no scissor either.
    chunks.calls.clear();
    camera->SetClearFlags(Camera::kClearNothing);
    RenderCamera(*camera, output, 0);
    EXPECT_TRUE(ScissorAndClearCalls().empty());
}
}  // namespace

namespace
{
TEST_F(CameraClearTest, TheClearFlagsChooseWhatIsClearedAndAColourOnlyClearKeepsJustTheColour)
{
    struct Case
    {
        uint32_t flags;
        int cleared, colorOnly;
    };
    // A depth-only clear has no colour part, so asking for colour alone leaves 0. The value 7
    // behaves like the skybox and solid colour.
    const Case cases[] = {{Camera::kClearSkybox, kClearAll, kClearColor},
                          {Camera::kClearSolidColor, kClearAll, kClearColor},
                          {Camera::kClearDepthOnly, kClearDepth | kClearStencil, 0},
                          {Camera::kClearNothing, 0, 0},
                          {7, kClearAll, kClearColor}};
    for (const Case& c : cases)
    {
        camera->SetClearFlags(c.flags);
        for (const bool colorOnly : {false, true})
        {
            chunks.calls.clear();
            // A whole frame has no colour-only form, so that half calls the clear function
            // directly.
            if (colorOnly)
                ClearCameraTarget(chunks, *camera, true);
            else
                RenderCamera(*camera, output, 0);
            const auto clears = chunks.CallsNamed("Clear");
            const int expected = colorOnly ? c.colorOnly : c.cleared;
            // An expected mask of 0 means that no clear is issued at all, not one with an empty
            // mask.
            ASSERT_EQ(clears.size(), expected != 0 ? 1u : 0u) << "flags " << c.flags << " colour only " << colorOnly;
            if (expected != 0)
            {
                EXPECT_EQ(clears[0].ints[0], expected) << "flags " << c.flags << " colour only " << colorOnly;
            }
        }
    }
}
}  // namespace

namespace
{
class CameraValuesTest : public FlareAndHaloTest
{
protected:
    void TearDown() override
    {
        // Colour space goes back to normal before the base fixture takes down the objects that
        // were used under it.
        m_Linear.reset();
        FlareAndHaloTest::TearDown();
    }

    // Holds the scope in a member so that linear space lasts beyond this call, up to TearDown.
    void UseLinearColorSpace() { m_Linear = std::make_unique<LinearColorSpaceScope>(); }
    Vector4f Builtin(const char* name) { return BuiltinVectorOf(chunks, name); }
    TimeManager& Time() const { return *GetTimeManager(); }

private:
    std::unique_ptr<LinearColorSpaceScope> m_Linear;
};

void ExpectVector(const Vector4f& actual, const Vector4f& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}

TEST_F(CameraValuesTest, TheCameraWritesItsClocksPlanesScreenAndDepthTermsForItsFrame)
{
    static_cast<Transform*>(camera->GetGameObject().QueryTransform())->SetPosition(Vector3f(1, 2, 3));
    // Raised well above the step to 10 seconds, so that the long step is not cut short before the
    // shader value holds it to its own range.
    Time().SetMaximumDeltaTime(100.0f);
    Time().SetTime(10.0);
    ASSERT_DOUBLE_EQ(Time().GetCurTime(), 10.0);
    ASSERT_GT(Time().GetDeltaTime(), 0.2f) << "a frame longer than the held range";
    RenderCamera(*camera, output, 0);

    ExpectVector(Builtin("_WorldSpaceCameraPos"), Vector4f(1, 2, 3, 0), 1e-6f, "_WorldSpaceCameraPos");
    // The time of 10 as t/20, t, 2t and 3t.
    ExpectVector(Builtin("_Time"), Vector4f(0.5f, 10, 20, 30), 1e-5f, "_Time");
    // Sines of t/8, t/4, t/2 and t: the first is sin(1.25) = 0.9489846 and the last sin(10) =
    // -0.5440211. The cosines below use the same angles.
    ExpectVector(Builtin("_SinTime"), Vector4f(0.9489846f, 0.5984721f, -0.9589243f, -0.5440211f), 1e-5f, "_SinTime");
    ExpectVector(Builtin("_CosTime"), Vector4f(0.3153224f, -0.8011436f, 0.2836622f, -0.8390715f), 1e-5f, "_CosTime");
    // These are 1, 2, 3 and 4 times 10 - 3 pi = 0.5752220.
    ExpectVector(Builtin("_PiTime"), Vector4f(0.5752220f, 1.1504440f, 1.7256660f, 2.3008881f), 1e-4f, "_PiTime");
    EXPECT_FLOAT_EQ(Builtin("zelvo_DeltaTime").x, 0.2f) << "held to 0.2";
    // The second component is the reciprocal of the held step: 1 / 0.2 = 5.
    EXPECT_FLOAT_EQ(Builtin("zelvo_DeltaTime").y, 5.0f);
    // The camera's near 0.3 and far 1000 on a window of 100 x 100.
    ExpectVector(Builtin("_ProjectionParams"), Vector4f(1, 0.3f, 1000, 0.001f), 1e-6f, "_ProjectionParams");
    // Width and height, then 1 + 1/100 = 1.01 for each.
    ExpectVector(Builtin("_ScreenParams"), Vector4f(100, 100, 1.01f, 1.01f), 1e-6f, "_ScreenParams");
    // 1 - f/n = -3332.333, f/n = 3333.333, each over f.
    ExpectVector(Builtin("_ZBufferParams"), Vector4f(-3332.3333f, 3333.3333f, -3.3323333f, 3.3333333f), 1e-3f,
                 "_ZBufferParams");
    ExpectVector(Builtin("zelvo_ColorSpaceGrey"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f), 0.0f, "grey in gamma space");

    // A frame shorter than the held range.
    Time().SetTime(10.001);
    RenderCamera(*camera, output, 0);
    // The step is only about 0.001, so it is raised to 0.005, and its reciprocal becomes 1 / 0.005
    // = 200.
    EXPECT_FLOAT_EQ(Builtin("zelvo_DeltaTime").x, 0.005f) << "held to 0.005";
    EXPECT_FLOAT_EQ(Builtin("zelvo_DeltaTime").y, 200.0f);
}

TEST_F(CameraValuesTest, TheGlobalReflectionIsTheCameraToWorldMatrixWithItsUpAxisFlipped)
{
    Transform& transform = *static_cast<Transform*>(camera->GetGameObject().QueryTransform());
    transform.SetPosition(Vector3f(1, 2, 3));
    // A position with three different values and a quarter turn put each axis in its own place in
    // the matrix, so a swapped axis or a wrong sign shows.
    transform.SetRotation(Vector3f(0, 90, 0));
    RenderCamera(*camera, output, 0);

    // A quarter turn about y takes x to -z and z to x; y is flipped; the camera's position stays.
    const float expected[4][4] = {{0, 0, 1, 1}, {0, -1, 0, 2}, {-1, 0, 0, 3}, {0, 0, 0, 1}};
    uint32_t count = 0;
    int source = -1;
    // No property sheet is passed, so the value has to be found among the global ones, as the
    // source check confirms.
    const float* reflection = Tintforge::PropertySheet::FindFloatArray(
        nullptr, Tintforge::GetPropertyID("_Reflection"), 16, count, source);
    // Has to hold before the copy below, which reads sixteen floats from the returned pointer.
    ASSERT_EQ(count, 16u);
    EXPECT_EQ(source, Tintforge::kSourceGlobal) << "a global value every program can read";
    Matrix4x4f matrix;
    // Copied into a matrix so that Get deals with the storage order and the expected table can be
    // written row by row.
    std::copy(reflection, reflection + 16, matrix.GetPtr());
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(matrix.Get(row, column), expected[row][column], 1e-6f) << "(" << row << ", " << column << ")";
}

TEST_F(CameraValuesTest, ALinearProjectClearsWithTheLinearBackgroundAndHasALinearGrey)
{
    camera->SetClearFlags(Camera::kClearSolidColor);
    // The channels cover the parts of the sRGB curve: 0.5 lies on the power section, 0.02 on the
    // straight section below 0.04045, and 1 maps to itself.
    camera->SetBackgroundColor(ColorRGBA(0.5f, 0.02f, 1.0f, 0.25f));
    UseLinearColorSpace();
    chunks.calls.clear();
    RenderCamera(*camera, output, 0);
    const auto clears = chunks.CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_NEAR(clears[0].color.r, 0.2140411f, 1e-5f) << "((0.5 + 0.055) / 1.055)^2.4";
    EXPECT_NEAR(clears[0].color.g, 0.02f / 12.92f, 1e-6f) << "the linear toe";
    EXPECT_FLOAT_EQ(clears[0].color.b, 1.0f);
    EXPECT_FLOAT_EQ(clears[0].color.a, 0.25f) << "alpha is not converted";
    // The grey's 0.5 becomes 0.2140411 in the colour channels, while the fourth component stays at
    // 0.5.
    ExpectVector(Builtin("zelvo_ColorSpaceGrey"), Vector4f(0.2140411f, 0.2140411f, 0.2140411f, 0.5f), 1e-6f,
                 "grey in linear space");
}
}  // namespace

namespace
{
// A global because the hook's lambda captures nothing; set to zero before each case.
int g_GUILayerDraws = 0;

TEST_F(CameraClearTest, ADisabledCameraFinishesItsFrameOnlyWhenAskedToRenderEvenIfDisabled)
{
    // The GUI layer hook serves as the sign that the camera finished its frame.
    SetCameraGUILayerHook([](Camera&) { ++g_GUILayerDraws; });
    struct Case
    {
        bool enabled;
        int flags;
        int guiDraws;
    };
    // A disabled camera needs the flag to reach the hook, while rendering without messages keeps
    // even an enabled camera from it.
    const Case cases[] = {{true, 0, 1},
                          {false, 0, 0},
                          {false, Camera::kRenderEvenIfDisabled, 1},
                          {true, Camera::kRenderWithoutMessages, 0}};
    for (const Case& c : cases)
    {
        camera->SetEnabled(c.enabled);
        g_GUILayerDraws = 0;
        RenderCamera(*camera, output, c.flags);
        EXPECT_EQ(g_GUILayerDraws, c.guiDraws) << "enabled " << c.enabled << " flags " << c.flags;
    }
    camera->SetEnabled(true);
    // The hook outlives this test unless it is removed, and later renders would go on counting.
    SetCameraGUILayerHook(nullptr);
}
}  // namespace
