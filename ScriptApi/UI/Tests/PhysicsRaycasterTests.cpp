// The physics raycasters through a real camera over real 3D and 2D colliders: the event camera,
// the layers it sees, the order and indices of the hits, and the 2D hits' sorting values.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/UI/Physics2DRaycaster.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest {
namespace {
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::Physics2DRaycaster;
using ZelvoEngine::UI::PhysicsRaycaster;
using ZelvoEngine::UI::PointerEventData;
using ZelvoEngine::UI::RaycastResult;

// A camera at z = -10 looking down +z; colliders are placed on its axis.
class PhysicsRaycasterTest : public CanvasUITest {
protected:
    // Both managers are created and placed in the context before a test body makes a collider, so
    // 3D and 2D tests can share one fixture.
    PhysicsRaycasterTest()
    {
        m_Physics = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
        m_Settings2D = static_cast<Physics2DSettings*>(CreateManagerFromCode(kPhysics2DSettingsClassID));
        SetManagerInContext(ManagerContext::kPhysics2DSettings, m_Settings2D);
    }

    ~PhysicsRaycasterTest() override
    {
        // Objects go newest first and before the managers their colliders depend on. Looking each
        // one up by ID skips those a test has already destroyed.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(*it)))
                DestroyObjectHighLevel(gameObject, false);
        // Each context slot is emptied before its manager is destroyed, so the context never
        // points at a dead manager. The order reverses the constructor's.
        SetManagerInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DestroySingleObject(m_Settings2D);
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        DestroySingleObject(m_Physics);
    }

    // An object with a camera at z = -10 and the raycaster of that class.
    template <class R>
    Ref<R> MakeRaycaster(const char* name)
    {
        ::GameObject& eye = Made(CreateGameObjectWithComponents(name, {"Transform", "Camera"}));
        // Only the position is set; the default rotation already looks along +z, where the boxes
        // stand.
        TransformOf(eye).SetPosition(Vector3f(0, 0, -10));
        return Add<R>(Wrap(eye));
    }

    // A unit box of the engine class ("BoxCollider", "BoxCollider2D") at (0, 0, z) on the layer.
    ::GameObject& BoxAt(const char* name, const char* className, float z, int layer = 0)
    {
        ::GameObject& box = Made(CreateGameObjectWithComponents(name, {"Transform", className}));
        box.SetLayer(layer);
        TransformOf(box).SetPosition(Vector3f(0, 0, z));
        // One physics step after the move, so that a ray cast straight afterwards meets the box at
        // its new place.
        m_Physics->FixedUpdate(0.02f);
        return box;
    }

    // What the raycaster appends at the centre of its camera's view to a list that held `before`
    // entries.
    Ref<managed::List<RaycastResult>> RaycastAtCentre(const Ref<PhysicsRaycaster>& raycaster, int before = 0)
    {
        // Asks the raycaster and not the object for the camera, so the centre is right even when
        // the raycaster has fallen back to another one.
        Ref<ZelvoEngine::Camera> camera = raycaster->get_eventCamera();
        auto data = managed::New<PointerEventData>(Ref<ZelvoEngine::UI::EventSystem>());
        data->position = Vector2(camera->get_pixelWidth() / 2, camera->get_pixelHeight() / 2);
        auto results = managed::New<managed::List<RaycastResult>>();
        // The filler entries are default results that name no object, so NameOf must be used only
        // on entries from index `before` on.
        for (int i = 0; i < before; ++i) results->Add(RaycastResult());
        raycaster->Raycast(data, results);
        return results;
    }

    static std::string NameOf(const RaycastResult& hit) { return hit.gameObject->get_name()->ToUtf8(); }
    static ::Transform& TransformOf(::GameObject& gameObject) { return *static_cast<::Transform*>(gameObject.QueryTransform()); }
    // Dereferences the lookup without a check, so the object must still have its camera.
    static ::Camera& CameraOf(::GameObject& gameObject) { return *static_cast<::Camera*>(gameObject.QueryComponentDerivedFrom(kCameraClassID)); }
    static Ref<ZelvoEngine::GameObject> Wrap(::GameObject& gameObject)
    {
        return managed::Cast<ZelvoEngine::GameObject>(Ref<managed::Object>(ObjectToScriptingWrapper(&gameObject)));
    }
    ::GameObject& Made(::GameObject& gameObject)
    {
        // Whatever a test creates must pass through here, or the destructor will not destroy it.
        m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    PhysicsManager* m_Physics = nullptr;
    Physics2DSettings* m_Settings2D = nullptr;
    // Instance IDs and not pointers, because an object may be gone before the destructor runs.
    std::vector<int> m_Made;
};

TEST_F(PhysicsRaycasterTest, ThreeDHitsComeNearestFirstIndexedFromTheListsLength)
{
    Ref<PhysicsRaycaster> raycaster = MakeRaycaster<PhysicsRaycaster>("eye");
    // Created as far, near, middle, so neither creation order nor its reverse gives the expected
    // nearest-first order.
    BoxAt("far", "BoxCollider", 6);
    BoxAt("near", "BoxCollider", 0);
    BoxAt("middle", "BoxCollider", 3);
    // With an empty list the indices run 0, 1, 2; with two entries already there they run 2, 3, 4,
    // and the new hits follow the old entries.
    for (int before : {0, 2}) {
        Ref<managed::List<RaycastResult>> results = RaycastAtCentre(raycaster, before);
        ASSERT_EQ(results->get_Count(), before + 3);
        const char* order[] = {"near", "middle", "far"};
        for (int i = 0; i < 3; ++i) {
            RaycastResult hit = results->get_Item(before + i);
            EXPECT_EQ(NameOf(hit), order[i]);
            EXPECT_EQ(hit.index, float(before + i));
            EXPECT_EQ(hit.module.Get(), raycaster.Get());
            EXPECT_EQ(hit.sortingLayer, 0);
            // The ray travels along +z and meets the face turned back to the camera, whose normal
            // points along -z.
            EXPECT_NEAR(hit.worldNormal.z, -1.0f, 1e-4f);
        }
        EXPECT_LT(results->get_Item(before).distance, results->get_Item(before + 1).distance);
    }
}

TEST_F(PhysicsRaycasterTest, TheCamerasCullingMaskLimitsTheEventMask)
{
    Ref<PhysicsRaycaster> raycaster = MakeRaycaster<PhysicsRaycaster>("eye");
    // The hidden box stands nearer than the seen one, so it would come first if its layer were not
    // left out.
    BoxAt("hidden", "BoxCollider", 0, 8);
    BoxAt("seen", "BoxCollider", 3, 0);
    CameraOf(*static_cast<::GameObject*>(raycaster->get_gameObject()->cachedPtr)).SetCullingMask(~(1u << 8));
    EXPECT_EQ(raycaster->get_eventMask(), -1);
    // The event mask of -1 has all bits set; combined with the camera's mask it leaves everything
    // but bit 8, that is -1 & ~(1 << 8) = -257.
    EXPECT_EQ(raycaster->get_finalEventMask(), ~(1 << 8));
    Ref<managed::List<RaycastResult>> results = RaycastAtCentre(raycaster);
    ASSERT_EQ(results->get_Count(), 1);
    EXPECT_EQ(NameOf(results->get_Item(0)), "seen");
}

TEST_F(PhysicsRaycasterTest, ARaycasterThatLostItsCameraUsesTheMainCamera)
{
    ::GameObject& main = Made(CreateGameObjectWithComponents("main", {"Transform", "Camera"}));
    main.SetTag(kMainCameraTagValue);
    TransformOf(main).SetPosition(Vector3f(0, 0, -20));
    Ref<PhysicsRaycaster> raycaster = MakeRaycaster<PhysicsRaycaster>("eye");
    ::Camera& own = CameraOf(*static_cast<::GameObject*>(raycaster->get_gameObject()->cachedPtr));
    // The raycaster's own camera wins while it exists, even though a tagged main camera is
    // present.
    EXPECT_EQ(raycaster->get_eventCamera()->cachedPtr, &own);

    // Only the camera component is destroyed; its object and the raycaster live on. The camera
    // must be fetched again afterwards, since the earlier answer is now dead.
    DestroyObjectHighLevel(&own, false);
    Ref<ZelvoEngine::Camera> camera = raycaster->get_eventCamera();
    ASSERT_TRUE(camera.IsAlive());
    EXPECT_EQ(camera->cachedPtr, main.QueryComponentDerivedFrom(kCameraClassID));
    BoxAt("box", "BoxCollider", 0);
    Ref<managed::List<RaycastResult>> results = RaycastAtCentre(raycaster);
    ASSERT_EQ(results->get_Count(), 1);
    // The box's front face is at z = -0.5, about 19.5 from the main camera but only 9.5 from the
    // lost one, so 15 separates the two cases.
    EXPECT_GT(results->get_Item(0).distance, 15.0f);  // seen from z = -20
}

TEST_F(PhysicsRaycasterTest, TwoDHitsCarryTheirSpriteRenderersSortingValuesOrZeros)
{
    Ref<Physics2DRaycaster> raycaster = MakeRaycaster<Physics2DRaycaster>("eye");
    ::GameObject& sprite = BoxAt("sprite", "BoxCollider2D", 0);
    std::string error;
    auto* renderer = static_cast<::Renderer*>(AddComponentByName(sprite, "SpriteRenderer", &error));
    ASSERT_NE(renderer, nullptr) << error;
    // Neither sorting value is zero, so they cannot be mistaken for the zeros of a hit without a
    // renderer.
    renderer->SetSortingOrder(7);
    renderer->SetSortingLayerID(3);
    BoxAt("bare", "BoxCollider2D", 4);

    Ref<managed::List<RaycastResult>> results = RaycastAtCentre(raycaster);
    ASSERT_EQ(results->get_Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        RaycastResult hit = results->get_Item(i);
        // Tells the hits apart by name, so the test does not depend on which of them comes first.
        const bool isSprite = NameOf(hit) == "sprite";
        EXPECT_EQ(hit.sortingOrder, isSprite ? 7 : 0);
        // Compares with what the renderer reports, so the check holds whatever ID the setter
        // stored.
        EXPECT_EQ(hit.sortingLayer, isSprite ? int32_t(renderer->GetSortingLayerID()) : 0);
        EXPECT_EQ(hit.index, float(i));
        // The 2D hit point has no depth: z is 0 even for the box standing at z = 4.
        EXPECT_EQ(hit.worldPosition.z, 0.0f);
        // Depth shows up in the distance instead, measured from the camera to the object: 0 -
        // (-10) = 10 and 4 - (-10) = 14.
        EXPECT_NEAR(hit.distance, isSprite ? 10.0f : 14.0f, 1e-4f);
    }
}

TEST_F(PhysicsRaycasterTest, APointerAtNoNumberHitsNothing)
{
    Ref<PhysicsRaycaster> raycaster = MakeRaycaster<PhysicsRaycaster>("eye");
    BoxAt("box", "BoxCollider", 0);
    auto data = managed::New<PointerEventData>(Ref<ZelvoEngine::UI::EventSystem>());
    // Every ordered comparison with NaN is false, so a test such as x < 0 or x > width would not
    // reject this pointer. The box on the camera's axis gives a stray ray something to hit.
    data->position = Vector2(std::numeric_limits<float>::quiet_NaN(), 10);
    auto results = managed::New<managed::List<RaycastResult>>();
    raycaster->Raycast(data, results);
    EXPECT_EQ(results->get_Count(), 0);
}
}  // namespace
}  // namespace uitest
