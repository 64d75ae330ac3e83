// The framework base in the player: singletons found once and kept across level loads, scene
// references that follow the scene by themselves, and the deferred send of the typed event hub.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Screen.h"

namespace frameworkplayertests
{
// A manager that does not make itself persistent.
class SceneManagerProbe : public Game::SingletonBehaviour<SceneManagerProbe>
{
    MANAGED_CLASS(SceneManagerProbe, Game::SingletonBehaviour<SceneManagerProbe>)
};

using gametest::ScriptObject;
using HintHub = Game::TypedEventHub<Game::TutorialHint>;

// Each test describes a small game, compiles and starts it in the player, then runs frames and
// looks at the objects by name.
class FrameworkPlayerTest : public gametest::GamePlayerTest
{
protected:
    ~FrameworkPlayerTest() override
    {
        // Hub handlers and singleton instances are static and outlive the player, so without this
        // the next test would begin with references to objects of a game that is gone.
        HintHub::handlers = nullptr;
        SceneManagerProbe::instance = nullptr;
        Game::LevelContext::instance = nullptr;
    }
};
}  // namespace frameworkplayertests

using namespace frameworkplayertests;

// Scene descriptions refer to the class by this name, so the two have to match.
MANAGED_REGISTER(frameworkplayertests::SceneManagerProbe, Game::kGameImage, "", "SceneManagerProbe") {}

TEST_F(FrameworkPlayerTest, SingletonsAreFoundOnceAndPersistentOnesSurviveLevelLoads)
{
    // The first level holds the probe, two contexts and a director; the second holds only another
    // director. Whatever else is found after the load must have come along from the first.
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
        {"SceneManagerProbe", "LevelContext", "GameplayDirector"},
        ScriptObject("Probe", "SceneManagerProbe") + "," + ScriptObject("Context A", "LevelContext") + "," +
            ScriptObject("Context B", "LevelContext") + "," + ScriptObject("Director 1", "GameplayDirector"),
        {ScriptObject("Director 2", "GameplayDirector")})));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);

    // Not registered by its own Awake: nothing is there until the first lookup.
    EXPECT_FALSE(SceneManagerProbe::get_IsInstantiated());
    // The lookup finds the object in the scene and remembers it, which is why the check after it
    // turns true.
    managed::Ref<SceneManagerProbe> probe = SceneManagerProbe::get_Instance();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe.Get(), Find<SceneManagerProbe>("Probe").Get());
    EXPECT_TRUE(SceneManagerProbe::get_IsInstantiated());

    // Both contexts woke; the one that woke last is the instance.
    managed::Ref<Game::LevelContext> last = Game::LevelContext::get_Instance();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->get_gameObject()->get_name()->ToUtf8(), "Context B");

    managed::Ref<Game::GameplayDirector> first = Game::SceneRefs::GetGameplayDirector();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get_gameObject()->get_name()->ToUtf8(), "Director 1");

    LoadLevel(1);
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Context A"), 1) << "both persistent managers survive the load";
    EXPECT_EQ(CountObjectsNamed("Context B"), 1);
    EXPECT_EQ(Game::LevelContext::get_Instance().Get(), last.Get());
    EXPECT_FALSE(SceneManagerProbe::get_IsInstantiated()) << "the scene's manager went with its scene";
    // Taken before the lookup, so that any message it logged would change the count.
    const size_t logged = m_Log.Messages().size();
    EXPECT_FALSE(SceneManagerProbe::get_Instance()) << "absent when the scene has none";
    EXPECT_EQ(m_Log.Messages().size(), logged) << "and without a message";

    // The first director belonged to the old scene, so a reference simply kept from the earlier
    // call would no longer be valid here.
    managed::Ref<Game::GameplayDirector> second = Game::SceneRefs::GetGameplayDirector();
    ASSERT_TRUE(second) << "the slot follows the new scene without a reset";
    EXPECT_EQ(second->get_gameObject()->get_name()->ToUtf8(), "Director 2");
}

TEST_F(FrameworkPlayerTest, ADeferredSendArrivesOneFrameLaterUnlessItsHostStopped)
{
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
        {"SceneManagerProbe"}, ScriptObject("Host", "SceneManagerProbe") + "," + ScriptObject("Other", "SceneManagerProbe"))));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
    std::vector<int32_t> received;
    // Only the address matters; it is the identity of the handler.
    static const int kKey = 0;
    HintHub::AddListener(HintHub::Handler::FromCallable(&kKey, [&](Game::TutorialHint hint) {
        received.push_back(hint.hintId);
    }));

    managed::Ref<SceneManagerProbe> host = Find<SceneManagerProbe>("Host");
    // The host runs the coroutine that waits for the next frame, so the send depends on the host
    // staying active and alive.
    HintHub::SendNextFrame(host, Game::TutorialHint(31, false));
    EXPECT_TRUE(received.empty()) << "not at once";
    RunFrames(1);
    EXPECT_EQ(received, std::vector<int32_t>{31});
    // Two more frames would reveal a coroutine that sends again.
    RunFrames(2);
    EXPECT_EQ(received.size(), 1u) << "once";

    HintHub::SendNextFrame(host, Game::TutorialHint(32, false));
    // The send is already waiting at this point, so this tests stopping it and not refusing it.
    // The destroyed case needs a second host, because this one is inactive from here on.
    host->get_gameObject()->SetActive(false);
    managed::Ref<SceneManagerProbe> other = Find<SceneManagerProbe>("Other");
    HintHub::SendNextFrame(other, Game::TutorialHint(33, false));
    ZelvoEngine::Object::Destroy(other->get_gameObject().Get());
    // More than the one frame a send needs, so a merely late arrival would show too.
    RunFrames(3);
    EXPECT_EQ(received, std::vector<int32_t>{31}) << "a deactivated or destroyed host ends its coroutine";
}

namespace frameworkplayertests
{
// A camera looking along +z from (x, y, -10), with that tag value: orthographic and 10 units high, or
// in perspective with a field of view of 60 degrees.
std::string TaggedCamera(const std::string& name, int tag, float x, float y, bool orthographic)
{
    // Joins the pieces into the JSON text of one object. Both kinds of camera get a size and a
    // field of view, and the orthographic flag decides which one applies. The orthographic size is
    // half the height, so 5 gives 10 units.
    return R"({"name": ")" + name + R"(", "fields": {"m_Tag": )" + std::to_string(tag) +
           R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + R"(, "z": -10}}},
           {"class": "Camera", "fields": {"orthographic": )" + (orthographic ? "true" : "false") +
           R"(, "orthographic size": 5, "field of view": 60, "near clip plane": 0.3, "far clip plane": 1000}}]})";
}

// The tolerance takes up the rounding of the camera matrices, and the text tells which conversion
// failed.
void ExpectNear(ZelvoEngine::Vector3 actual, ZelvoEngine::Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}
}  // namespace frameworkplayertests

TEST_F(FrameworkPlayerTest, PointConversionsGoThroughTheMainAndTheWorldCamera)
{
    // The cameras differ in centre and projection, so a conversion that went through the wrong one
    // would give another point.
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
        {"SceneManagerProbe"},
        TaggedCamera("Main Camera", kMainCameraTagValue, 0, 0, false) + "," +
            TaggedCamera("World Camera", gametest::TagValue(Game::kWorldCameraTag), 1, 2, true))));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
    using Game::SceneRefs;
    using ZelvoEngine::Vector3;
    // The screen size is read and not assumed, so the expected points follow from whatever the
    // player runs with.
    const float width = static_cast<float>(ZelvoEngine::Screen::get_width());
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    // The main camera's view of the plane z 0, 10 units in front of it.
    const float halfHeight = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    // Half the height is 10 * tan(30°), about 5.77; on a 16 to 9 screen half the width is then
    // about 10.26.
    const float halfWidth = halfHeight * width / height;

    ExpectNear(SceneRefs::ClampWorldSegmentToViewport(Vector3(1, 1, 0), Vector3(-1, -2, 0)), Vector3(-1, -2, 0),
               "inside the view: the second point");
    // The end point lies outside only while half the width is below 20, so for screens narrower
    // than about 3.46 to 1.
    ExpectNear(SceneRefs::ClampWorldSegmentToViewport(Vector3(0, 0, 0), Vector3(20, 0, 0)), Vector3(halfWidth, 0, 0),
               "leaving to the right: the exit point");
    // Straight down from y 1 to y -19, cut at about -5.77 with x unchanged.
    ExpectNear(SceneRefs::ClampWorldSegmentToViewport(Vector3(0, 1, 0), Vector3(0, -19, 0)), Vector3(0, -halfHeight, 0),
               "leaving downwards");
    // The end point is twice as far out as the corner, so the segment meets the side and the top
    // edge at the same spot, halfway along.
    ExpectNear(SceneRefs::ClampWorldSegmentToViewport(Vector3(0, 0, 0), Vector3(-2 * halfWidth, 2 * halfHeight, 0)),
               Vector3(-halfWidth, halfHeight, 0), "through the corner");

    // Viewport coordinates run from 0 to 1 and count upwards, so 1 is the top edge.
    ExpectNear(SceneRefs::ViewportToWorldOnPlane(0.5f, 1.0f), Vector3(0, halfHeight, 0), "the plane z 0 at the top centre");
    // The centre of the screen gives the camera's x and y, but z is 0 and not the camera's own
    // -10.
    ExpectNear(SceneRefs::ScreenToWorldWithTaggedCamera(width / 2, height / 2), Vector3(1, 2, 0), "the world camera's centre");
    // Zero is the top edge here: the camera's y 2 plus half its height 5 gives 7. Counted from the
    // bottom it would be -3.
    ExpectNear(SceneRefs::GuiToWorld(width / 2, 0), Vector3(1, 7, 0), "a GUI point counts from the top");
}
