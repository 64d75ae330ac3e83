// The push button in the player, driven through the input router with scripted touches: its
// reports to a listener, its pressed look and drag effect, its hover pulse and its bound method.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Tests/TouchScene.h"
#include "Game/Utility/IButtonListener.h"
#include "Game/Utility/PushButton.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

namespace pushbuttonplayertests
{
using managed::Ref;
using ZelvoEngine::Vector3;

// Notes every report of the buttons it listens to, and what their bindings call.
class ButtonProbe : public ZelvoEngine::MonoBehaviour, public Game::IButtonListener
{
    MANAGED_CLASS(ButtonProbe, ZelvoEngine::MonoBehaviour)
public:
    // Reports are kept as text in order of arrival, so one vector comparison checks which
    // callbacks came, with which id, in what order and how often.
    void OnButtonSelected(Ref<Game::PushButton>, int32_t id) override { heard.push_back("selected " + std::to_string(id)); }
    void OnButtonPressed(Ref<Game::PushButton>, int32_t id) override { heard.push_back("pressed " + std::to_string(id)); }
    void OnButtonClicked(Ref<Game::PushButton>, int32_t id) override { heard.push_back("clicked " + std::to_string(id)); }
    void OnButtonDropped(Ref<Game::PushButton>, int32_t id, Vector3 at) override
    {
        heard.push_back("dropped " + std::to_string(id));
        // Only the point of the latest drop is kept. Take leaves it alone, so a test can still
        // read it after taking the reports.
        droppedAt = at;
    }
    // Reached by name through the button's binding, not through the listener interface. It writes
    // to the same list, so Take shows both kinds of call.
    void Say(Ref<managed::String> text) { heard.push_back("say " + text->ToUtf8()); }

    std::vector<std::string> heard;
    Vector3 droppedAt;
};

// Sets up one button and one probe joined in two ways: the probe is the listener, set in code, and
// the target of the button's binding, set in the scene description.
class PushButtonPlayerTest : public gametest::TouchSceneTest
{
protected:
    void SetUp() override
    {
        // Used for the button and for its Pressed child, so each has a renderer of its own and a
        // test can tell which of the two looks is shown.
        const std::string quad = R"({"class": "MeshFilter"}, {"class": "MeshRenderer"})";
        const std::string button = R"({"name": "Button", "components": [)" + gametest::Placed(-5, 0) + ", " + quad + ", " +
                                   gametest::BoxCollider(2, 2) +
                                   R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PushButton.script"}, "id": 7,
                                      "dragEffectPrefab": {"ref": "effect"}, "effectScale": 0.5,
                                      "bindTarget": {"ref": "probe"}, "bindComponent": "ButtonProbe", "bindMethod": "Say"}}],
                                      "children": [{"name": "Pressed", "components": [{"class": "Transform"}, )" +
                                   quad + "]}]}";
        const std::string probe = R"({"name": "Probe", "id": "probe", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ButtonProbe.script"}}}]})";
        std::vector<std::string> scripts = gametest::TouchServiceScripts();
        scripts.insert(scripts.end(), {"PushButton", "ButtonProbe"});
        // A fatal failure inside a helper returns only from that helper; the wrapper makes SetUp
        // stop too, so nothing below runs on a scene that failed to compile.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            scripts, gametest::TouchServices() + "," + probe + "," + button, {}, gametest::TouchAssets(),
            gametest::TouchPrefabs() + R"(, {"name": "Effect", "id": "effect", "components": [{"class": "Transform"}]})")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(2);
        button_ = Find<Game::PushButton>("Button");
        probe_ = Find<ButtonProbe>("Probe");
        ASSERT_TRUE(button_ && probe_);
        button_->SetListener(probe_);
    }
    // Hands over the reports and empties the list, so each comparison covers only what came since
    // the last Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> heard = probe_->heard;
        probe_->heard.clear();
        return heard;
    }
    bool LookPressed() { return button_->pressedLook->get_renderer()->get_enabled(); }
    bool OwnShown() { return button_->get_renderer()->get_enabled(); }
    float Scale() { return button_->get_transform()->get_localScale().x; }

    Ref<Game::PushButton> button_;
    Ref<ButtonProbe> probe_;
    // The middle of the button, whose collider is 2 by 2. The other point lies 8 units to the
    // right, well outside it even at the hover scale of 1.2.
    const Vector3 on{-5, 0, 0};
    const Vector3 away{3, 2, 0};
};
}  // namespace pushbuttonplayertests

using namespace pushbuttonplayertests;

MANAGED_REGISTER(pushbuttonplayertests::ButtonProbe, Game::kGameImage, "", "ButtonProbe")
{
    builder.Implements<Game::IButtonListener>();
    MANAGED_NATIVE_FIELD(heard);
    MANAGED_NATIVE_FIELD(droppedAt);
    MANAGED_METHOD(OnButtonSelected);
    MANAGED_METHOD(OnButtonPressed);
    MANAGED_METHOD(OnButtonClicked);
    MANAGED_METHOD(OnButtonDropped);
    // The binding looks the method up by this registered name, which must match the bindMethod
    // text in SetUp.
    MANAGED_METHOD(Say);
}

TEST_F(PushButtonPlayerTest, PressAndReleaseReportPressedSelectedThenClickedOnce)
{
    ASSERT_TRUE(button_->pressedLook);
    EXPECT_FALSE(LookPressed()) << "the pressed look starts hidden";
    ASSERT_TRUE(button_->dragEffect);
    EXPECT_FALSE(button_->dragEffect->get_activeSelf());
    // The value comes from effectScale in the scene description.
    EXPECT_FLOAT_EQ(button_->dragEffect->get_transform()->get_localScale().x, 0.5f);

    Press(on);
    // The order matters: a press reports pressed before selected.
    EXPECT_EQ(Take(), (std::vector<std::string>{"pressed 7", "selected 7"}));
    EXPECT_TRUE(button_->IsHeld());
    EXPECT_TRUE(LookPressed());
    EXPECT_FALSE(OwnShown());
    EXPECT_TRUE(button_->dragEffect->get_activeSelf()) << "the drag effect shows while held";

    Release(on);
    EXPECT_EQ(Take(), (std::vector<std::string>{"clicked 7"}));
    EXPECT_FALSE(button_->IsHeld());
    EXPECT_FALSE(LookPressed());
    EXPECT_TRUE(OwnShown());
    EXPECT_FALSE(button_->dragEffect->get_activeSelf()) << "hidden at the end";
    EXPECT_EQ(ClickSounds(), 1);
    RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "once";
}

TEST_F(PushButtonPlayerTest, ReleasedElsewhereItIsDroppedAtTheWorldPointOfTheRelease)
{
    Press(on);
    Move(away);
    // The effect is placed before the button's hover pulse changes its scale: once the pulse has
    // settled, it stands under the pointer.
    RunFrames(2);
    Vector3 effect = button_->dragEffect->get_transform()->get_position();
    EXPECT_NEAR(effect.x, away.x, 1e-3f) << "the drag effect follows the pointer";
    EXPECT_NEAR(effect.y, away.y, 1e-3f);
    EXPECT_FLOAT_EQ(effect.z, -1.0f) << "in front of the button";
    // Discards the reports of the press, so that the next comparison holds only what the release
    // causes.
    Take();
    Release(away);
    // The whole list is compared, so a click reported beside the drop would fail here as well.
    EXPECT_EQ(Take(), (std::vector<std::string>{"dropped 7"}));
    EXPECT_NEAR(probe_->droppedAt.x, away.x, 1e-3f);
    EXPECT_NEAR(probe_->droppedAt.y, away.y, 1e-3f);
    EXPECT_FALSE(button_->dragEffect->get_activeSelf());
    // After the drop the effect is back at the button's own x, ready for the next press.
    EXPECT_FLOAT_EQ(button_->dragEffect->get_transform()->get_localPosition().x, 0.0f);
    EXPECT_EQ(ClickSounds(), 0) << "no click";
}

TEST_F(PushButtonPlayerTest, HoveringGrowsToExactlyTheHoverScaleInStepsOfSevenSixtieths)
{
    // About 0.1167 for each frame. The press already includes one frame of growth, giving 1.1167.
    const float step = 7.0f / 60.0f;
    Press(on);
    EXPECT_NEAR(Scale(), 1.0f + step, 1e-4f);
    RunFrames(1);
    // A second full step would reach 1.2333, so the growth has to stop at 1.2 exactly. The frame
    // after it shows that the scale then stays there.
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
    Release(on);
    // The release also includes one frame: 1.2 falls to 1.0833. The next step would reach 0.9667
    // and is held at 1.
    EXPECT_NEAR(Scale(), 1.2f - step, 1e-4f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(PushButtonPlayerTest, TheBoundMethodIsCalledByNameOrNotAtAll)
{
    button_->set_BindArgument(managed::String::FromUtf8("hello"));
    button_->InvokeBinding();
    EXPECT_EQ(Take(), (std::vector<std::string>{"say hello"}));
    button_->set_BindMethod(managed::String::FromUtf8("NoSuchMethod"));
    button_->InvokeBinding();
    EXPECT_TRUE(Take().empty()) << "no action";
    // The valid method name is put back first, so that the component name is the only thing wrong
    // in the last call.
    button_->set_BindMethod(managed::String::FromUtf8("Say"));
    button_->set_BindComponent(managed::String::FromUtf8("NoSuchComponent"));
    button_->InvokeBinding();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PushButtonPlayerTest, AHeldButtonWhoseCameraIsGoneIsDroppedOnceAtTheLastPointItKnew)
{
    Press(on);
    Move(away);
    Take();
    // Clears earlier messages, so the count below covers only what is logged after the camera
    // goes.
    m_Log.Clear();
    // No release is sent in this test. The button has to notice by itself, within the next frame,
    // that its camera is no longer active.
    FindGameObject("Interface Camera")->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"dropped 7"}));
    EXPECT_NEAR(probe_->droppedAt.x, away.x, 1e-3f);
    EXPECT_FALSE(button_->IsHeld());
    RunFrames(3);
    EXPECT_EQ(m_Log.CountContaining("the held button is dropped"), 1u) << "logged once, not every frame";
    EXPECT_TRUE(Take().empty());
}
