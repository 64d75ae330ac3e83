// The mouse messages, called by name as the player loop calls them, over real cameras, Bullet and
// the 2D world: press, click, drag and release; enter, stay and exit as the hit changes; cameras
// that keep or hide earlier cameras' hits; event masks, layer 2 and the ray lengths; destroyed
// targets, a used mouse and throwing receivers. Also the camera list calls the dispatch reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace sendmouseeventstest
{
// What the probes received, as "<game object>.<message>".
std::vector<std::string>& Received()
{
    // Probes and tests share this one list. Being a function-local static, it is built on first
    // use.
    static std::vector<std::string> s_Received;
    return s_Received;
}

// Handles each mouse message by recording it under its game object's name. Tests compare whole
// lists, so a message that is missing, extra or out of order fails them.
class MouseProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MouseProbe, ZelvoEngine::MonoBehaviour)
public:
    void OnMouseDown() { Record("OnMouseDown"); }
    void OnMouseUp() { Record("OnMouseUp"); }
    void OnMouseClick() { Record("OnMouseClick"); }
    void OnMouseDrag() { Record("OnMouseDrag"); }
    void OnMouseEnter()
    {
        // Recorded before the throw, so the list shows that the message arrived even when the
        // receiver then fails.
        Record("OnMouseEnter");
        if (s_ThrowOnEnter)
            managed::Throw<managed::InvalidOperationException>("a receiver failed");
    }
    void OnMouseExit() { Record("OnMouseExit"); }
    void OnMouseStay() { Record("OnMouseStay"); }

    static bool s_ThrowOnEnter;

private:
    // The object's name is the only thing that tells receivers apart, so objects that are alive
    // together in a test need different names.
    void Record(const char* message) { Received().push_back(get_gameObject()->get_name()->ToUtf8() + "." + message); }
};
bool MouseProbe::s_ThrowOnEnter = false;
}  // namespace sendmouseeventstest

// The dispatch sends its messages by name, so each handler has to be listed here to be found.
MANAGED_REGISTER(sendmouseeventstest::MouseProbe, kIMGUITestScripts, "", "MouseProbe")
{
    MANAGED_METHOD(OnMouseDown);
    MANAGED_METHOD(OnMouseUp);
    MANAGED_METHOD(OnMouseClick);
    MANAGED_METHOD(OnMouseDrag);
    MANAGED_METHOD(OnMouseEnter);
    MANAGED_METHOD(OnMouseExit);
    MANAGED_METHOD(OnMouseStay);
}

namespace sendmouseeventstest
{
namespace ze = ZelvoEngine;
using Messages = std::vector<std::string>;

// The middle of the 100 x 100 window: a ray straight down the camera's axis.
constexpr float kCentre = 50.0f;

// Gives each test its own input, physics and camera managers and drives the dispatch one frame at
// a time. The pressed and hit objects that the dispatch remembers outlive a test, so the fixture
// runs an extra frame with the pointer outside the window at both ends.
class SendMouseEventsTest : public ::testing::Test
{
protected:
    SendMouseEventsTest()
    {
        StartIMGUITestEngineOnce();
        StartCameraServices();
        // With a window of 100 x 100, screen positions in the tests read as percentages: x = 25 is
        // a quarter of the way across.
        GetCameraManager()->SetWindowRect(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
        // Each manager is created and then put into the context under its own slot. All three must
        // be there before the first Frame call, which writes to m_Input and runs the dispatch.
        m_Input = static_cast<InputManager*>(CreateManagerFromCode(kInputManagerClassID));
        SetManagerInContext(ManagerContext::kInputManager, m_Input);
        m_Physics = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
        m_Physics2D = static_cast<Physics2DSettings*>(CreateManagerFromCode(kPhysics2DSettingsClassID));
        SetManagerInContext(ManagerContext::kPhysics2DSettings, m_Physics2D);
        // Whatever an earlier test left pressed or hit is let go of with nothing listening.
        Frame(-1.0f, -1.0f, false);
        // Emptied after the frame above, because that frame can itself deliver messages or log
        // lines left over from earlier state.
        Received().clear();
        MouseProbe::s_ThrowOnEnter = false;
        m_Log.Clear();
    }

    // Order matters: the objects go while their physics managers still exist, then a frame makes
    // the dispatch let go of them, and only then are the managers destroyed. The camera services,
    // started first, stop last.
    ~SendMouseEventsTest() override
    {
        // Instance IDs are kept instead of pointers because a test may have destroyed an object
        // already. The lookup then gives null and the object is skipped.
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object, false);
        Frame(-1.0f, -1.0f, false);
        MouseProbe::s_ThrowOnEnter = false;
        // The slot is emptied before the manager is destroyed, so the context never holds a
        // dangling pointer. The other two managers follow the same pattern.
        SetManagerInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DestroySingleObject(m_Physics2D);
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        DestroySingleObject(m_Physics);
        SetManagerInContext(ManagerContext::kInputManager, nullptr);
        DestroySingleObject(m_Input);
        StopCameraServices();
    }

    // A game object at the position with the components; a probe when asked.
    GameObject& Make(const char* name, std::initializer_list<const char*> components, const Vector3f& position,
                     bool withProbe = true)
    {
        GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
        // Noted at once, so the destructor cleans up the object even if adding a component fails
        // below.
        m_Made.push_back(gameObject.GetInstanceID());
        // Placed before the components are added, so a collider starts out where the test wants
        // it.
        TransformOf(gameObject).SetPosition(position);
        for (const char* component : components)
        {
            std::string error;
            EXPECT_NE(AddComponentByName(gameObject, component, &error), nullptr) << error;
        }
        if (withProbe)
        {
            std::string error;
            EXPECT_NE(AddComponentByScriptClass(gameObject, kMonoBehaviourClassID,
                                                ToScriptingClass(MouseProbe::StaticClass()), &error),
                      nullptr)
                << error;
        }
        return gameObject;
    }

    // A camera looking down +z from the position, drawing the whole window.
    Camera& MakeCamera(const char* name, const Vector3f& position = Vector3f(0, 0, 0),
                       uint32_t clearFlags = Camera::kClearSolidColor)
    {
        // Made without a probe, so cameras never show up in the lists of received messages.
        Camera& camera = *static_cast<Camera*>(AddComponentByName(Make(name, {}, position, false), "Camera", nullptr));
        camera.SetClearFlags(clearFlags);
        return camera;
    }

    static Transform& TransformOf(GameObject& gameObject) { return *static_cast<Transform*>(gameObject.QueryTransform()); }

    // One frame's dispatch: the pointer moves, the button changes if asked, the engine calls the
    // dispatch by name, and the frame's key transitions end.
    void Frame(float x, float y, bool pressed, bool mouseUsed = false)
    {
        m_Input->SetMousePosition(Vector2f(x, y));
        // The key state is touched only when it changes. A button held over two frames is
        // therefore one press: the first frame sees it go down, the second only sees it held.
        if (pressed != m_Input->GetMouseButton(0))
            m_Input->SetKeyState(kMouseButtonKeyCode, pressed);
        // Looked up by class and method name with two parameters, so a renamed or missing method
        // fails the assertion. The assertion leaves Frame only, and the test itself goes on.
        managed::Class* klass = ScriptingClassFromName(GetEngineImage(), "ZelvoEngine", "SendMouseEvents");
        ScriptingMethodRef method = ScriptingFindMethod(klass, "DoSendMouseEvents", 2, kScriptingMethodStaticOnly);
        ASSERT_FALSE(method.IsNull());
        int32_t used = mouseUsed ? 1 : 0;
        int32_t skipTextureCameras = 1;
        // The invocation takes pointers to the argument values, with each flag held in a 32-bit
        // integer. The locals must stay alive until the call returns.
        void* arguments[] = {&used, &skipTextureCameras};
        managed::Ref<managed::Exception> exception;
        ScriptingInvokeMethod(method, nullptr, arguments, &exception, 0);
        // An exception from the dispatch comes back through this reference. It must stay empty
        // even when a receiver throws, since such failures are caught further in.
        EXPECT_TRUE(exception.IsNull());
        // Comes after the dispatch, because ending the frame clears the press and release
        // transitions that the dispatch has to see.
        m_Input->EndFrame();
    }

    // What arrived since the last call.
    static Messages Take()
    {
        Messages taken;
        // The swap also leaves the shared list empty, so each call returns only what came after
        // the previous one.
        taken.swap(Received());
        return taken;
    }

    InputManager* m_Input = nullptr;
    PhysicsManager* m_Physics = nullptr;
    Physics2DSettings* m_Physics2D = nullptr;
    std::vector<int> m_Made;
    LogMessageCapture m_Log;
};

TEST_F(SendMouseEventsTest, PressAndReleaseOverOneObjectClickIt)
{
    MakeCamera("Camera");
    Make("A", {"BoxCollider"}, Vector3f(0, 0, 5));

    // Nothing was under the pointer before, so the object is entered and stayed over in the same
    // frame.
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseEnter", "A.OnMouseStay"}));
    Frame(kCentre, kCentre, true);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDown", "A.OnMouseStay"}));
    // The button is still down but no longer newly pressed, so the frame gives a drag in place of
    // a second down.
    Frame(kCentre, kCentre, true);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDrag", "A.OnMouseStay"}));
    // The release happens over the object that was pressed, which makes it a click, and the click
    // arrives before the up.
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseClick", "A.OnMouseUp", "A.OnMouseStay"}));
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseStay"}));
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(SendMouseEventsTest, ADragFromOneObjectToAnotherReleasesWithoutAClick)
{
    MakeCamera("Camera");
    Make("A", {"BoxCollider"}, Vector3f(0, 0, 5));
    Make("B", {"BoxCollider"}, Vector3f(-2, 0, 5));
    const float overB = 16.0f;  // the ray through x = 16 meets z = 5 near x = -2

    // The pointer arrives with the button already going down. Button messages are sent before
    // hover messages, so the down comes ahead of the enter.
    Frame(kCentre, kCentre, true);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDown", "A.OnMouseEnter", "A.OnMouseStay"}));
    // The drag belongs to the pressed object, A, wherever the pointer is, while hover follows the
    // hit. A is left before B is entered.
    Frame(overB, kCentre, true);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDrag", "A.OnMouseExit", "B.OnMouseEnter", "B.OnMouseStay"}));
    Frame(overB, kCentre, true);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDrag", "B.OnMouseStay"}));
    // A gets the up because it was pressed, but no click, because the pointer is over B at the
    // release.
    Frame(overB, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseUp", "B.OnMouseStay"}));
    // The ray at x = 95 meets neither box. A has no press left to end, so only B hears anything.
    Frame(95.0f, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"B.OnMouseExit"}));
}

TEST_F(SendMouseEventsTest, MessagesGoToTheBodyOfACarriedColliderIn3DAnd2D)
{
    MakeCamera("Camera");
    GameObject& body = Make("Body", {"Rigidbody"}, Vector3f(0, 0, 5));
    static_cast<::Rigidbody*>(body.QueryComponentDerivedFrom(kRigidbodyClassID))->SetUseGravity(false);
    GameObject& part = Make("Part", {"BoxCollider"}, Vector3f(0, 0, 5));
    // The collider's own object has a probe too, and its silence is part of the check: messages go
    // to the object that holds the body.
    TransformOf(part).SetParent(&TransformOf(body));
    // Both 2D objects lie behind the 3D ones on the same ray and are still hit. The 3D and 2D
    // tests each yield their own target, so one does not block the other.
    GameObject& body2D = Make("Body2D", {"Rigidbody2D"}, Vector3f(0, 0, 8));
    GameObject& part2D = Make("Part2D", {"BoxCollider2D"}, Vector3f(0, 0, 8));
    TransformOf(part2D).SetParent(&TransformOf(body2D));

    Frame(kCentre, kCentre, true);
    EXPECT_EQ(Take(), (Messages{"Body.OnMouseDown", "Body.OnMouseEnter", "Body.OnMouseStay", "Body2D.OnMouseDown",
                                "Body2D.OnMouseEnter", "Body2D.OnMouseStay"}))
        << "the 3D layer before the 2D one";
}

TEST_F(SendMouseEventsTest, ADepthOnlyCameraKeepsAnEarlierHitAndASolidColourOneHidesIt)
{
    MakeCamera("First");
    Make("A", {"BoxCollider"}, Vector3f(0, 0, 5));
    Make("A2D", {"BoxCollider2D"}, Vector3f(0, 0, 7));
    // Later in the list, looking away from both.
    Camera& later = MakeCamera("Later", Vector3f(0, 0, 0), Camera::kClearDepthOnly);
    // Half a turn about y points this camera down -z, where there is nothing. It never has a hit
    // of its own, so only its clear flags decide what becomes of the first camera's hits.
    TransformOf(*later.GetGameObjectPtr()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f));

    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseEnter", "A.OnMouseStay", "A2D.OnMouseEnter", "A2D.OnMouseStay"}));

    // The objects have not moved, but the later camera now drops the earlier hits, so both are
    // exited.
    later.SetClearFlags(Camera::kClearSolidColor);
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseExit", "A2D.OnMouseExit"}));
    // Both targets were already exited, so silence is the proof here: if a skybox camera kept
    // earlier hits, A and A2D would be entered again.
    later.SetClearFlags(Camera::kClearSkybox);
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), Messages{});
}

TEST_F(SendMouseEventsTest, EventMaskZeroAndLayerTwoKeepObjectsFromBeingHit)
{
    Camera& camera = MakeCamera("Camera");
    // The ignored objects stand in front, at z = 5 and 6 against 9 and 10, so they would take the
    // hits if layer 2 were tested.
    Make("Ignored", {"BoxCollider"}, Vector3f(0, 0, 5)).SetLayer(2);
    Make("Ignored2D", {"BoxCollider2D"}, Vector3f(0, 0, 6)).SetLayer(2);
    Make("Behind", {"BoxCollider"}, Vector3f(0, 0, 9));
    Make("Behind2D", {"BoxCollider2D"}, Vector3f(0, 0, 10));

    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"Behind.OnMouseEnter", "Behind.OnMouseStay", "Behind2D.OnMouseEnter",
                                "Behind2D.OnMouseStay"}))
        << "objects on layer 2 are passed through";

    // With no event bits the camera contributes no hits, and the targets of the previous frame are
    // exited.
    camera.SetEventMask(0);
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"Behind.OnMouseExit", "Behind2D.OnMouseExit"}));
    camera.SetEventMask(~0u);
    // The event mask is full again, while the culling mask lacks only bit 0, the default layer
    // that the two remaining targets are on. Were the event mask enough by itself, they would be
    // entered again.
    camera.SetCullingMask(~(1u << 0));
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), Messages{}) << "the culling mask limits the tests too";
}

// The near plane is 0.3 and the far plane 1000: the 3D ray from the near plane reaches z = 1001,
// the 2D intersection z = 1000; a ray parallel to the screen plane reaches any distance.
TEST_F(SendMouseEventsTest, RaysReachTheClipDistancePlusOneIn3DAndTheClipDistanceIn2D)
{
    struct Case
    {
        const char* component;
        float z;
        bool hit;
    };
    // The cases sit just inside and just outside each limit. A box is one unit deep, so its front
    // face is half a unit nearer: 1001.4 - 0.5 = 1000.9 is within 1001, and 1001.7 - 0.5 = 1001.2
    // is not. A 2D collider is flat, so its own z is compared with 1000.
    const Case cases[] = {
        {"BoxCollider", 1001.4f, true},  // front face at 1000.9
        {"BoxCollider", 1001.7f, false},  // front face at 1001.2
        {"BoxCollider2D", 999.9f, true},
        {"BoxCollider2D", 1000.1f, false},
    };
    MakeCamera("Camera");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.component) + " at z " + std::to_string(c.z));
        GameObject& target = Make("T", {c.component}, Vector3f(0, 0, c.z));
        Frame(kCentre, kCentre, false);
        EXPECT_EQ(Take(), c.hit ? (Messages{"T.OnMouseEnter", "T.OnMouseStay"}) : Messages{});
        // Each case removes its target and runs a frame, so the next case starts with no hit. The
        // empty list also shows that a destroyed target gets no exit.
        DestroyObjectHighLevel(&target, false);
        Frame(kCentre, kCentre, false);
        EXPECT_EQ(Take(), Messages{});
    }

    Camera& sideways = MakeCamera("Sideways", Vector3f(0, 0, -50));
    // A quarter turn about y points the camera along +x, so the box, at the camera's own y and z,
    // lies on its axis. At x = 5000 it is far beyond the far plane and must still be hit.
    TransformOf(*sideways.GetGameObjectPtr()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.57079633f));
    Make("Far", {"BoxCollider"}, Vector3f(5000, 0, -50));
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"Far.OnMouseEnter", "Far.OnMouseStay"}));
}

TEST_F(SendMouseEventsTest, ADestroyedTargetGetsNoExitAndAUsedMouseEndsTheHitsButNotTheDrag)
{
    MakeCamera("Camera");
    GameObject& gone = Make("Gone", {"BoxCollider"}, Vector3f(0, 0, 5));
    Frame(kCentre, kCentre, false);
    // Discards the enter and stay, which are not what this test is about.
    Take();
    DestroyObjectHighLevel(&gone, false);
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), Messages{});
    EXPECT_EQ(m_Log.Count(), 0u) << "nothing is sent to the destroyed object";

    Make("A", {"BoxCollider"}, Vector3f(0, 0, 5));
    Frame(kCentre, kCentre, true);
    Take();
    // A used mouse empties the current hit as if the pointer had left, so A is exited. The pressed
    // object is remembered separately, so the drag goes on.
    Frame(kCentre, kCentre, true, true);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDrag", "A.OnMouseExit"}));
    Frame(kCentre, kCentre, false, true);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseUp"})) << "no click: the current hit is empty";
}

TEST_F(SendMouseEventsTest, AReceiverThatThrowsIsLoggedAndTheDispatchGoesOn)
{
    MakeCamera("Camera");
    Make("A", {"BoxCollider"}, Vector3f(0, 0, 5));
    Make("A2D", {"BoxCollider2D"}, Vector3f(0, 0, 7));
    // The flag is shared by all probes, so both A and A2D throw, which makes two failures in one
    // frame.
    MouseProbe::s_ThrowOnEnter = true;
    Frame(kCentre, kCentre, false);
    // The stay after each failed enter shows that one receiver's exception stops neither its own
    // later messages nor those of the next target.
    EXPECT_EQ(Take(), (Messages{"A.OnMouseEnter", "A.OnMouseStay", "A2D.OnMouseEnter", "A2D.OnMouseStay"}));
    // Each failure is logged once by the message sending and once by the engine's catcher.
    size_t logged = 0, caught = 0;
    // rfind at position 0 tests whether the message starts with the prefix, and the conditional
    // picks which counter to raise. Two failures logged twice make four messages, two in each
    // counter.
    for (const std::string& message : m_Log.Messages())
        if (message.find("a receiver failed") != std::string::npos)
            ++(message.rfind("Unhandled Exception: ", 0) == 0 ? caught : logged);
    EXPECT_EQ(logged, 2u);
    EXPECT_EQ(caught, 2u);
}

TEST_F(SendMouseEventsTest, APointerOutsideEveryViewportOrACameraGoneHitsNothing)
{
    Camera& camera = MakeCamera("Camera");
    // The left half of the window covers x from 0 up to but not including 50. Its middle is x =
    // 25, so the pointer used further down sends a ray along the camera's axis into A.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    Make("A", {"BoxCollider"}, Vector3f(0, 0, 5));
    Frame(kCentre, kCentre, false);
    EXPECT_EQ(Take(), Messages{}) << "x = 50 is the right edge of the viewport, outside it";
    Frame(25.0f, kCentre, false);
    EXPECT_EQ(Take(), (Messages{"A.OnMouseEnter", "A.OnMouseStay"}));
    // A itself is still alive, yet it gets no exit when the camera that hit it is destroyed.
    DestroyObjectHighLevel(camera.GetGameObjectPtr(), false);
    Frame(25.0f, kCentre, false);
    EXPECT_EQ(Take(), Messages{}) << "the hit's camera is gone, so the old hit is not valid either";
}

// The camera list the dispatch reads: the screen cameras, then those drawing into textures.
TEST_F(SendMouseEventsTest, AllCamerasFillsTheArrayClearsTheRestAndRefusesNullOrShortArrays)
{
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    // Asserted before the array is used, since the checks below rely on exactly two cameras being
    // listed.
    ASSERT_EQ(ze::Camera::get_allCamerasCount(), 2);
    // One slot more than there are cameras, and that last slot is filled beforehand. Finding it
    // null afterwards shows that the call clears it.
    auto cameras = managed::Array<managed::Ref<ze::Camera>>::New(3);
    (*cameras)[2] = managed::Cast<ze::Camera>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(&first)));
    EXPECT_EQ(ze::Camera::GetAllCameras(cameras), 2);
    EXPECT_EQ((*cameras)[0].Get(), ObjectToScriptingWrapper(&first));
    EXPECT_EQ((*cameras)[1].Get(), ObjectToScriptingWrapper(&second));
    EXPECT_TRUE((*cameras)[2].IsNull());

    // Turns a thrown managed exception into "class name: message". A call that throws nothing
    // gives an empty string, so a missing exception fails the comparison.
    auto message = [](auto&& call) {
        try
        {
            call();
        }
        catch (const managed::ManagedException& thrown)
        {
            return thrown.GetException()->GetClass()->GetName() + std::string(": ") +
                   thrown.GetException()->get_Message()->ToUtf8();
        }
        return std::string();
    };
    EXPECT_EQ(message([] { ze::Camera::GetAllCameras({}); }), "NullReferenceException: (null)");
    // Both cameras are still alive, so an array of one is too short and must be refused.
    EXPECT_EQ(message([] { ze::Camera::GetAllCameras(managed::Array<managed::Ref<ze::Camera>>::New(1)); }),
              "ArgumentException: Passed in array to fill with cameras is to small to hold the number of cameras. "
              "Use Camera.allCamerasCount to get the needed size.");
}
}  // namespace sendmouseeventstest
