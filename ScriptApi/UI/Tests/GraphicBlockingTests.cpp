// The graphic raycaster on a world-space canvas seen by a real camera, with real 3D and 2D physics
// objects between the camera and the graphics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/UI/Canvas.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using ZelvoEngine::UI::BlockingObjects;
using ZelvoEngine::UI::GraphicRaycaster;
using ZelvoEngine::UI::PointerEventData;
using ZelvoEngine::UI::RaycastResult;

constexpr int kWorldSpace = 2;

// A camera at z = -10 looking down +z at a world-space canvas on z = 0, with two graphics under
// the centre of its view: "near" 5 units in front of the camera, "far" on the canvas 10 units away.
class GraphicBlockingTest : public CanvasUITest
{
protected:
    GraphicBlockingTest()
    {
        m_Physics = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
        m_Settings2D = static_cast<Physics2DSettings*>(CreateManagerFromCode(kPhysics2DSettingsClassID));
        SetManagerInContext(ManagerContext::kPhysics2DSettings, m_Settings2D);

        ::GameObject& eye = Made(CreateGameObjectWithComponents("eye", {"Transform", "Camera"}));
        TransformOf(eye).SetPosition(Vector3f(0, 0, -10));
        m_Canvas = MakeCanvas("canvas", kWorldSpace);
        NativeCanvas(m_Canvas).SetCamera(static_cast<::Camera*>(eye.QueryComponentDerivedFrom(kCameraClassID)));
        m_Raycaster = Add<GraphicRaycaster>(m_Canvas);
        MakeGraphic("near", m_Canvas, Vector2(0, 0), Vector2(4, 4))->get_transform()->set_localPosition(Vector3(0, 0, -5));
        MakeGraphic("far", m_Canvas, Vector2(0, 0), Vector2(4, 4));
        RunCanvasUpdate();
    }

    ~GraphicBlockingTest() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(*it)))
                DestroyObjectHighLevel(gameObject, false);
        DestroyMade();
        SetManagerInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DestroySingleObject(m_Settings2D);
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        DestroySingleObject(m_Physics);
    }

    // A unit box collider of the engine class ("BoxCollider" or "BoxCollider2D") centred at z.
    void BoxAt(const char* className, float z)
    {
        ::GameObject& box = Made(CreateGameObjectWithComponents(className, {"Transform", className}));
        TransformOf(box).SetPosition(Vector3f(0, 0, z));
        m_Physics->FixedUpdate(0.02f);
    }

    // What the raycaster appends for a pointer at the centre of the camera's view.
    Ref<managed::List<RaycastResult>> RaycastAtCentre()
    {
        Ref<ZelvoEngine::Camera> camera = m_Raycaster->get_eventCamera();
        auto data = managed::New<PointerEventData>(Ref<ZelvoEngine::UI::EventSystem>());
        data->position = Vector2(camera->get_pixelWidth() / 2, camera->get_pixelHeight() / 2);
        auto results = managed::New<managed::List<RaycastResult>>();
        m_Raycaster->Raycast(data, results);
        return results;
    }

    // The names of the graphics hit at the centre of the view, front-most first.
    std::vector<std::string> HitsAtCentre()
    {
        Ref<managed::List<RaycastResult>> results = RaycastAtCentre();
        std::vector<std::string> names;
        for (int32_t i = 0; i < results->get_Count(); ++i)
            names.push_back(results->get_Item(i).gameObject->get_name()->ToUtf8());
        return names;
    }

    static ::Transform& TransformOf(::GameObject& gameObject) { return *static_cast<::Transform*>(gameObject.QueryTransform()); }
    ::GameObject& Made(::GameObject& gameObject)
    {
        m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    PhysicsManager* m_Physics = nullptr;
    Physics2DSettings* m_Settings2D = nullptr;
    Ref<ZelvoEngine::GameObject> m_Canvas;
    Ref<GraphicRaycaster> m_Raycaster;
    std::vector<int> m_Made;
};

using Names = std::vector<std::string>;

TEST_F(GraphicBlockingTest, WithoutBlockingBothGraphicsAreHitAtTheirDistances)
{
    BoxAt("BoxCollider", -2);
    BoxAt("BoxCollider2D", -2);
    Ref<managed::List<RaycastResult>> results = RaycastAtCentre();
    ASSERT_EQ(results->get_Count(), 2);
    float near = 0, far = 0;
    for (int32_t i = 0; i < 2; ++i)
        (results->get_Item(i).gameObject->get_name()->ToUtf8() == "near" ? near : far) = results->get_Item(i).distance;
    // Measured along the camera's ray from its start: the camera or its near plane 0.3 ahead.
    EXPECT_NEAR(far - near, 5.0f, 1e-3f);
    EXPECT_GE(near, 4.7f - 1e-3f);
    EXPECT_LE(near, 5.0f + 1e-3f);
}

TEST_F(GraphicBlockingTest, AGraphicBehindA3DColliderIsDroppedAndOneInFrontReturned)
{
    BoxAt("BoxCollider", -2);  // faces the camera at z = -2.5, between the two graphics
    m_Raycaster->set_blockingObjects(BlockingObjects::ThreeD);
    EXPECT_EQ(HitsAtCentre(), Names{"near"});

    m_Raycaster->set_blockingObjects(BlockingObjects::TwoD);  // the 3D box blocks no 2D cast
    EXPECT_EQ(HitsAtCentre().size(), 2u);
}

TEST_F(GraphicBlockingTest, AGraphicBehindA2DColliderIsDroppedAndOneInFrontReturned)
{
    BoxAt("BoxCollider2D", -2);  // its plane lies between the two graphics
    m_Raycaster->set_blockingObjects(BlockingObjects::TwoD);
    EXPECT_EQ(HitsAtCentre(), Names{"near"});

    m_Raycaster->set_blockingObjects(BlockingObjects::ThreeD);  // the 2D box blocks no 3D cast
    EXPECT_EQ(HitsAtCentre().size(), 2u);
}

TEST_F(GraphicBlockingTest, A2DColliderBehindTheGraphicsBlocksNeither)
{
    BoxAt("BoxCollider2D", 3);
    m_Raycaster->set_blockingObjects(BlockingObjects::TwoD);
    EXPECT_EQ(HitsAtCentre().size(), 2u);
}

TEST_F(GraphicBlockingTest, WithBothWorldsTheNearerBlockerCounts)
{
    BoxAt("BoxCollider", -2);    // in front of "far"
    BoxAt("BoxCollider2D", 3);  // behind both
    m_Raycaster->set_blockingObjects(BlockingObjects::All);
    EXPECT_EQ(HitsAtCentre(), Names{"near"});
}

TEST_F(GraphicBlockingTest, TheBlockingMaskLeavesOtherLayersOut)
{
    BoxAt("BoxCollider", -2);
    BoxAt("BoxCollider2D", -2);
    m_Raycaster->set_blockingObjects(BlockingObjects::All);
    m_Raycaster->m_BlockingMask = 1 << 8;  // the boxes are on layer 0
    EXPECT_EQ(HitsAtCentre().size(), 2u);
}
}  // namespace
}  // namespace uitest
