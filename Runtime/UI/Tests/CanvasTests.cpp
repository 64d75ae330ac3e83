/*
 * Tests canvases as live objects: which settings a nested canvas takes from its root, how overlay
 * and camera roots are sized and placed, how the manager orders its root list, when batches are
 * built and dropped, and what a canvas or group looks like after being stored and read back. The
 * fixture builds on UITest, whose helpers create the objects and whose TearDown destroys them.
 * Tests act through a canvas, the shared manager or the frame hooks, then read the resulting rect
 * transforms, lists and meshes. Several switch a canvas off before changing it, because enabling
 * it is what decides its place in the lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/Tests/UITestEnvironment.h"

// Adds short cuts to the canvas manager, which is shared by the whole test program and so carries
// state from one test to the next.
class CanvasTest : public UITest
{
protected:
    // The base set-up must run first, since it starts the engine classes on the first test. The
    // empty root list is then a precondition for the tests that count or index root canvases: a
    // canvas left over from an earlier test fails here and not in some unrelated expectation.
    void SetUp() override
    {
        UITest::SetUp();
        ASSERT_NE(nullptr, GetCanvasManagerPtr());
        ASSERT_TRUE(Manager().GetRootCanvases().empty());
    }
    static CanvasManager& Manager() { return *GetCanvasManagerPtr(); }
    // Reads the sorting orders in list order, so that a test can compare the whole sequence at
    // once.
    static std::vector<int> SortingOrders()
    {
        std::vector<int> orders;
        for (const Canvas* canvas : Manager().GetRootCanvases())
            orders.push_back(canvas->GetSortingOrder());
        return orders;
    }
    // Gives the instance ID of the mesh batched under key 0, or 0 when there is no such entry or
    // it has no mesh. The ID can still be looked up after the mesh is destroyed, which a kept
    // pointer would not allow.
    static int MeshID(Canvas& canvas)
    {
        auto found = canvas.GetBatchedMeshes().find(0);
        return found != canvas.GetBatchedMeshes().end() && found->second.mesh != nullptr
                   ? found->second.mesh->GetInstanceID()
                   : 0;
    }
};

TEST_F(CanvasTest, ANestedCanvasReportsItsRootsSettings)
{
    Canvas& root = CreateCanvas("Root", Canvas::kScreenSpaceOverlay);
    EXPECT_EQ(Canvas::kWorldSpace, CreateCanvas("Fresh", Canvas::kWorldSpace).GetOwnRenderMode());
    // Its own mode is world space, unlike the root's, so the checks below can tell an inherited
    // mode from its own.
    Canvas& nested = CreateCanvas("Nested", Canvas::kWorldSpace, &TransformOf(root.GetGameObject()));

    EXPECT_EQ(&root, nested.GetParentCanvas());
    EXPECT_EQ(Canvas::kScreenSpaceOverlay, nested.GetRenderMode());
    root.SetScaleFactor(3.0f);
    EXPECT_FLOAT_EQ(3.0f, nested.GetScaleFactor());
    // Written through the nested canvas and read from the root: the value belongs to the root, and
    // both canvases share it.
    nested.SetReferencePixelsPerUnit(50.0f);
    EXPECT_FLOAT_EQ(50.0f, root.GetReferencePixelsPerUnit());
    // A camera root whose camera is gone draws as an overlay.
    root.SetEnabled(false);
    // No camera was assigned to this root, so the mode it reports differs from the mode just set.
    root.SetRenderMode(Canvas::kScreenSpaceCamera);
    EXPECT_EQ(Canvas::kScreenSpaceOverlay, root.GetRenderMode());
}

TEST_F(CanvasTest, AnOverlayRootCoversTheScreen)
{
    Canvas& canvas = CreateCanvas("Overlay", Canvas::kScreenSpaceOverlay);
    canvas.SetScaleFactor(2.0f);
    RectTransform& rect = RectOf(canvas);

    // The scale factor divides the screen: 1024 / 2 by 768 / 2. The local scale of 2 below
    // multiplies it back to full screen size.
    EXPECT_EQ(Vector2f(512, 384), rect.GetSizeDelta());
    EXPECT_EQ(Vector3f(2, 2, 2), rect.GetLocalScale());
    // The middle of the 1024 by 768 screen. It equals the size above only because the scale factor
    // is 2.
    EXPECT_EQ(Vector2f(512, 384), rect.GetAnchoredPosition());
    EXPECT_TRUE(rect.GetRotation() == Quaternionf::identity());
}

TEST_F(CanvasTest, ACameraRootStandsInFrontOfItsCameraAtTheScaleThatFillsItsView)
{
    // The camera's view is the camera manager's window, which the player keeps at the screen's size.
    const bool ownManager = GetCameraManager() == nullptr;
    // Whether a manager existed was noted before this call, so the end of the test removes the
    // manager only if there was none at the start. One left behind would change the viewport that
    // later overlay tests get.
    CreateCameraManager();
    GetCameraManager()->SetWindowRect(Rectf(0, 0, 1024, 768));
    GameObject& eye = CreatePlain("Eye");
    Transform& eyeTransform = TransformOf(eye);
    eyeTransform.SetLocalPosition(Vector3f(1, 2, 3));
    // A quarter turn about y, in radians. With an unturned camera, a canvas placed along a fixed
    // world axis would pass unnoticed.
    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f * 3.14159265f);
    eyeTransform.SetLocalRotation(turned);
    Camera& camera = *static_cast<Camera*>(AddComponent(eye, kCameraClassID, nullptr, nullptr));
    // The expected scale below is worked out from this angle, half of which is the 30 degrees in
    // the tangent, so another default has to stop the test here.
    ASSERT_FLOAT_EQ(60.0f, camera.GetFov());

    Canvas& canvas = CreateCanvas("CameraRoot", Canvas::kScreenSpaceCamera);
    canvas.SetPlaneDistance(100.0f);
    canvas.SetCamera(&camera);
    // Two separate steps: this one sets size and scale, the next one sets position and rotation.
    // The orthographic part below repeats only this one and still sees a new scale.
    Manager().UpdateRootCanvasRects();
    Manager().PlaceCameraCanvases();

    // 2 * 100 * tan(30 degrees) world units over the view's 768 pixels.
    RectTransform& rect = RectOf(canvas);
    // tan(30 degrees) is 0.57735, so the view is 115.47 units high at distance 100, and 115.47 /
    // 768 = 0.15035 units per pixel.
    EXPECT_NEAR(0.15035f, rect.GetLocalScale().x, 1e-5f);
    EXPECT_EQ(Vector2f(1024, 768), rect.GetSizeDelta());
    // Turned a quarter about y, the camera looks down +x: the canvas stands 100 along it, turned alike.
    const Vector3f position = rect.GetPosition();
    // The camera's x of 1 plus the plane distance of 100; y and z stay those of the camera.
    EXPECT_NEAR(101.0f, position.x, 1e-3f);
    EXPECT_NEAR(2.0f, position.y, 1e-3f);
    EXPECT_NEAR(3.0f, position.z, 1e-3f);
    const Quaternionf rotation = rect.GetRotation();
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(1.0f, std::fabs(Dot(rotation, turned)), 1e-5f);

    // An orthographic camera of size 5 fills its 768 pixels with 10 units, wherever the plane is.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    Manager().UpdateRootCanvasRects();
    EXPECT_NEAR(10.0f / 768.0f, rect.GetLocalScale().x, 1e-7f);

    // A canvas that is an ancestor of its camera is not moved (it would carry the camera with it).
    eyeTransform.SetParent(&TransformOf(canvas.GetGameObject()));
    // An arbitrary spot away from the camera, so that any placement by the next call would show.
    rect.SetPosition(Vector3f(7, 7, 7));
    Manager().PlaceCameraCanvases();
    EXPECT_EQ(Vector3f(7, 7, 7), rect.GetPosition());

    // The camera is destroyed while its manager still exists, and before TearDown destroys the
    // canvas hierarchy it now sits in.
    DestroyObjectHighLevel(&camera, true);
    if (ownManager)
        DestroyCameraManager();
}

TEST_F(CanvasTest, ScaleFactorAndPixelsPerUnitAreClampedAndNotANumberIgnored)
{
    Canvas& canvas = CreateCanvas("Overlay", Canvas::kScreenSpaceOverlay);
    // The child carries a recorder, which makes it possible to see whether a setter sent anything
    // down the hierarchy.
    GameObject& child = CreateRect("Child", &TransformOf(canvas.GetGameObject()), true);
    (void)child;

    // Zero is raised to the smallest allowed factor, 1e-4, which keeps divisions by the scale
    // finite.
    canvas.SetScaleFactor(0.0f);
    EXPECT_FLOAT_EQ(1e-4f, canvas.GetScaleFactor());
    Received().clear();
    // Clamped to 1e-4 again, which is the value already held, so no message goes out.
    canvas.SetScaleFactor(0.0f);
    EXPECT_TRUE(Received().empty());
    canvas.SetScaleFactor(std::nanf(""));
    EXPECT_FLOAT_EQ(1e-4f, canvas.GetScaleFactor());

    // The value stays at its default of 100. A clamp written with plain comparisons could let
    // not-a-number through, since each such comparison is false.
    canvas.SetReferencePixelsPerUnit(std::nanf(""));
    EXPECT_FLOAT_EQ(100.0f, canvas.GetReferencePixelsPerUnit());
    canvas.SetReferencePixelsPerUnit(-5.0f);
    EXPECT_FLOAT_EQ(1e-4f, canvas.GetReferencePixelsPerUnit());
    // The list was last cleared before the repeated scale factor, so this one message covers all
    // calls since then. It fits the single real change, from 100 to 1e-4.
    EXPECT_EQ(std::vector<std::string>{"Child:OnRectTransformDimensionsChange"}, Received());
}

TEST_F(CanvasTest, RootListsKeepOverlayCanvasesBySortingOrder)
{
    for (int order : {0, 5, 2})
    {
        Canvas& canvas = CreateCanvas("Overlay", Canvas::kScreenSpaceOverlay);
        // The order is changed while the canvas is out of the list, so enabling has to insert it
        // in the right place. The list grows as 0, then 0 5, then 0 2 5; appending would leave 0 5
        // 2.
        canvas.SetEnabled(false);
        canvas.SetSortingOrder(int16_t(order));
        canvas.SetEnabled(true);
    }
    EXPECT_EQ((std::vector<int>{0, 2, 5}), SortingOrders());
}

TEST_F(CanvasTest, SortingAMixedListKeepsEachModeInItsPlaces)
{
    // Twenty canvases of mixed modes, some camera distances not-a-number.
    std::vector<Canvas*> canvases;
    for (int i = 0; i < 20; ++i)
    {
        // Indices 1, 4, 7 and so on up to 19 are world space: seven of them, scattered among
        // thirteen overlays.
        Canvas& canvas = CreateCanvas("C", i % 3 == 1 ? Canvas::kWorldSpace : Canvas::kScreenSpaceOverlay);
        canvas.SetSortingOrder(int16_t((i * 7) % 11));
        // Not-a-number compares false with everything, so a sort that used these distances
        // directly would have no consistent order to work with. Two of the world canvases, 4 and
        // 16, get one.
        canvas.SetPlaneDistance(i % 4 == 0 ? std::nanf("") : float(i));
        canvases.push_back(&canvas);
    }
    // A copy on purpose: the reference taken after the sort sees the live list, and two references
    // would compare the list with itself.
    const std::vector<Canvas*> before = Manager().GetRootCanvases();
    Manager().SortRootCanvases();
    const std::vector<Canvas*>& after = Manager().GetRootCanvases();

    ASSERT_EQ(before.size(), after.size());
    // Below every order given above, which run from 0 to 10, so the first overlay passes.
    int lastOrder = -1;
    for (size_t i = 0; i < after.size(); ++i)
    {
        // Each place holds the same mode as before. Overlays are rearranged among the overlay
        // places alone, where their orders must not fall.
        EXPECT_EQ(before[i]->GetRenderMode(), after[i]->GetRenderMode()) << i;
        if (after[i]->GetRenderMode() == Canvas::kScreenSpaceOverlay)
        {
            EXPECT_LE(lastOrder, after[i]->GetSortingOrder());
            lastOrder = after[i]->GetSortingOrder();
        }
        else
        {
            // A canvas of another mode must be the very same object in the very same place.
            EXPECT_EQ(before[i], after[i]);
        }
    }
}

TEST_F(CanvasTest, ANestedCanvasThatOverridesSortingIsListedWithTheRoots)
{
    Canvas& root = CreateCanvas("Root", Canvas::kScreenSpaceOverlay);
    Canvas& nested = CreateCanvas("Nested", Canvas::kWorldSpace, &TransformOf(root.GetGameObject()));
    nested.SetEnabled(false);
    // Set while the canvas is off, so that enabling it files it in the root list and not among the
    // root's nested canvases.
    nested.SetOverrideSorting(true);
    nested.SetEnabled(true);

    EXPECT_EQ(&root, nested.GetParentCanvas());
    EXPECT_TRUE(root.GetNestedCanvases().empty());
    EXPECT_EQ(2u, Manager().GetRootCanvases().size());
    // The second of the two listed canvases, drawn after its root.
    EXPECT_EQ(1, Manager().GetRenderOrder(nested));
    // Being listed with the roots does not make it one: it still has a parent canvas and reports
    // that canvas's mode, although its own is world space.
    EXPECT_EQ(Canvas::kScreenSpaceOverlay, nested.GetRenderMode());
}

TEST_F(CanvasTest, DisablingDestroysTheBatchesAndEnablingRebuildsThem)
{
    Canvas& canvas = CreateCanvas("Overlay", Canvas::kScreenSpaceOverlay);
    // The helper gives the renderer a material and a quad; without geometry there would be no mesh
    // to look for.
    CanvasRenderer& renderer = CreateRenderer("Image", &TransformOf(canvas.GetGameObject()));
    ASSERT_TRUE(canvas.Prepare());
    int meshID = MeshID(canvas);
    ASSERT_NE(0, meshID);
    EXPECT_TRUE(renderer.GetPrimarySlot().IsAttached());

    // Nothing changed: nothing is rebuilt.
    EXPECT_TRUE(canvas.Prepare());
    // The same ID proves that the mesh object was kept, not replaced by an equal one.
    EXPECT_EQ(meshID, MeshID(canvas));

    canvas.SetEnabled(false);
    // Looked up by ID, because a pointer to the destroyed mesh could not be examined.
    EXPECT_EQ(nullptr, Object::IDToPointer(meshID));
    EXPECT_FALSE(renderer.GetPrimarySlot().IsAttached());
    // -1 is the depth of a renderer that no canvas has placed; 0, after the rebuild below, is that
    // of the first one drawn.
    EXPECT_EQ(-1, renderer.GetAbsoluteDepth());

    canvas.SetEnabled(true);
    EXPECT_TRUE(canvas.Prepare());
    // Any non-zero ID will do, since the rebuilt mesh is a new object.
    EXPECT_NE(0, MeshID(canvas));
    EXPECT_EQ(0, renderer.GetAbsoluteDepth());
}

TEST_F(CanvasTest, PixelAdjustment)
{
    Canvas& world = CreateCanvas("World", Canvas::kWorldSpace);
    GameObject& element = CreateRect("Element", &TransformOf(world.GetGameObject()));
    // In world space there are no screen pixels to snap to, so the point comes back unchanged.
    EXPECT_EQ(Vector2f(10.3f, 0), RectTransformUtility::PixelAdjustPoint(Vector2f(10.3f, 0), &RectOf(element), &world));
    // A null rect transform is accepted and gives an empty rect.
    EXPECT_EQ(0.0f, RectTransformUtility::PixelAdjustRect(nullptr, &world).width);

    Canvas& overlay = CreateCanvas("Overlay", Canvas::kScreenSpaceOverlay);
    overlay.SetScaleFactor(2.0f);
    ASSERT_FLOAT_EQ(-256.0f, RectOf(overlay).GetRect().x); // 512 wide
    GameObject& child = CreateRect("Child", &TransformOf(overlay.GetGameObject()));
    // The canvas rect origin is (-256, -192) here: 10.3 snaps to floor(20.6 + 256 + 0.5) = 277, (277 - 256) / 2.
    Vector2f snapped = RectTransformUtility::PixelAdjustPoint(Vector2f(10.3f, 0), &RectOf(child), &overlay);
    EXPECT_FLOAT_EQ(10.5f, snapped.x);
}

TEST_F(CanvasTest, TheStoredFormRoundTripsAndBadValuesAreMended)
{
    Canvas& canvas = CreateCanvas("Source", Canvas::kScreenSpaceCamera);
    canvas.SetPlaneDistance(42.0f);
    canvas.SetSortingOrder(-3);
    canvas.SetOverrideSorting(true);
    canvas.SetCamera(nullptr);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(canvas, bytes, kCloneTransferFlag));

    // Starts in a different mode from the source, so a read that left the mode alone would be
    // noticed.
    Canvas& copy = CreateCanvas("Copy", Canvas::kWorldSpace);
    copy.SetEnabled(false);
    ASSERT_TRUE(ReadObjectFromVector(copy, bytes, kCloneTransferFlag));
    EXPECT_EQ(Canvas::kScreenSpaceCamera, copy.GetOwnRenderMode());
    EXPECT_FLOAT_EQ(42.0f, copy.GetPlaneDistance());
    EXPECT_EQ(-3, copy.GetSortingOrder());
    EXPECT_TRUE(copy.GetOverrideSorting());

    // An unknown mode reads as world space; a camera reference to another class resolves to none.
    copy.SetRenderMode(7);
    copy.SetCamera(nullptr);
    std::vector<uint8_t> bad;
    ASSERT_TRUE(WriteObjectToVector(copy, bad, kCloneTransferFlag));
    ASSERT_TRUE(ReadObjectFromVector(copy, bad, kCloneTransferFlag));
    EXPECT_EQ(Canvas::kWorldSpace, copy.GetOwnRenderMode());

    // The camera field naming a game object: a camera-mode canvas without a camera.
    const int32_t notACamera = copy.GetGameObject().GetInstanceID();
    // The patched buffer is the first one, which still stores camera mode. The bad one would read
    // as world space and hide the fallback checked below.
    std::memcpy(bytes.data() + 8, &notACamera, sizeof(notACamera)); // after the enabled flag and the mode
    ASSERT_TRUE(ReadObjectFromVector(copy, bytes, kCloneTransferFlag));
    // The stored ID is kept as it was read; only resolving it to a camera fails, and the canvas
    // then reports overlay mode.
    EXPECT_EQ(notACamera, copy.GetCameraInstanceID());
    EXPECT_EQ(nullptr, copy.GetCamera());
    EXPECT_EQ(Canvas::kScreenSpaceOverlay, copy.GetRenderMode());
}

TEST_F(CanvasTest, ACanvasDestroyedUnderALivingRendererReadsAsNone)
{
    Canvas& canvas = CreateCanvas("Overlay", Canvas::kScreenSpaceOverlay);
    GameObject& image = CreateRect("Image", &TransformOf(canvas.GetGameObject()));
    CanvasRenderer& renderer = *static_cast<CanvasRenderer*>(AddComponentByName(image, "CanvasRenderer", nullptr));
    SetQuad(renderer, 0, 0, 10, 10);
    renderer.SetMaterialIDs(1, 0);
    ASSERT_TRUE(canvas.Prepare());
    ASSERT_EQ(&canvas, renderer.GetCanvas());
    // Changing the colour after Prepare queues the renderer under its canvas, so the canvas is
    // destroyed while an entry for it is still waiting.
    renderer.SetColor(ColorRGBA(1, 0, 0, 1));
    ASSERT_EQ(1u, Manager().GetDirtyRendererCount(&canvas));

    // Destroys the canvas component alone. Its game object, the child and the renderer live on.
    DestroyObjectHighLevel(&canvas, false);
    EXPECT_EQ(nullptr, renderer.GetCanvas());
    // The next transform change reads no destroyed canvas.
    RectOf(image).SetAnchoredPosition(Vector2f(5, 5));
    // Without a canvas there is nothing to queue the change under; the call must still be
    // harmless, and the depth stays at -1.
    renderer.SetColor(ColorRGBA(0, 1, 0, 1));
    EXPECT_EQ(-1, renderer.GetAbsoluteDepth());
}

// The test program starts from the module's class callback, as the player does.
TEST_F(CanvasTest, TheModuleRegistersTheFourCanvasClassesOnTheirBases)
{
    struct Expected
    {
        int classID;
        const char* name;
        int baseID;
    };
    for (const Expected& e : {Expected{kCanvasRendererClassID, "CanvasRenderer", kComponentClassID},
                              Expected{kCanvasGroupClassID, "CanvasGroup", kBehaviourClassID},
                              Expected{kRectTransformClassID, "RectTransform", kTransformClassID},
                              Expected{kCanvasClassID, "Canvas", kBehaviourClassID}})
    {
        const TypeRecord* record = Object::GetTypeRecord(e.classID);
        // Both ASSERTs guard a pointer that the following lines read through, so a missing class
        // fails by name instead of crashing.
        ASSERT_NE(nullptr, record) << e.name;
        EXPECT_EQ(e.name, record->name);
        ASSERT_NE(nullptr, record->base) << e.name;
        EXPECT_EQ(e.baseID, record->base->classID) << e.name;
        EXPECT_FALSE(record->isAbstract) << e.name;
    }
}

TEST_F(CanvasTest, TheCanvasClassInstallsTheSixFrameHooks)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (PlayerLoopHook hook : {hooks.canvasFrameStartHook, hooks.canvasPrepareHook, hooks.canvasWillRenderHook,
                                hooks.canvasRenderHook, hooks.canvasRenderOverlayHook, hooks.canvasRenderWithViewHook})
        EXPECT_NE(nullptr, hook);

    // The frame-start hook drives the overlay roots' rect transforms to a new screen size.
    Canvas& canvas = CreateCanvas("Overlay", Canvas::kScreenSpaceOverlay);
    // Only the width changes, so the expected height is still 768. UITest::SetUp restores 1024 for
    // the next test.
    GetShellScreenState().currentWidth = 800;
    hooks.canvasFrameStartHook();
    EXPECT_EQ(Vector2f(800, 768), RectOf(canvas).GetSizeDelta());
}

TEST_F(CanvasTest, AGroupsStoredFormRoundTripsWithItsAlphaClamped)
{
    GameObject& gameObject = CreateRect("Group");
    CanvasGroup& group = AddGroup(gameObject, 0.25f);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(group, bytes, kCloneTransferFlag));
    // Exact comparison is fine: 0.25 is a power of two, and storing does not round it.
    ASSERT_EQ(group.GetAlpha(), 0.25f);

    GameObject& other = CreateRect("Other");
    // Starts at 1, so that the 0.25 checked below can only have come from the stored bytes.
    CanvasGroup& copy = AddGroup(other, 1.0f);
    ASSERT_TRUE(ReadObjectFromVector(copy, bytes, kCloneTransferFlag));
    EXPECT_EQ(0.25f, copy.GetAlpha());

    // An alpha of 7 stored by someone else reads as 1.
    const float seven = 7.0f;
    // The alpha is taken to lie eight bytes before the end of the buffer, counted from the back so
    // that the fields before it do not matter. A field added after it would shift this.
    std::memcpy(bytes.data() + bytes.size() - 8, &seven, sizeof(seven));
    ASSERT_TRUE(ReadObjectFromVector(copy, bytes, kCloneTransferFlag));
    EXPECT_EQ(1.0f, copy.GetAlpha());
}
