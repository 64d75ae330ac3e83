// The UI event system in the player: a level compiled with a camera that carries a physics
// raycaster, an event system with the standalone and touch modules whose first selection is stored
// under its former name, and two cubes whose handler behaviours log the UI events they get. Touches
// go in through the headless backend; each frame's events are compared with the ones worked out by
// hand from the modules' steps. A second run lets the standalone module activate without a mouse,
// which is the module that selects the stored selection at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Tests/GamePlayer.h"
#include "Platform/UIKit/Device.h"
#include "Runtime/Objects/TagManager.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/UI/BaseInputModule.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace uieventsplayertests
{
std::vector<std::string>& Heard()
{
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

// Logs the UI events of its game object as "<name>.<event>".
class UIEventLog : public ZelvoEngine::UI::UIBehaviour,
                   public ZelvoEngine::UI::IPointerEnterHandler,
                   public ZelvoEngine::UI::IPointerExitHandler,
                   public ZelvoEngine::UI::IPointerDownHandler,
                   public ZelvoEngine::UI::IPointerUpHandler,
                   public ZelvoEngine::UI::IPointerClickHandler,
                   public ZelvoEngine::UI::IBeginDragHandler,
                   public ZelvoEngine::UI::IDragHandler,
                   public ZelvoEngine::UI::IEndDragHandler,
                   public ZelvoEngine::UI::IDropHandler,
                   public ZelvoEngine::UI::ISelectHandler,
                   public ZelvoEngine::UI::IDeselectHandler
{
    MANAGED_CLASS(UIEventLog, ZelvoEngine::UI::UIBehaviour)
public:
    void OnPointerEnter(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("enter"); }
    void OnPointerExit(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("exit"); }
    void OnPointerDown(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("down"); }
    void OnPointerUp(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("up"); }
    void OnPointerClick(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("click"); }
    void OnBeginDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("begin"); }
    void OnDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("drag"); }
    void OnEndDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("end"); }
    void OnDrop(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { Record("drop"); }
    void OnSelect(managed::Ref<ZelvoEngine::UI::BaseEventData>) override { Record("select"); }
    void OnDeselect(managed::Ref<ZelvoEngine::UI::BaseEventData>) override { Record("deselect"); }

private:
    void Record(const char* event) { Heard().push_back(get_gameObject()->get_name()->ToUtf8() + "." + event); }
};
}  // namespace uieventsplayertests

MANAGED_REGISTER(uieventsplayertests::UIEventLog, Game::kGameImage, "", "UIEventLog")
{
    builder.Implements<ZelvoEngine::UI::IPointerEnterHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerExitHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerDownHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerUpHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerClickHandler>();
    builder.Implements<ZelvoEngine::UI::IBeginDragHandler>();
    builder.Implements<ZelvoEngine::UI::IDragHandler>();
    builder.Implements<ZelvoEngine::UI::IEndDragHandler>();
    builder.Implements<ZelvoEngine::UI::IDropHandler>();
    builder.Implements<ZelvoEngine::UI::ISelectHandler>();
    builder.Implements<ZelvoEngine::UI::IDeselectHandler>();
    MANAGED_METHOD(OnPointerEnter);
    MANAGED_METHOD(OnPointerExit);
    MANAGED_METHOD(OnPointerDown);
    MANAGED_METHOD(OnPointerUp);
    MANAGED_METHOD(OnPointerClick);
    MANAGED_METHOD(OnBeginDrag);
    MANAGED_METHOD(OnDrag);
    MANAGED_METHOD(OnEndDrag);
    MANAGED_METHOD(OnDrop);
    MANAGED_METHOD(OnSelect);
    MANAGED_METHOD(OnDeselect);
}

namespace uieventsplayertests
{
using Events = std::vector<std::string>;
using ZelvoEngine::Vector3;

// A script of the engine assembly's UI namespace, for the description.
std::string EngineUIScript(const std::string& name)
{
    return R"({"class": "MonoScript", "id": ")" + name + R"(.script", "fields": {"m_Name": ")" + name + R"(", "m_ClassName": ")" +
           name + R"(", "m_Namespace": "ZelvoEngine.UI", "m_AssemblyName": "ZelvoEngine.dll"}})";
}

std::string Behaviour(const std::string& script, const std::string& fields = "{}")
{
    return R"({"class": "MonoBehaviour", "fields": )" + fields.substr(0, fields.size() - 1) + (fields == "{}" ? "" : ", ") +
           R"("m_Script": {"ref": ")" + script + R"(.script"}}})";
}

class UIEventsPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        Heard().clear();
        const std::string camera = R"({"name": "Camera", "fields": {"m_Tag": )" + std::to_string(kMainCameraTagValue) +
                                   R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": 0, "y": 0, "z": -10}}},
            {"class": "Camera", "fields": {"field of view": 60, "near clip plane": 0.3, "far clip plane": 1000}}, )" +
                                   Behaviour("PhysicsRaycaster") + "]}";
        // The first selection under the name older scenes stored it as.
        const std::string eventSystem = R"({"name": "EventSystem", "components": [)" +
                                        Behaviour("EventSystem", R"({"m_Selected": {"ref": "cubeA"}})") + ", " +
                                        Behaviour("StandaloneInputModule", StandaloneModuleFields()) + ", " +
                                        Behaviour("TouchInputModule") + "]}";
        std::string description =
            gametest::GameDescription({"UIEventLog"}, camera + "," + eventSystem + "," + Cube("A", "cubeA", 0) + "," + Cube("B", "cubeB", 3));
        // The engine's UI scripts join the game's.
        const std::string scriptsKey = R"("m_Scripts": [)";
        std::string refs;
        std::string scripts;
        for (const char* name : {"EventSystem", "StandaloneInputModule", "TouchInputModule", "PhysicsRaycaster"})
        {
            refs += std::string(R"({"ref": ")") + name + R"(.script"}, )";
            scripts += ", " + EngineUIScript(name);
        }
        description.insert(description.find(scriptsKey) + scriptsKey.size(), refs);
        const std::string objectsEnd = "],\n        \"gameObjects\"";
        description.insert(description.find(objectsEnd), scripts);
        ASSERT_NO_FATAL_FAILURE(Compile(description));
        ASSERT_NO_FATAL_FAILURE(Start());
    }

    // The standalone module's stored fields; by default it is left to the platform's mouse.
    virtual std::string StandaloneModuleFields() const { return "{}"; }

    // A unit cube collider with the event log, at x on the plane z 0.
    static std::string Cube(const std::string& name, const std::string& id, float x)
    {
        return R"({"name": ")" + name + R"(", "id": ")" + id +
               R"(", "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": )" + std::to_string(x) +
               R"(, "y": 0, "z": 0}}}, {"class": "BoxCollider"}, )" + Behaviour("UIEventLog") + "]}";
    }

    // The finger at the screen point over a world point, then one frame; that frame's events.
    Events Touch(int phase, Vector3 world)
    {
        const Vector3 pixel = ZelvoEngine::Camera::get_main()->WorldToScreenPoint(world);
        const double pointsPerPixel = 1.0 / uikit::GetDeviceProfile().scale;
        Inject({gametest::Contact(1, phase, pixel.x * pointsPerPixel, (ZelvoEngine::Screen::get_height() - pixel.y) * pointsPerPixel)});
        RunFrames(1);
        return Take();
    }

    static Events Take()
    {
        Events taken;
        taken.swap(Heard());
        return taken;
    }
};

TEST_F(UIEventsPlayerTest, ATapAndADragReachTheCubesHandlersFrameByFrame)
{
    RunFrames(2);
    // Without a mouse only the touch module is supported: it activates, and selects nothing.
    EXPECT_EQ(Take(), Events{});
    ZelvoEngine::UI::EventSystem* system = ZelvoEngine::UI::EventSystem::get_current().Get();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->get_currentInputModule().IsAlive());
    EXPECT_EQ(std::string(system->get_currentInputModule()->GetClass()->GetName()), "TouchInputModule");
    EXPECT_FALSE(system->get_currentSelectedGameObject().IsAlive());
    // The first selection was read from the name older scenes stored it under.
    ASSERT_TRUE(system->get_firstSelectedGameObject().IsAlive());
    EXPECT_EQ(system->get_firstSelectedGameObject()->get_name()->ToUtf8(), "A");

    // A tap on A: enter and down as the finger lands, up, click and exit as it lifts.
    EXPECT_EQ(Touch(uikit::kTouchPhaseBegan, Vector3(0, 0, 0)), (Events{"A.enter", "A.down"}));
    EXPECT_EQ(Touch(uikit::kTouchPhaseEnded, Vector3(0, 0, 0)), (Events{"A.up", "A.click", "A.exit"}));

    // A drag from A onto B: the drag begins on the first move, A is left for B, the drop goes to B.
    EXPECT_EQ(Touch(uikit::kTouchPhaseBegan, Vector3(0, 0, 0)), (Events{"A.enter", "A.down"}));
    EXPECT_EQ(Touch(uikit::kTouchPhaseMoved, Vector3(3, 0, 0)), (Events{"A.exit", "B.enter", "A.begin", "A.drag"}));
    EXPECT_EQ(Touch(uikit::kTouchPhaseStationary, Vector3(3, 0, 0)), Events{});
    EXPECT_EQ(Touch(uikit::kTouchPhaseEnded, Vector3(3, 0, 0)), (Events{"A.up", "B.drop", "A.end", "B.exit"}));
}

// The same level with the standalone module allowed on a device without a mouse: it comes before
// the touch module, so it is the one activated, and its activation selects the stored selection.
class UIEventsStandaloneOnDevicePlayerTest : public UIEventsPlayerTest
{
protected:
    std::string StandaloneModuleFields() const override { return R"({"m_AllowActivationOnMobileDevice": 1})"; }
};

TEST_F(UIEventsStandaloneOnDevicePlayerTest, TheStoredSelectionIsSelectedAtStart)
{
    RunFrames(2);
    EXPECT_EQ(Take(), Events{"A.select"});
    ZelvoEngine::UI::EventSystem* system = ZelvoEngine::UI::EventSystem::get_current().Get();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->get_currentInputModule().IsAlive());
    EXPECT_EQ(std::string(system->get_currentInputModule()->GetClass()->GetName()), "StandaloneInputModule");
    ASSERT_TRUE(system->get_currentSelectedGameObject().IsAlive());
    EXPECT_EQ(system->get_currentSelectedGameObject()->get_name()->ToUtf8(), "A");
}
}  // namespace uieventsplayertests
