// The touch widget in the player, driven through the input router with scripted touches: when each
// kind of widget activates (its bound method and event), its click sound and its scale feedback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/TouchScene.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Transform.h"

namespace uiwidgetplayertests
{
using managed::Ref;
using ZelvoEngine::Vector3;

// The list is a function-local static because the engine creates the probe from the level
// description, so probe and tests have no other object in common. It outlives a single test, and
// whoever needs an empty list has to clear it.
std::vector<std::string>& Hits()
{
    static std::vector<std::string> hits;
    return hits;
}

// What the widgets' bindings call.
class ActivationProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ActivationProbe, ZelvoEngine::MonoBehaviour)
public:
    void Hit(Ref<managed::String> who) { Hits().push_back(who->ToUtf8()); }
};

// The target "probe" is the id SetUp gives the Probe object, and the single string parameter is
// what Hit receives. Passing the widget's own name therefore makes Hits() show which widget
// activated, and in what order.
std::string Binding(const char* who)
{
    return std::string(R"("binding": {"target": {"ref": "probe"}, "componentName": "ActivationProbe", "methodName": "Hit",
                          "parameters": [{"stringValue": ")") +
           who + R"("}]})";
}

// A widget 2 units square whose binding names it (unless another binding is given); more fields as JSON.
std::string Widget(const char* name, float x, float y, const std::string& fields = "", const std::string& binding = "")
{
    // A given binding replaces the default one instead of joining it, so such a widget never
    // reports its name. Extra fields are appended after a comma and must be given without a
    // leading one. The object's closing brace is added in the return below.
    const std::string object = std::string(R"({"name": ")") + name + R"(", "components": [)" + gametest::Placed(x, y) +
                         R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}, )" +
                         (binding.empty() ? Binding(name) : binding) + (fields.empty() ? "" : ", " + fields) + "}}, " +
                         gametest::BoxCollider(2, 2) + "]";
    return object + "}";
}

class UiWidgetPlayerTest : public gametest::TouchSceneTest
{
protected:
    void SetUp() override
    {
        // Hits left by an earlier test in the same process would otherwise show up in this one's
        // first TakeHits().
        Hits().clear();
        const std::string probe = R"({"name": "Probe", "id": "probe", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ActivationProbe.script"}}}]})";
        // Only Plain gets this second binding. Its 8 arrives as the code of the UiEvent, so one
        // activation can be seen twice: as a name in Hits() and as a number in events.
        const std::string pauseEvent = R"("eventBinding": {"eventType": {"typeName": "UiEvent"}, "parameters": [{"intValue": 8}]})";
        // The chained widget sits inside a plain one, its enclosing widget, which has no collider of its own.
        const std::string outer = R"({"name": "Outer", "components": [)" + gametest::Placed(5, 0) +
                                  R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}, )" +
                                  Binding("Outer") + R"(}}], "children": [)" +
                                  Widget("Chained", 0, 0, R"("notifyChain": 1)") + "]}";
        std::vector<std::string> scripts = gametest::TouchServiceScripts();
        scripts.insert(scripts.end(), {"UiWidget", "ActivationProbe"});
        // The description refers to its parts by id, so the probe's id and the names in the script
        // list must match the references in the widgets. Broken names an existing component but a
        // method that the probe does not register.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            scripts,
            gametest::TouchServices() + "," + probe + "," + Widget("Plain", -5, 0, pauseEvent) + "," +
                Widget("Repeat", 0, 5, R"("repeatWhileHeld": 1)") + "," + outer + "," +
                Widget("Quiet", 0, -5, R"("silent": 1, "feedback": 0)") + "," +
                Widget("Broken", -5, -5, "", R"("binding": {"target": {"ref": "probe"}, "componentName": "ActivationProbe",
                                                 "methodName": "NoSuchMethod"})"),
            {}, gametest::TouchAssets(), gametest::TouchPrefabs())));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(2);
        // Added after the level has started and run two frames, so events holds only what the
        // test's own touches cause. The handler captures this fixture.
        Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(
            this, [this](Game::UiEvent e) { events.push_back(e.code); }));
    }
    // The handler list is static and outlives the fixture. Dropping it here keeps a later UiEvent
    // from calling a lambda whose captured fixture is gone.
    void TearDown() override { Game::TypedEventHub<Game::UiEvent>::handlers = nullptr; }

    // Empties the list as it reads it, so each expectation covers just the activations since the
    // previous call.
    std::vector<std::string> TakeHits()
    {
        std::vector<std::string> hits = Hits();
        Hits().clear();
        return hits;
    }
    float ScaleOf(const char* name) { return Find<Game::UiWidget>(name)->get_transform()->get_localScale().x; }

    // These points repeat the widget centres given in SetUp and must move with them. Chained sits
    // at local 0, 0 inside Outer at 5, 0, so its world point is 5, 0. The origin is 5 units from
    // the nearest centres while a widget reaches only 1 unit from its own, so nowhere hits none.
    const Vector3 plain{-5, 0, 0};
    const Vector3 repeat{0, 5, 0};
    const Vector3 chained{5, 0, 0};
    const Vector3 quiet{0, -5, 0};
    const Vector3 nowhere{0, 0, 0};
    const Vector3 broken{-5, -5, 0};
    // Codes in order of arrival. Nothing clears the list during a test, so later checks see the
    // earlier codes too.
    std::vector<int32_t> events;
};
}  // namespace uiwidgetplayertests

using namespace uiwidgetplayertests;

// The bindings name the method by a string, so Hit has to be registered under that name to be
// found.
MANAGED_REGISTER(uiwidgetplayertests::ActivationProbe, Game::kGameImage, "", "ActivationProbe") { MANAGED_METHOD(Hit); }

TEST_F(UiWidgetPlayerTest, APlainWidgetActivatesOnceOnReleaseOverIt)
{
    Press(plain);
    EXPECT_TRUE(TakeHits().empty()) << "not on press";
    EXPECT_EQ(ClickSounds(), 0);
    Release(plain);
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(events, (std::vector<int32_t>{8})) << "the bound event is sent too";
    EXPECT_EQ(ClickSounds(), 1) << "the router's click sound, as the widget has none of its own";
    // At 60 frames a second, 70 frames last about 1.17 seconds. The count covers sounds still
    // playing, so the zero checks below would fail if the first click were not over.
    RunFrames(70);
    ASSERT_EQ(ClickSounds(), 0) << "the one-second sound is over";

    Press(plain);
    Move(nowhere);
    Release(nowhere);
    EXPECT_TRUE(TakeHits().empty()) << "released off the widget";
    EXPECT_EQ(ClickSounds(), 0);
    // Still the one event from the first click; the cancelled press added none.
    EXPECT_EQ(events.size(), 1u);

    Press(quiet);
    Release(quiet);
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Quiet"}));
    EXPECT_EQ(ClickSounds(), 0) << "a silent widget without a sound of its own plays none";
}

TEST_F(UiWidgetPlayerTest, ARepeatWidgetActivatesEveryFrameWhileHeldAndNotOnRelease)
{
    Press(repeat);
    RunFrames(2);
    // Press runs a frame of its own, so the hold has lasted 1 + 2 = 3 frames, with one activation
    // in each.
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Repeat", "Repeat", "Repeat"}));
    Move(nowhere);
    EXPECT_TRUE(TakeHits().empty()) << "dragged off";
    Move(repeat);
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Repeat"})) << "back on it";
    Release(repeat);
    RunFrames(1);
    EXPECT_TRUE(TakeHits().empty());
}

TEST_F(UiWidgetPlayerTest, AChainedWidgetActivatesOnPressAndOnReenteringWithItsEnclosingWidgets)
{
    Press(chained);
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Outer", "Chained"})) << "outermost first";
    // Two widgets activated on this press, yet a single click is heard.
    EXPECT_EQ(ClickSounds(), 1);
    Move(nowhere);
    EXPECT_TRUE(TakeHits().empty());
    Move(chained);
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Outer", "Chained"}));
    Release(chained);
    // The enclosing widget hears its child's events as its own: being a plain widget, it takes the
    // release as its click. The chained widget does not activate again.
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Outer"}));
    // Coming back onto the widget activated both again but added no sound, so the count is 1 from
    // the press plus 1 from the release. The four touch steps take far less than the sound's one
    // second, so the first click is still counted.
    EXPECT_EQ(ClickSounds(), 2) << "the chained widget's click on press, the plain one's on release";
}

TEST_F(UiWidgetPlayerTest, TheScaleGrowsInRealTimeAlsoWhilePausedAndShrinksBack)
{
    Game::TimeScaleControl::SetPaused(true);
    RunFrames(1);
    // The scale changes by 7 per second, which is about 0.1167 in a frame of a sixtieth of a
    // second.
    const float step = 7.0f / 60.0f;
    Press(plain);
    EXPECT_NEAR(ScaleOf("Plain"), 1.0f + step, 1e-4f) << "time scale 0";
    RunFrames(1);
    // A second full step would give 1 + 2 x 0.1167 = 1.233, so the scale is held at 1.2.
    EXPECT_FLOAT_EQ(ScaleOf("Plain"), 1.2f) << "no further than the pressed scale";
    RunFrames(1);
    EXPECT_FLOAT_EQ(ScaleOf("Plain"), 1.2f);
    Release(plain);
    // The first frame back gives 1.2 - 0.1167 = 1.083. Another full step would reach 0.967, so the
    // next frame stops at exactly 1.
    EXPECT_NEAR(ScaleOf("Plain"), 1.2f - step, 1e-4f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(ScaleOf("Plain"), 1.0f);
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Plain"})) << "the activation is not held up by the pause";

    Press(quiet);
    EXPECT_FLOAT_EQ(ScaleOf("Quiet"), 1.0f) << "no feedback";
}

TEST_F(UiWidgetPlayerTest, ABindingToAMissingMethodEndsWithTheRuntimesErrorAndTheOthersWorkOn)
{
    // Cleared first, so the exception found below can only come from this press and release.
    m_Log.Clear();
    Press(broken);
    Release(broken);
    EXPECT_TRUE(m_Log.Contains("NullReferenceException")) << "the activation's error, reported by the engine";
    EXPECT_TRUE(TakeHits().empty());
    RunFrames(2);
    Press(plain);
    Release(plain);
    EXPECT_EQ(TakeHits(), (std::vector<std::string>{"Plain"}));
}
