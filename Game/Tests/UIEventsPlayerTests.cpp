// The UI event system in the player: a level compiled with a camera that carries a physics
// raycaster, an event system with the standalone and touch modules whose first selection is stored
// under its former name, and two cubes whose handler behaviours log the UI events they get. Touches
// go in through the headless backend; each frame's events are compared with the ones worked out by
// hand from the modules' steps. A second run lets the standalone module activate without a mouse,
// which is the module that selects the stored selection at start. An input field on an overlay
// canvas, tapped, opens the shell's on-screen keyboard, and what the scripted keyboard types shows
// in the field's label in the next frame. Images on an overlay canvas, tapped, pass the tap to
// their handlers through the graphic raycaster, unless a canvas group on one lets raycasts through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ShellPartHooks.h"
#include "Classes/UI/Keyboard.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Tests/GamePlayer.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/SystemKeyboard.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/Input/OnScreenKeyboard.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/UI/CanvasGroup.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/TextGenerator.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/UI/BaseInputModule.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/InputField.h"
#include "ScriptApi/UI/Text.h"
#include "ScriptApi/UI/UIBehaviour.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"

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
            gametest::GameDescription({"UIEventLog"}, camera + "," + eventSystem + "," + Cube("A", "cubeA", 0) + "," + Cube("B", "cubeB", 3) + MoreObjects());
        // The engine's UI scripts join the game's.
        const std::string scriptsKey = R"("m_Scripts": [)";
        std::string refs;
        std::string scripts;
        std::vector<std::string> engineScripts = {"EventSystem", "StandaloneInputModule", "TouchInputModule", "PhysicsRaycaster"};
        for (const std::string& name : MoreEngineUIScripts())
            engineScripts.push_back(name);
        for (const std::string& name : engineScripts)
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

    // Engine UI classes that the level or the test uses beyond these, which the script manager must
    // list, and more game objects of the level (each after a comma).
    virtual std::vector<std::string> MoreEngineUIScripts() const { return {}; }
    virtual std::string MoreObjects() const { return ""; }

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

// The same level with an overlay canvas, on which the test makes an input field 200 x 30 pixels
// whose top-left corner is 40 pixels from the screen's, away from the cubes, its label in a font of
// ours whose glyphs are boxes.
class InputFieldPlayerTest : public UIEventsPlayerTest
{
protected:
    using GameObject = ZelvoEngine::GameObject;
    using RectTransform = ZelvoEngine::RectTransform;

    // The shell's on-screen keyboard, as the player program installs it, for this run only.
    void SetUp() override
    {
        ShellPartHooks& parts = GetShellPartHooks();
        m_SavedParts = parts;
        parts.initializeKeyboard = &KeyboardDelegate::Initialize;
        parts.releaseKeyboard = &KeyboardDelegate::Destroy;
        SetKeyboardShell(&GetShellKeyboard());
        UIEventsPlayerTest::SetUp();
    }
    void TearDown() override
    {
        field = nullptr;
        label = nullptr;
        // The application ends while the keyboard's parts are still in place, which release it.
        if (m_Application != nullptr && !m_Application->HasEnded())
            m_Application->Terminate();
        KeyboardDelegate::Destroy();
        SetKeyboardShell(nullptr);
        GetShellPartHooks() = m_SavedParts;
        UIEventsPlayerTest::TearDown();
    }

    std::vector<std::string> MoreEngineUIScripts() const override
    {
        return {"GraphicRaycaster", "Image", "InputField", "Text", "LayoutElement"};
    }
    // The overlay canvas, as large as the screen, with its raycaster.
    std::string MoreObjects() const override
    {
        return R"(, {"name": "Canvas", "components": [{"class": "RectTransform"}, {"class": "Canvas", "fields": {"m_RenderMode": 0}}, )" +
               Behaviour("GraphicRaycaster") + "]}";
    }

    static managed::Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }

    static managed::Ref<RectTransform> Rect(const managed::Ref<GameObject>& object, const managed::Ref<GameObject>& parent)
    {
        managed::Ref<RectTransform> rect = object->AddComponent<RectTransform>();
        if (parent.IsAlive())
            rect->SetParent(parent->get_transform(), false);
        return rect;
    }

    void MakeField()
    {
        managed::Ref<GameObject> canvas = GameObject::Find(Str("Canvas"));
        ASSERT_TRUE(canvas.IsAlive());
        ASSERT_EQ(canvas->GetComponent<ZelvoEngine::Canvas>()->get_renderMode(), 0) << "an overlay canvas";

        const float width = static_cast<float>(ZelvoEngine::Screen::get_width());
        const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
        managed::Ref<GameObject> fieldObject = GameObject::Create(Str("Field"));
        managed::Ref<RectTransform> fieldRect = Rect(fieldObject, canvas);
        fieldRect->set_sizeDelta(ZelvoEngine::Vector2(200, 30));
        fieldRect->set_anchoredPosition(ZelvoEngine::Vector2(-width / 2 + 140, height / 2 - 55));
        fieldObject->AddComponent<ZelvoEngine::CanvasRenderer>();
        managed::Ref<ZelvoEngine::UI::Image> background = fieldObject->AddComponent<ZelvoEngine::UI::Image>();
        field = fieldObject->AddComponent<ZelvoEngine::UI::InputField>();
        field->set_targetGraphic(background);

        managed::Ref<GameObject> labelObject = GameObject::Create(Str("Label"));
        Rect(labelObject, fieldObject)->set_sizeDelta(ZelvoEngine::Vector2(200, 30));
        labelObject->AddComponent<ZelvoEngine::CanvasRenderer>();
        label = labelObject->AddComponent<ZelvoEngine::UI::Text>();
        ::Font* font = MakeBoxGlyphFont(128, 10, 8, 10);
        font->SetFontSize(10);
        label->set_font(managed::As<ZelvoEngine::Font>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(font))));
        label->set_fontSize(10);
        field->set_textComponent(label);
    }

    // The finger on the field's centre, in window points.
    void TapField(int phase)
    {
        const double pointsPerPixel = 1.0 / uikit::GetDeviceProfile().scale;
        Inject({gametest::Contact(1, phase, 140 * pointsPerPixel, 55 * pointsPerPixel)});
        RunFrames(1);
    }

    managed::Ref<ZelvoEngine::UI::InputField> field;
    managed::Ref<ZelvoEngine::UI::Text> label;
    ShellPartHooks m_SavedParts;
};

TEST_F(InputFieldPlayerTest, ATapOpensTheKeyboardAndItsTextShowsInTheLabelInTheNextFrame)
{
    RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(MakeField());
    RunFrames(1);
    ASSERT_FALSE(m_Backend.IsTextInputActive());

    TapField(uikit::kTouchPhaseBegan);
    TapField(uikit::kTouchPhaseEnded);
    RunFrames(1);
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_TRUE(m_Backend.IsTextInputActive()) << "the keyboard is up";
    EXPECT_EQ(label->get_text()->ToUtf8(), "");

    uikit::SystemKeyboard::Shared().InsertText("hi");
    RunFrames(1);
    EXPECT_EQ(field->get_text()->ToUtf8(), "hi");
    EXPECT_EQ(label->get_text()->ToUtf8(), "hi");
    // Laid out in that frame's canvas update: a glyph of the box font for each character.
    EXPECT_EQ(label->get_cachedTextGenerator()->get_characterCountVisible(), 2);

    // Done ends the edit with the text kept, and the keyboard goes.
    uikit::SystemKeyboard::Shared().PressDone();
    RunFrames(2);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_FALSE(m_Backend.IsTextInputActive());
    EXPECT_EQ(label->get_text()->ToUtf8(), "hi");
}

// The same level with an overlay canvas, on which the test lays images with the event log, each
// placed by its centre in pixels from the screen's top-left corner, away from the cubes.
class CanvasImagePlayerTest : public UIEventsPlayerTest
{
protected:
    using GameObject = ZelvoEngine::GameObject;
    using Vector2 = ZelvoEngine::Vector2;

    std::vector<std::string> MoreEngineUIScripts() const override { return {"GraphicRaycaster", "Image"}; }
    std::string MoreObjects() const override
    {
        return R"(, {"name": "Canvas", "components": [{"class": "RectTransform"}, {"class": "Canvas", "fields": {"m_RenderMode": 0}}, )" +
               Behaviour("GraphicRaycaster") + "]}";
    }

    static managed::Ref<GameObject> LogImage(const char* name, Vector2 centre, Vector2 size)
    {
        managed::Ref<GameObject> canvas = GameObject::Find(managed::String::FromUtf8("Canvas"));
        EXPECT_TRUE(canvas.IsAlive());
        managed::Ref<GameObject> object = GameObject::Create(managed::String::FromUtf8(name));
        managed::Ref<ZelvoEngine::RectTransform> rect = object->AddComponent<ZelvoEngine::RectTransform>();
        rect->SetParent(canvas->get_transform(), false);
        rect->set_sizeDelta(size);
        const float width = static_cast<float>(ZelvoEngine::Screen::get_width());
        const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
        rect->set_anchoredPosition(Vector2(centre.x - width / 2, height / 2 - centre.y));
        object->AddComponent<ZelvoEngine::CanvasRenderer>();
        object->AddComponent<ZelvoEngine::UI::Image>();
        object->AddComponent<UIEventLog>();
        return object;
    }

    // A finger that lands and lifts at a pixel from the top-left corner; the events of both frames.
    Events Tap(Vector2 pixel)
    {
        const double pointsPerPixel = 1.0 / uikit::GetDeviceProfile().scale;
        Events heard;
        for (int phase : {uikit::kTouchPhaseBegan, uikit::kTouchPhaseEnded})
        {
            Inject({gametest::Contact(1, phase, pixel.x * pointsPerPixel, pixel.y * pointsPerPixel)});
            RunFrames(1);
            for (std::string& event : Take())
                heard.push_back(std::move(event));
        }
        return heard;
    }
};

TEST_F(CanvasImagePlayerTest, ATapReachesTheImageUnderItUnlessAGroupLetsRaycastsThrough)
{
    RunFrames(2);
    LogImage("Back", Vector2(140, 55), Vector2(200, 30));
    // Laid later, so in front of the left half of Back; its group lets raycasts through.
    managed::Ref<GameObject> front = LogImage("Front", Vector2(90, 55), Vector2(100, 30));
    managed::Ref<ZelvoEngine::CanvasGroup> group = front->AddComponent<ZelvoEngine::CanvasGroup>();
    auto* nativeGroup = static_cast<::CanvasGroup*>(ScriptingWrapperToObject(group.Get(), ::CanvasGroup::kClassID));
    ASSERT_NE(nativeGroup, nullptr);
    nativeGroup->SetBlocksRaycasts(false);
    RunFrames(1);
    ASSERT_EQ(Take(), Events{});

    const Events tapOnBack = {"Back.enter", "Back.down", "Back.up", "Back.click", "Back.exit"};
    EXPECT_EQ(Tap(Vector2(190, 55)), tapOnBack) << "Back's right half, where nothing covers it";
    EXPECT_EQ(Tap(Vector2(90, 55)), tapOnBack) << "through Front, which is not hit";
    EXPECT_EQ(Tap(Vector2(140, 155)), Events{}) << "below both";
    EXPECT_EQ(Tap(Vector2(250, 55)), Events{}) << "just right of Back";

    // Once its group blocks raycasts Front is the front-most graphic there, and Back hears nothing.
    nativeGroup->SetBlocksRaycasts(true);
    EXPECT_EQ(Tap(Vector2(90, 55)), (Events{"Front.enter", "Front.down", "Front.up", "Front.click", "Front.exit"}));
}
}  // namespace uieventsplayertests
