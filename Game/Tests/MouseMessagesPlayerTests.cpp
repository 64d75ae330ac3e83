// The mouse messages in the player: a finger on the headless backend becomes the mouse (the shell
// simulates it from touches), and the player loop sends the messages to the behaviours of the
// objects under it, with the build setting that asks for them on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Tests/GamePlayer.h"
#include "Platform/UIKit/Device.h"
#include "Runtime/Objects/TagManager.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Screen.h"

namespace mousemessagesplayertests
{
std::vector<std::string>& Heard()
{
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

// Records the mouse messages of its game object as "<name>.<message>".
class MouseListener : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MouseListener, ZelvoEngine::MonoBehaviour)
public:
    void OnMouseDown() { Record("OnMouseDown"); }
    void OnMouseUp() { Record("OnMouseUp"); }
    void OnMouseClick() { Record("OnMouseClick"); }
    void OnMouseDrag() { Record("OnMouseDrag"); }
    void OnMouseEnter() { Record("OnMouseEnter"); }
    void OnMouseExit() { Record("OnMouseExit"); }
    void OnMouseStay() { Record("OnMouseStay"); }

private:
    void Record(const char* message) { Heard().push_back(get_gameObject()->get_name()->ToUtf8() + "." + message); }
};
}  // namespace mousemessagesplayertests

MANAGED_REGISTER(mousemessagesplayertests::MouseListener, Game::kGameImage, "", "MouseListener")
{
    MANAGED_METHOD(OnMouseDown);
    MANAGED_METHOD(OnMouseUp);
    MANAGED_METHOD(OnMouseClick);
    MANAGED_METHOD(OnMouseDrag);
    MANAGED_METHOD(OnMouseEnter);
    MANAGED_METHOD(OnMouseExit);
    MANAGED_METHOD(OnMouseStay);
}

namespace mousemessagesplayertests
{
using Messages = std::vector<std::string>;
using ZelvoEngine::Vector3;

class MouseMessagesPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        Heard().clear();
        const std::string camera = R"({"name": "Camera", "fields": {"m_Tag": )" + std::to_string(kMainCameraTagValue) +
                                   R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": 0, "y": 0, "z": -10}}},
            {"class": "Camera", "fields": {"field of view": 60, "near clip plane": 0.3, "far clip plane": 1000}}]})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"MouseListener"}, camera + "," + Placed("A", 0) + "," + Placed("B", 3))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Heard().clear();
    }

    // A box collider with the listener, at x on the plane z 0.
    static std::string Placed(const std::string& name, float x)
    {
        return R"({"name": ")" + name + R"(", "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": )" +
               std::to_string(x) + R"(, "y": 0, "z": 0}}}, {"class": "BoxCollider"},
               {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "MouseListener.script"}}}]})";
    }

    // The finger at the screen point over a world point, as the backend takes it, then one frame.
    void Touch(int phase, Vector3 world)
    {
        const Vector3 pixel = ZelvoEngine::Camera::get_main()->WorldToScreenPoint(world);
        const double pointsPerPixel = 1.0 / uikit::GetDeviceProfile().scale;
        Inject({gametest::Contact(1, phase, pixel.x * pointsPerPixel,
                                  (ZelvoEngine::Screen::get_height() - pixel.y) * pointsPerPixel)});
        RunFrames(1);
    }

    static Messages Take()
    {
        Messages taken;
        taken.swap(Heard());
        return taken;
    }
};

TEST_F(MouseMessagesPlayerTest, ATapClicksTheBoxUnderTheFinger)
{
    Touch(uikit::kTouchPhaseBegan, Vector3(0, 0, 0));
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDown", "A.OnMouseEnter", "A.OnMouseStay"}));
    Touch(uikit::kTouchPhaseStationary, Vector3(0, 0, 0));
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDrag", "A.OnMouseStay"}));
    Touch(uikit::kTouchPhaseEnded, Vector3(0, 0, 0));
    Messages released = Take();
    ASSERT_GE(released.size(), 2u);
    EXPECT_EQ(Messages(released.begin(), released.begin() + 2), (Messages{"A.OnMouseClick", "A.OnMouseUp"}));
}

TEST_F(MouseMessagesPlayerTest, ADragToAnotherBoxReleasesWithoutAClick)
{
    Touch(uikit::kTouchPhaseBegan, Vector3(0, 0, 0));
    Take();
    Touch(uikit::kTouchPhaseMoved, Vector3(3, 0, 0));
    EXPECT_EQ(Take(), (Messages{"A.OnMouseDrag", "A.OnMouseExit", "B.OnMouseEnter", "B.OnMouseStay"}));
    Touch(uikit::kTouchPhaseEnded, Vector3(3, 0, 0));
    Messages released = Take();
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(released.front(), "A.OnMouseUp");
    for (const std::string& message : released)
        EXPECT_NE(message, "A.OnMouseClick");
}
}  // namespace mousemessagesplayertests
