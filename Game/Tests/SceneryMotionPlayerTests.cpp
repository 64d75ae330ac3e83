// Ambient scenery motion in the player: drifting clouds that wrap round, the spawner that fills the
// sky with them, hovering objects, and sound objects that remove themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/Contraption/LevelObjects/ParallaxLayers.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/BackgroundSpawner.h"
#include "Game/Utility/DestroyWhenSilent.h"
#include "Game/Utility/HorizontalDrifter.h"
#include "Game/Utility/HoverMotion.h"
#include "Game/Utility/LocalHorizontalDrifter.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"

namespace scenerymotionplayertests
{
using managed::Ref;
using ZelvoEngine::Vector3;

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// The scene holds nothing but a ground object; the tests build clouds, signs and sounds in code
// and then count frames. A frame is a sixtieth of a second, which is where the expected distances
// come from: speed 10 moves an object by about 0.167 a frame. Spawner and Cloud prepare the
// objects for the spawner tests.
class SceneryMotionPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"BackgroundSpawner", "HorizontalDrifter", "LocalHorizontalDrifter", "HoverMotion", "DestroyWhenSilent",
             "ParallaxLayers", "TransformSnapshot"},
            R"({"name": "Ground", "components": [{"class": "Transform"}]})")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    // The time scale is global, and the pause test leaves it at 0, which would freeze the motion
    // in later tests.
    void TearDown() override { ZelvoEngine::Time::set_timeScale(1); }

    // The place is in world space even under a parent. Right, put at 1499.9 below a parent at 500,
    // ends up with a local x of 999.9.
    Ref<ZelvoEngine::GameObject> Object(const char* name, Vector3 at, const Ref<ZelvoEngine::GameObject>& parent = nullptr)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text(name));
        if (parent)
            object->get_transform()->set_parent(parent->get_transform());
        object->get_transform()->set_position(at);
        return object;
    }
    // A cloud prefab: an object of the scene, far from the sky.
    Ref<ZelvoEngine::Transform> Cloud(const char* name, bool drifts = true)
    {
        Ref<ZelvoEngine::GameObject> prefab = Object(name, Vector3(0, -1000, 0));
        if (drifts)
            prefab->AddComponent<Game::HorizontalDrifter>();
        return prefab->get_transform();
    }
    // The host is switched off before the component is added, so the spawner does not start with
    // an empty list and default sizes. The test turns it on when the settings are complete.
    // Entries of prefabs may be null, which one test relies on.
    Ref<Game::BackgroundSpawner> Spawner(const std::vector<Ref<ZelvoEngine::Transform>>& prefabs, int32_t count)
    {
        Ref<ZelvoEngine::GameObject> host = Object("Sky", Vector3(100, 20, 50));
        host->SetActive(false);
        Ref<Game::BackgroundSpawner> spawner = host->AddComponent<Game::BackgroundSpawner>();
        for (const Ref<ZelvoEngine::Transform>& prefab : prefabs)
            spawner->prefabs->Add(prefab);
        spawner->count = count;
        spawner->halfWidth = 300;
        spawner->halfHeight = 10;
        spawner->depth = 40;
        return spawner;
    }
    static float X(const Ref<ZelvoEngine::GameObject>& object) { return object->get_transform()->get_position().x; }
};
}  // namespace scenerymotionplayertests

namespace scenerymotionplayertests
{

TEST_F(SceneryMotionPlayerTest, ADrifterLeavingItsBandAheadOfItsMotionComesRoundAtTheRearEdge)
{
    // The band is centred on the parent: 500 plus or minus 1000 gives -500 to 1500.
    Ref<ZelvoEngine::GameObject> parent = Object("Band", Vector3(500, 0, 0));
    Ref<ZelvoEngine::GameObject> right = Object("Right", Vector3(1499.9f, 3, 0), parent);
    Ref<Game::HorizontalDrifter> rightward = right->AddComponent<Game::HorizontalDrifter>();
    rightward->speed = 10;
    rightward->bound = 1000;
    Ref<ZelvoEngine::GameObject> left = Object("Left", Vector3(-499.9f, 3, 0), parent);
    Ref<Game::HorizontalDrifter> leftward = left->AddComponent<Game::HorizontalDrifter>();
    leftward->speed = -10;
    leftward->bound = 1000;
    // One frame takes the right one from 1499.9 to about 1500.07, just past the edge. It lands
    // exactly on the far edge, so the overshoot is dropped and not carried over.
    RunFrames(1);
    EXPECT_FLOAT_EQ(X(right), -500) << "past 1500 it jumps to the band's left edge";
    EXPECT_FLOAT_EQ(X(left), 1500) << "a leftward drifter wraps to the right edge";
    // Six frames at speed 10 make one unit, inwards from the edge on either side.
    RunFrames(6);
    EXPECT_NEAR(X(right), -499, 1e-3f) << "and drifts on";
    EXPECT_NEAR(X(left), 1499, 1e-3f);
    EXPECT_FLOAT_EQ(right->get_transform()->get_position().y, 3);
}

TEST_F(SceneryMotionPlayerTest, ALocalDrifterWrapsInItsParentsSpace)
{
    Ref<ZelvoEngine::GameObject> parent = Object("Band", Vector3(40, 0, 0));
    parent->get_transform()->set_localScale(Vector3(2, 2, 2));
    Ref<ZelvoEngine::GameObject> cloud = Object("Cloud", Vector3(0, 0, 0), parent);
    // Replaces the local position that followed from the world position given above; under this
    // shifted and scaled parent that would have been -20.
    cloud->get_transform()->set_localPosition(Vector3(4.95f, 1, 0));
    Ref<Game::LocalHorizontalDrifter> drifter = cloud->AddComponent<Game::LocalHorizontalDrifter>();
    drifter->speed = 6;
    drifter->bound = 5;
    // A step of 0.1 takes the local x from 4.95 to 5.05, beyond 5, so it wraps to -5. In the world
    // that is 40 + 2 * -5 = 30.
    RunFrames(1);
    EXPECT_FLOAT_EQ(cloud->get_transform()->get_localPosition().x, -5);
    EXPECT_FLOAT_EQ(X(cloud), 30) << "the band is the parent's, scaled with it";
}

TEST_F(SceneryMotionPlayerTest, DriftSettingsThatAreNotNumbersAreReplacedAndReported)
{
    Ref<ZelvoEngine::GameObject> cloud = Object("Cloud", Vector3(0, 0, 0));
    Ref<Game::HorizontalDrifter> drifter = cloud->AddComponent<Game::HorizontalDrifter>();
    // A NaN speed would turn the position into NaN at the first step, and as comparisons with NaN
    // are false the wrap would never catch it.
    drifter->speed = std::numeric_limits<float>::quiet_NaN();
    drifter->bound = -4;
    // Two frames, so that a message repeated on each frame would show up as a count above 1.
    RunFrames(2);
    EXPECT_FLOAT_EQ(drifter->speed, 10);
    EXPECT_FLOAT_EQ(drifter->bound, 0);
    EXPECT_EQ(m_Log.CountContaining("Cloud: speed"), 1u);
    EXPECT_EQ(m_Log.CountContaining("Cloud: bound"), 1u);
    EXPECT_TRUE(std::isfinite(X(cloud)));
}

TEST_F(SceneryMotionPlayerTest, HoverWithAllSpeedsZeroHoldsItsPlaceAndScalesByTheStartPulse)
{
    Ref<ZelvoEngine::GameObject> sign = Object("Sign", Vector3(2, 3, 4));
    sign->get_transform()->set_localScale(Vector3(1, 2, 1));
    Ref<Game::HoverMotion> hover = sign->AddComponent<Game::HoverMotion>();
    // The amplitude is set but the bob speed is not, so the height must stay at 3 whatever the
    // amplitude is.
    hover->bobAmplitude = 3;
    RunFrames(4);
    const Vector3 at = sign->get_transform()->get_position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 3);
    // The pulse starts at phase 1 and not 0, so even a still object is scaled, here by about 2.26.
    // The factor applies to the authored scale: y becomes 2 * 2.26. After four frames it is still
    // the same factor, so it must not build up from frame to frame.
    const float pulse = 1 + 1.5f * std::sin(1.0f);
    EXPECT_NEAR(sign->get_transform()->get_localScale().x, pulse, 1e-5f);
    EXPECT_NEAR(sign->get_transform()->get_localScale().y, 2 * pulse, 1e-5f);
}

TEST_F(SceneryMotionPlayerTest, RealTimeHoverKeepsMovingWhilePausedAndTakesAFixedStepAfterAStall)
{
    Ref<ZelvoEngine::GameObject> sign = Object("Sign", Vector3(0, 0, 0));
    Ref<Game::HoverMotion> hover = sign->AddComponent<Game::HoverMotion>();
    hover->useRealTime = true;
    hover->bobSpeed = 1;
    hover->bobAmplitude = 1;
    Ref<ZelvoEngine::GameObject> visor = Object("Visor", Vector3(0, 0, 0), sign);
    RunFrames(1);
    ZelvoEngine::Time::set_timeScale(0);
    const float before = hover->bobPhase;
    // Six frames of real time add 0.1 to the phase at bob speed 1, although scaled time stands
    // still.
    RunFrames(6);
    EXPECT_NEAR(hover->bobPhase - before, 6.0f / 60, 1e-4f) << "real time goes on at time scale 0";
    EXPECT_GT(sign->get_transform()->get_position().y, 0);

    const float beforeStall = hover->bobPhase;
    // Half a second passes before the next frame. The phase moves on by 0.05 and not by 0.5, so
    // the sign does not leap after a hitch.
    Stall(0.5);
    RunFrames(1);
    EXPECT_NEAR(hover->bobPhase - beforeStall, 0.05f, 1e-5f);

    // Past the top the sign sinks, and its child tilts towards 50 degrees.
    hover->bobPhase = 2.0f;
    // A sine peaks at about 1.57, so from phase 2.0 both frames carry the sign downwards.
    RunFrames(2);
    EXPECT_GT(visor->get_transform()->get_eulerAngles().x, 0.1f);
    EXPECT_NEAR(visor->get_transform()->get_eulerAngles().y, 0, 1e-3f);
}

TEST_F(SceneryMotionPlayerTest, TheSpawnerPlacesItsCloudsInTheVolumeTheSameWayForTheSameSeed)
{
    std::vector<Vector3> first;
    for (int run = 0; run < 2; ++run)
    {
        // The generator is shared, so it is seeded again in each run before the spawner is
        // switched on and draws from it.
        ZelvoEngine::Random::set_seed(99);
        Ref<Game::BackgroundSpawner> spawner = Spawner({Cloud("A"), Cloud("B")}, 5);
        spawner->driftSpeed = -3;
        spawner->get_gameObject()->SetActive(true);
        RunFrames(1);
        ASSERT_EQ(spawner->spawned->get_Count(), 5);
        for (int32_t i = 0; i < 5; ++i)
        {
            Ref<ZelvoEngine::Transform> clone = spawner->spawned->get_Item(i);
            EXPECT_EQ(clone->get_parent(), spawner->get_transform());
            Ref<Game::HorizontalDrifter> drifter = clone->GetComponent<Game::HorizontalDrifter>();
            ASSERT_TRUE(drifter);
            // The clouds were made with the drifter's default settings; speed and bound come from
            // the spawner, the bound being its halfWidth.
            EXPECT_FLOAT_EQ(drifter->speed, -3);
            EXPECT_FLOAT_EQ(drifter->bound, 300);
            const Vector3 local = clone->get_position() - spawner->get_transform()->get_position();
            // The slack covers the drift of the first frame: speed -3 moves a cloud by 0.05, which
            // can carry one placed at the edge slightly past 300.
            EXPECT_LE(std::fabs(local.x), 300.1f);
            EXPECT_LE(std::fabs(local.y), 10);
            // Depth runs one way from the spawner, from 0 to 40, while x and y spread to both
            // sides.
            EXPECT_GE(local.z, 0);
            EXPECT_LE(local.z, 40);
            if (run == 0)
                first.push_back(clone->get_position());
            else
            {
                const Vector3 again = clone->get_position();
                // Compared exactly and not with a tolerance: the same seed and the same number of
                // frames must give identical floats.
                EXPECT_EQ(again.x, first[size_t(i)].x) << i;
                EXPECT_EQ(again.y, first[size_t(i)].y) << i;
                EXPECT_EQ(again.z, first[size_t(i)].z) << i;
            }
        }
        // Switches this sky off so that its clouds do not go on drifting during the second run.
        spawner->get_gameObject()->SetActive(false);
    }
    EXPECT_EQ(m_Log.CountContaining("no parallax layers"), 2u) << "one warning a spawner without a scroller";
}

TEST_F(SceneryMotionPlayerTest, AFollowingSpawnerRidesOnTheParallaxLayersAsAWhole)
{
    Ref<ZelvoEngine::GameObject> view = Object("View", Vector3(0, 0, -10));
    Ref<Game::ParallaxLayers> layers = view->AddComponent<Game::ParallaxLayers>();
    Ref<Game::BackgroundSpawner> spawner = Spawner({Cloud("A", false)}, 2);
    spawner->get_gameObject()->SetActive(true);
    RunFrames(1);
    // One entry for two clouds: the spawner registers its own object, and the clouds move along as
    // its children.
    ASSERT_EQ(layers->extraObjects->get_Count(), 1);
    EXPECT_EQ(layers->extraObjects->get_Item(0).layerObject, spawner->get_gameObject());
    EXPECT_EQ(m_Log.CountContaining("has no drifter"), 1u) << "one warning for the clouds that stand still";
    EXPECT_EQ(spawner->spawned->get_Count(), 2);
    // Moved after the spawner has registered, so the layers see a shift of 25. With factor 1 the
    // sky takes all of it: 100 + 25 = 125.
    view->get_transform()->set_position(Vector3(25, 0, -10));
    RunFrames(1);
    EXPECT_FLOAT_EQ(X(spawner->get_gameObject()), 125) << "factor 1 keeps the sky still on screen";
}

TEST_F(SceneryMotionPlayerTest, ASpawnerWithoutPrefabsMakesNothingAndCapsItsCount)
{
    Ref<Game::BackgroundSpawner> spawner = Spawner({}, 10000000);
    // Without following there is no search for parallax layers, so that warning stays out of this
    // test.
    spawner->followCamera = false;
    spawner->get_gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(spawner->spawned->get_Count(), 0);
    // The cap applies even when there is nothing to spawn.
    EXPECT_EQ(spawner->count, Game::BackgroundSpawner::kMaxCount);
    EXPECT_EQ(m_Log.CountContaining("no prefabs to spawn"), 1u);

    // A list with one null entry is not an empty list: it gets a different message, once and not
    // for each of the three clouds asked for.
    Ref<Game::BackgroundSpawner> gaps = Spawner({nullptr}, 3);
    gaps->followCamera = false;
    gaps->get_gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(gaps->spawned->get_Count(), 0);
    EXPECT_EQ(m_Log.CountContaining("prefab entry is empty"), 1u);
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}

TEST_F(SceneryMotionPlayerTest, ASilentSoundObjectRemovesItselfAndOneWithoutASourceStays)
{
    Ref<ZelvoEngine::GameObject> sound = Object("Sound", Vector3(0, 0, 0));
    // The source has no clip and is never played, so it counts as silent from the start.
    sound->AddComponent<ZelvoEngine::AudioSource>();
    sound->AddComponent<Game::DestroyWhenSilent>();
    Ref<ZelvoEngine::GameObject> plain = Object("Plain", Vector3(0, 0, 0));
    plain->AddComponent<Game::DestroyWhenSilent>();
    RunFrames(2);
    // A reference to a destroyed engine object tests as false, although the variable itself was
    // never cleared.
    EXPECT_FALSE(sound);
    EXPECT_TRUE(plain);
}
}  // namespace scenerymotionplayertests
