// Touch input routing in the player: touches injected through the shell's headless backend, picked
// with a physics ray from the interface camera, turned into polled pointer states and receiver events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputReceiver.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/InputState.h"
#include "Game/Utility/ModalDialog.h"
#include "Platform/UIKit/Device.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

namespace inputroutertests
{
using Game::InputEvent;
using Game::InputRouter;
using Game::InputState;
using managed::Ref;
using ZelvoEngine::Vector3;

std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// A touchable object that notes every event it gets, with its object's name.
class TouchProbe : public Game::InputReceiver
{
    MANAGED_CLASS(TouchProbe, Game::InputReceiver)
public:
    bool acceptsSecondary = false;

    bool AcceptsSecondaryPointer() override { return acceptsSecondary; }
    void OnInputEvent(InputEvent event) override
    {
        static const char* const kNames[] = {"Press", "Click", "Enter", "Exit", "Reenter", "Hold"};
        const bool known = event.type >= 0 && event.type < static_cast<int32_t>(std::size(kNames));
        Heard().push_back(get_gameObject()->get_name()->ToUtf8() + ":" + (known ? kNames[event.type] : "?"));
    }
};

using gametest::ScriptObject;

// A collider 2 units wide and high, 1 deep.
const char* const kBox = R"({"class": "BoxCollider", "fields": {"m_Size": {"x": 2, "y": 2, "z": 1}}})";

std::string Placed(float x, float y, float z)
{
    return R"({"class": "Transform", "fields": {"m_LocalPosition": {"x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(, "z": )" + std::to_string(z) + "}}}";
}

// A receiver at a place, its collider 2 units wide; children as JSON game objects.
std::string Receiver(const std::string& name, float x, float y, float z, bool acceptsSecondary = false,
                     const std::string& children = "")
{
    std::string object = R"({"name": ")" + name + R"(", "components": [)" + Placed(x, y, z) +
                         R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TouchProbe.script"}, "acceptsSecondary": )" +
                         (acceptsSecondary ? "1" : "0") + "}}, " + kBox + "]";
    if (!children.empty())
        object += R"(, "children": [)" + children + "]";
    return object + "}";
}

// The interface camera looks along +z from z -10, orthographic: 10 units over the screen's height
// (a 640 by 960 portrait screen: x from -3.3 to 3.3).
std::string InterfaceCamera()
{
    return R"({"name": "Interface Camera", "fields": {"m_Tag": )" + std::to_string(gametest::TagValue(Game::kInterfaceCameraTag)) +
           R"(}, "components": [)" + Placed(0, 0, -10) +
           R"(, {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5, "near clip plane": 0.3,
              "far clip plane": 1000}}]})";
}

class InputRouterTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        Heard().clear();
        InputRouter::blockCount = 0;
        // A panel (no collider of its own) holds the button; the dialog waits inactive, far back.
        const std::string panel = R"({"name": "Panel", "components": [)" + Placed(0, 0, 0) +
                                  R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TouchProbe.script"}}}],
                                  "children": [)" + Receiver("Button", -2, 0, 0) + "]}";
        const std::string dialog = R"({"name": "Dialog", "fields": {"m_IsActive": false}, "components": [)" + Placed(0, 0, 5) +
                                   R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ModalDialog.script"}}}],
                                   "children": [)" + Receiver("Dialog Button", 0, -3, -1) + "]}";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"InputRouter", "TouchProbe", "ModalDialog"},
            ScriptObject("Router", "InputRouter", R"("dialogZLimit": 10)") + "," + InterfaceCamera() + "," + panel + "," +
                Receiver("Other", 2, 0, 0) + "," + Receiver("Sharing", 0, 3, 0, true) + "," +
                Receiver("Far Back", 2, -3, 3) + "," + dialog)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        ASSERT_TRUE(InputRouter::get_Instance());
    }
    void TearDown() override
    {
        InputRouter::instance = nullptr;
        InputRouter::blockCount = 0;
    }

    // A touch of the finger at the screen point over a world point, as the backend takes it.
    uikit::TouchInput At(int64_t finger, int phase, Vector3 world)
    {
        const Vector3 pixel = Game::CameraUtil::FindTaggedCamera()->WorldToScreenPoint(world);
        const double pointsPerPixel = 1.0 / uikit::GetDeviceProfile().scale;
        return gametest::Contact(finger, phase, pixel.x * pointsPerPixel,
                                 (ZelvoEngine::Screen::get_height() - pixel.y) * pointsPerPixel);
    }
    // The touches, then one frame.
    void Touch(const std::vector<uikit::TouchInput>& contacts)
    {
        Inject(contacts);
        RunFrames(1);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> heard = Heard();
        Heard().clear();
        return heard;
    }

    const Vector3 button{-2, 0, 0};
    const Vector3 other{2, 0, 0};
    const Vector3 sharing{0, 3, 0};
    const Vector3 empty{0, -1.5f, 0};
};
}  // namespace inputroutertests

using namespace inputroutertests;

MANAGED_REGISTER(inputroutertests::TouchProbe, Game::kGameImage, "", "TouchProbe") { MANAGED_FIELD(acceptsSecondary); }

TEST_F(InputRouterTest, PressDragOffDragBackAndReleaseReachTheEnclosingReceiverFirst)
{
    Touch({At(1, uikit::kTouchPhaseBegan, button)});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Panel:Press", "Button:Press", "Panel:Enter", "Button:Enter",
                                                "Panel:Hold", "Button:Hold"}));
    Ref<InputState> state = InputRouter::GetActiveInput();
    EXPECT_TRUE(state->active && state->down && state->held && state->hasHit && state->pressOnObject);
    EXPECT_EQ(state->hit->get_gameObject()->get_name()->ToUtf8(), "Button");

    RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Panel:Hold", "Button:Hold"})) << "held still";
    EXPECT_FALSE(InputRouter::GetActiveInput()->down);

    // Over another receiver while the button is pressed: the button is left, the other is not entered.
    Touch({At(1, uikit::kTouchPhaseMoved, other)});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Panel:Exit", "Button:Exit", "Panel:Hold", "Button:Hold"}));
    EXPECT_EQ(InputRouter::GetActiveInput()->hit->get_gameObject()->get_name()->ToUtf8(), "Other");

    Touch({At(1, uikit::kTouchPhaseMoved, button)});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Panel:Enter", "Button:Enter", "Panel:Reenter", "Button:Reenter",
                                                "Panel:Hold", "Button:Hold"}));

    Touch({At(1, uikit::kTouchPhaseEnded, button)});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Panel:Click", "Button:Click", "Panel:Exit", "Button:Exit"}));
    state = InputRouter::GetActiveInput();
    EXPECT_TRUE(state->up);
    EXPECT_FALSE(state->held || state->pressOnObject);

    RunFrames(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(InputRouter::GetActiveInput()->active);

    // Released away from what it pressed: no click.
    Touch({At(2, uikit::kTouchPhaseBegan, button)});
    Touch({At(2, uikit::kTouchPhaseMoved, other)});
    Take();
    Touch({At(2, uikit::kTouchPhaseEnded, other)});
    // The release lets go of the button first, so the receiver under it is entered and left at once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Other:Enter", "Other:Exit"})) << "no click anywhere";
}

// Between one scene's unload and the next one's cameras there is no interface camera: a frame then
// picks nothing and throws nothing, and the camera back, presses reach their receivers again.
TEST_F(InputRouterTest, AFrameWithoutTheInterfaceCameraPicksNothing)
{
    const uikit::TouchInput press = At(1, uikit::kTouchPhaseBegan, button), release = At(1, uikit::kTouchPhaseEnded, button);
    Ref<ZelvoEngine::GameObject> camera = Game::CameraUtil::FindTaggedCamera()->get_gameObject();
    camera->SetActive(false);
    ASSERT_FALSE(Game::CameraUtil::FindTaggedCamera());
    RunFrames(1);
    Touch({press});
    Touch({release});
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(InputRouter::GetActiveInput()->hasHit);

    camera->SetActive(true);
    RunFrames(1);
    Touch({At(2, uikit::kTouchPhaseBegan, button)});
    EXPECT_EQ(InputRouter::GetActiveInput()->hit->get_gameObject()->get_name()->ToUtf8(), "Button");
}

TEST_F(InputRouterTest, ASecondFingerReachesOnlyReceiversThatAcceptIt)
{
    Touch({At(1, uikit::kTouchPhaseBegan, empty)});
    Touch({At(1, uikit::kTouchPhaseMoved, empty), At(2, uikit::kTouchPhaseBegan, button)});
    EXPECT_TRUE(Take().empty()) << "the button takes the primary pointer only";
    Ref<InputState> second = InputRouter::GetInput(1);
    EXPECT_TRUE(second->active && second->down);
    ASSERT_TRUE(second->hit) << "the state still names what lies under it";
    EXPECT_EQ(second->hit->get_gameObject()->get_name()->ToUtf8(), "Button");
    EXPECT_EQ(InputRouter::GetActivePointerCount(), 2);

    Touch({At(2, uikit::kTouchPhaseEnded, button)});
    Touch({At(3, uikit::kTouchPhaseBegan, sharing)});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Sharing:Press", "Sharing:Enter", "Sharing:Hold"}));
}

TEST_F(InputRouterTest, TwoReleasesCloseInTimeAndPlaceMakeADoubleTap)
{
    const float unitsPerPixel = 10.0f / static_cast<float>(ZelvoEngine::Screen::get_height());
    const Vector3 nearby = empty + Vector3(50.0f * unitsPerPixel, 0, 0);
    auto tap = [&](int64_t finger, Vector3 where) {
        Touch({At(finger, uikit::kTouchPhaseBegan, where)});
        Touch({At(finger, uikit::kTouchPhaseEnded, where)});
        return InputRouter::GetActiveInput()->doubleTap;
    };
    EXPECT_FALSE(tap(1, empty));
    RunFrames(16);  // the second release 0.3 s after the first
    EXPECT_TRUE(tap(2, nearby));
    RunFrames(2);
    EXPECT_FALSE(InputRouter::GetActiveInput()->doubleTap) << "for the frame of the release only";

    RunFrames(60);
    EXPECT_FALSE(tap(3, empty));
    RunFrames(28);  // 0.5 s
    EXPECT_FALSE(tap(4, nearby)) << "too late: a new pending tap";
    RunFrames(10);
    EXPECT_TRUE(tap(5, nearby)) << "which the next quick tap completes";
}

TEST_F(InputRouterTest, LiftingTheFirstFingerMovesTheSecondToSlotZero)
{
    Touch({At(1, uikit::kTouchPhaseBegan, empty), At(2, uikit::kTouchPhaseBegan, other)});
    const int32_t firstFinger = InputRouter::GetInput(0)->fingerId;
    const int32_t secondFinger = InputRouter::GetInput(1)->fingerId;
    ASSERT_NE(firstFinger, secondFinger);
    EXPECT_TRUE(Take().empty()) << "a secondary pointer on a receiver that does not take it";

    Touch({At(1, uikit::kTouchPhaseEnded, empty), At(2, uikit::kTouchPhaseMoved, other)});
    EXPECT_TRUE(InputRouter::GetInput(0)->up);
    // The next frame the first free slot takes the finger that is left, as the primary pointer, which
    // reaches the receiver it is on.
    RunFrames(1);
    EXPECT_EQ(InputRouter::GetInput(0)->fingerId, secondFinger);
    EXPECT_TRUE(InputRouter::GetInput(0)->active);
    EXPECT_FALSE(InputRouter::GetInput(1)->active);
    EXPECT_EQ(InputRouter::GetInput(1)->fingerId, -1);
    EXPECT_EQ(InputRouter::GetActivePointerCount(), 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Other:Enter"}));
}

TEST_F(InputRouterTest, FiveFingersFillTheFourSlotsAndTheFifthIsNotFollowed)
{
    std::vector<uikit::TouchInput> down;
    for (int finger = 1; finger <= 4; ++finger)
        down.push_back(At(finger, uikit::kTouchPhaseBegan, empty + Vector3(0.4f * static_cast<float>(finger) - 1.0f, 0, 0)));
    down.push_back(At(5, uikit::kTouchPhaseBegan, sharing));
    Touch(down);
    EXPECT_EQ(InputRouter::GetActivePointerCount(), 4);
    for (int32_t slot = 0; slot < InputRouter::GetStateCount(); ++slot)
        EXPECT_TRUE(InputRouter::GetInput(slot)->active) << slot;
    EXPECT_TRUE(Take().empty()) << "the fifth finger, on a receiver that takes any pointer, has no slot";
}

TEST_F(InputRouterTest, ADialogStandsInFrontAndARegisteredModalBlanksThePolling)
{
    // Before the dialog, the authored z limit lets a receiver far back be picked.
    const Vector3 farBack{2, -3, 3};
    Touch({At(1, uikit::kTouchPhaseBegan, farBack)});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Far Back:Press", "Far Back:Enter", "Far Back:Hold"}));
    Touch({At(1, uikit::kTouchPhaseEnded, farBack)});
    Take();

    GameObject* dialogObject = FindGameObject("Dialog");
    ASSERT_NE(dialogObject, nullptr);
    Ref<ZelvoEngine::Transform> cameraTransform = Game::CameraUtil::FindTaggedCamera()->get_transform();
    dialogObject->SetActive(true);
    Ref<Game::ModalDialog> dialog = Find<Game::ModalDialog>("Dialog");
    ASSERT_TRUE(dialog);
    EXPECT_FLOAT_EQ(dialog->get_transform()->get_position().z, 0.0f);
    EXPECT_FLOAT_EQ(InputRouter::get_Instance()->dialogZLimit, 1.0f);
    EXPECT_FLOAT_EQ(cameraTransform->get_position().z, -3.0f) << "in front of the dialog's button, which reaches to z -1";

    Touch({At(1, uikit::kTouchPhaseBegan, farBack)});
    EXPECT_TRUE(Take().empty()) << "behind the dialog";
    EXPECT_FALSE(InputRouter::GetActiveInput()->hasHit);
    Touch({At(1, uikit::kTouchPhaseEnded, farBack)});

    // A registered modal: polling answers blank states while the dialog's own button still gets events.
    Ref<InputRouter> router = InputRouter::get_Instance();
    router->RegisterReceiver(dialog);
    const Vector3 dialogButton{0, -3, -1};
    Touch({At(2, uikit::kTouchPhaseBegan, dialogButton)});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Dialog Button:Press", "Dialog Button:Enter", "Dialog Button:Hold"}));
    Ref<InputState> blank = InputRouter::GetActiveInput();
    EXPECT_FALSE(blank->active || blank->down || blank->held || blank->hasHit);
    EXPECT_FALSE(blank->hit);
    EXPECT_FALSE(InputRouter::GetInput(0)->down);

    // One unregistering too many leaves the count below zero; polling is unblocked.
    router->UnregisterReceiver(dialog);
    router->UnregisterReceiver(dialog);
    EXPECT_EQ(InputRouter::blockCount, -1);
    EXPECT_TRUE(InputRouter::GetActiveInput()->held);

    Touch({At(2, uikit::kTouchPhaseEnded, dialogButton)});
    dialogObject->SetActive(false);
    EXPECT_FLOAT_EQ(cameraTransform->get_position().z, 0.0f) << "no dialog left: the camera returns to z 0";
    EXPECT_FLOAT_EQ(router->dialogZLimit, 1.0f) << "the limit keeps its value";
}
