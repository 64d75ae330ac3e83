// The presentation behaviours in the player: spawning and replacing prefabs, fading in, effects
// and animations at start and now and then, variants, spinning, bobbing, timed renderers and the
// renderer's queue and sorting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Levels/Bobbing.h"
#include "Game/Levels/EffectPlayer.h"
#include "Game/Levels/FadeFromBlack.h"
#include "Game/Levels/PrefabReplacer.h"
#include "Game/Levels/PrefabSpawner.h"
#include "Game/Levels/RandomAnimationPlayer.h"
#include "Game/Levels/RandomVariant.h"
#include "Game/Levels/RealtimeSpinner.h"
#include "Game/Levels/RenderQueueSetter.h"
#include "Game/Levels/SortingLayerSetter.h"
#include "Game/Levels/TimedRenderer.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace presentationplayertests
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// A ten-second clip "Wave" and an Animation holding it that does not play by itself.
const char* const kWaveClip = R"({"class": "AnimationClip", "id": "wave", "fields": {"m_Name": "Wave", "m_PositionCurves": [
    {"curve": {"m_Curve": [{"time": 0, "value": [0, 0, 0], "inSlope": [0.1, 0, 0], "outSlope": [0.1, 0, 0]},
                           {"time": 10, "value": [1, 0, 0], "inSlope": [0.1, 0, 0], "outSlope": [0.1, 0, 0]}],
               "m_PreInfinity": 2, "m_PostInfinity": 2}, "path": ""}]}})";
// Does not play by itself, so a playing clip proves that one of the tested behaviours started it.
const char* const kAnimation =
    R"({"class": "Animation", "fields": {"m_Animation": {"ref": "wave"}, "m_Animations": [{"ref": "wave"}], "m_PlayAutomatically": false}})";

// The scene holds the objects that need assets, namely materials and an animation clip. The tests
// make the others at run time with Object and add the behaviour under test themselves.
class PresentationPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Cover and Queued each have their own material, so a changed render queue or a fade on
        // one object does not reach the other. Dancer and Performer share the clip, but each has
        // its own Animation to play it.
        const std::string level =
            R"({"name": "Cover", "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "paint"}]}}]},
               {"name": "Queued", "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "queued"}]}}]},
               {"name": "Dancer", "components": [{"class": "Transform"}, )" + std::string(kAnimation) + R"(]},
               {"name": "Performer", "components": [{"class": "Transform"}, )" + std::string(kAnimation) + "]}";
        const std::string assets = std::string(kWaveClip) +
                                   R"(, {"class": "Material", "id": "paint", "fields": {"m_Name": "Paint"}},
                                        {"class": "Material", "id": "queued", "fields": {"m_Name": "Queued"}})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"PrefabSpawner", "FadeFromBlack", "EffectPlayer", "RandomAnimationPlayer", "RandomVariant", "PrefabReplacer",
             "RealtimeSpinner", "Bobbing", "TimedRenderer", "RenderQueueSetter", "SortingLayerSetter"},
            level, {}, assets)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override
    {
        // The time scale and the selected index are global. The spinner test leaves the scale at
        // 0, which would stop scaled time for whatever runs next.
        ZelvoEngine::Time::set_timeScale(1);
        Game::RandomVariant::selectedIndex = 0;
    }

    // The new object is active from the start. A behaviour added to it can still have its fields
    // set before the next RunFrames, which is soon enough for values read at start or later; tests
    // that need them earlier deactivate the object first.
    Ref<GameObject> Object(const char* name, Vector3 at = Vector3(0, 0, 0))
    {
        Ref<GameObject> object = GameObject::Create(Text(name));
        object->get_transform()->set_position(at);
        return object;
    }
    Ref<GameObject> Named(const char* name) { return GameObject::Find(Text(name)); }
};
}  // namespace presentationplayertests

namespace presentationplayertests
{
TEST_F(PresentationPlayerTest, ARandomVariantShowsTheSelectedOneOnlyAndIgnoresAnIndexPastItsEnd)
{
    Ref<Game::RandomVariant> variant = Object("Crate")->AddComponent<Game::RandomVariant>();
    // Filled before a frame runs, so the start code further down draws among three variants and
    // not from an empty list.
    for (int i = 0; i < 3; ++i)
        variant->variants->Add(Object(("Look" + std::to_string(i)).c_str()));
    // Index 2 is the last valid one for three variants. The call activates that one, deactivates
    // the others and returns the chosen object.
    Game::RandomVariant::selectedIndex = 2;
    EXPECT_EQ(variant->ApplySelection(), variant->variants->get_Item(2));
    EXPECT_FALSE(variant->variants->get_Item(0)->get_activeSelf());
    EXPECT_FALSE(variant->variants->get_Item(1)->get_activeSelf());
    EXPECT_TRUE(variant->variants->get_Item(2)->get_activeSelf());

    variant->variants->get_Item(0)->SetActive(true);
    // Index 3 equals the count and so is the first one out of range. The index is shared by all
    // RandomVariant instances, so one with fewer variants than another can meet such a value; it
    // then returns null and leaves the active states alone.
    Game::RandomVariant::selectedIndex = 3;
    EXPECT_FALSE(variant->ApplySelection());
    EXPECT_TRUE(variant->variants->get_Item(0)->get_activeSelf()) << "nothing changes";
    EXPECT_TRUE(variant->variants->get_Item(2)->get_activeSelf());

    // Its start draws the shared index among its variants.
    RunFrames(1);
    EXPECT_GE(Game::RandomVariant::selectedIndex, 0);
    EXPECT_LT(Game::RandomVariant::selectedIndex, 3);
    // An empty list must survive both the draw at start and the call itself, which has nothing to
    // return.
    Ref<Game::RandomVariant> empty = Object("Bare")->AddComponent<Game::RandomVariant>();
    RunFrames(1);
    EXPECT_FALSE(empty->ApplySelection());
}

// The colours it shows are in the demo's frames (the test device draws no shader here).
TEST_F(PresentationPlayerTest, AFadeAtThirtyFramesASecondReachesItsColourInThreeFramesAndGoes)
{
    Ref<GameObject> cover = Named("Cover");
    ASSERT_TRUE(cover);
    Ref<Game::FadeFromBlack> fade = cover->AddComponent<Game::FadeFromBlack>();
    fade->targetColor = ZelvoEngine::Color(1, 0.5f, 0, 0);
    for (int frame = 1; frame <= 2; ++frame)
    {
        // The stall adds a sixtieth of a second to the normal sixtieth, so each frame takes 1/30
        // s. Over a fade of 0.1 s that is a third per frame: progress 1/3, then 2/3, then 1.
        Stall(1.0 / 60);
        RunFrames(1);
        EXPECT_NEAR(fade->progress, frame / 3.0f, 1e-5f);
        EXPECT_TRUE(cover) << "frame " << frame << " is not yet the tenth of a second";
    }
    Stall(1.0 / 60);
    RunFrames(1);
    // At least 1 and not exactly 1, because three added thirds of measured time need not sum to a
    // round number.
    EXPECT_GE(fade->progress, 1.0f);
    // The object is looked at a frame after the fade is complete, when its removal has taken
    // effect. A Ref to a destroyed object then tests as false.
    RunFrames(1);
    EXPECT_FALSE(cover) << "removed once there";
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}

TEST_F(PresentationPlayerTest, BobbingCapturesItsFirstPlaceAndHasNoOffsetAtElapsedFive)
{
    Ref<GameObject> buoy = Object("Buoy", Vector3(1, 2, 3));
    Ref<Game::Bobbing> bobbing = buoy->AddComponent<Game::Bobbing>();
    bobbing->amplitude = Vector3(0, 1, 0);
    bobbing->frequency = 2;
    // Moved after the behaviour was added but before its first frame. An origin taken at the
    // moment of adding would have x = 1, not 4.
    buoy->get_transform()->set_position(Vector3(4, 2, 3));
    RunFrames(1);
    EXPECT_FLOAT_EQ(bobbing->origin.x, 4) << "the first frame after start captures the position";
    // The offset is amplitude * sin(frequency * (elapsed - 5)). With elapsed 0 and frequency 2
    // that is sin(-10), about 0.544, so y is about 2.544.
    EXPECT_NEAR(buoy->get_transform()->get_position().y, 2 + std::sin(-10.0f), 1e-5f);
    // At 5 the sine is taken of 0, so the object sits exactly at its origin. This holds because
    // the offset is worked out before elapsed moves on; a sixtieth more would already lift y by
    // about 0.03.
    bobbing->elapsed = 5;
    RunFrames(1);
    EXPECT_FLOAT_EQ(buoy->get_transform()->get_position().y, 2);
    EXPECT_FLOAT_EQ(buoy->get_transform()->get_position().x, 4);
}

TEST_F(PresentationPlayerTest, ATimedRendererHidesAfterItsDurationFromItsStart)
{
    Ref<GameObject> flash = Object("Flash");
    Ref<ZelvoEngine::Renderer> renderer = flash->AddComponent<ZelvoEngine::MeshRenderer>();
    // 0.25 s are 15 frames at 60 a second. The checks after 10 and 18 frames, about 0.17 s and 0.3
    // s, keep clear of the limit, so a frame more or less at the start does not matter.
    flash->AddComponent<Game::TimedRenderer>()->duration = 0.25f;
    RunFrames(10);
    EXPECT_TRUE(renderer->get_enabled());
    RunFrames(8);
    EXPECT_FALSE(renderer->get_enabled());
}

TEST_F(PresentationPlayerTest, APrefabSpawnerWithoutAPrefabOnlyAppliesItsRendererSetting)
{
    Ref<GameObject> host = Object("Host", Vector3(5, 1, 0));
    host->get_transform()->set_rotation(ZelvoEngine::Quaternion::Euler(0, 0, 90));
    Ref<ZelvoEngine::Renderer> renderer = host->AddComponent<ZelvoEngine::MeshRenderer>();
    // Inactive while the spawner is added, so its fields are set before its first activation runs
    // any code. The two hosts below are handled the same way.
    host->SetActive(false);
    Ref<Game::PrefabSpawner> spawner = host->AddComponent<Game::PrefabSpawner>();
    spawner->rendererEnabled = false;
    host->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(renderer->get_enabled());
    EXPECT_EQ(host->get_transform()->get_childCount(), 0);
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);

    // An ordinary scene object serves as the prefab. Its copies can be told apart by the "(Clone)"
    // in their names, which the count at the end uses.
    Ref<GameObject> spark = Object("Spark", Vector3(0, -50, 0));
    Ref<GameObject> attached = Object("Attached", Vector3(2, 2, 0));
    attached->SetActive(false);
    attached->AddComponent<Game::PrefabSpawner>()->prefab = spark;
    Ref<GameObject> loose = Object("Loose", Vector3(-3, 0, 0));
    loose->SetActive(false);
    Ref<Game::PrefabSpawner> looseSpawner = loose->AddComponent<Game::PrefabSpawner>();
    looseSpawner->prefab = spark;
    // The copy still appears but gets no parent here. Loose therefore has no child, while the
    // count of clones is two.
    looseSpawner->attachToSelf = false;
    attached->SetActive(true);
    loose->SetActive(true);
    RunFrames(1);
    ASSERT_EQ(attached->get_transform()->get_childCount(), 1);
    EXPECT_FLOAT_EQ(attached->get_transform()->GetChild(0)->get_position().x, 2);
    EXPECT_EQ(loose->get_transform()->get_childCount(), 0);
    EXPECT_EQ(CountObjectsNamed("Spark(Clone)"), 2);
}

TEST_F(PresentationPlayerTest, APrefabReplacerPutsItsPrefabInItsPlaceAndGoes)
{
    Ref<GameObject> parent = Object("Shelf", Vector3(10, 0, 0));
    Ref<GameObject> placeholder = Object("Placeholder");
    placeholder->get_transform()->set_parent(parent->get_transform());
    // Set after the parent, because local values are relative to it. With the shelf at x = 10 the
    // placeholder stands at world x = 11.
    placeholder->get_transform()->set_localPosition(Vector3(1, 2, 3));
    placeholder->get_transform()->set_localScale(Vector3(2, 2, 2));
    // The prefab's own position of (0, -40, 0) must not survive. The copy takes the parent, local
    // position and local scale of the placeholder.
    placeholder->AddComponent<Game::PrefabReplacer>()->prefab = Object("Vase", Vector3(0, -40, 0));
    // Two frames give both the replacement and the removal of the placeholder time to take effect.
    RunFrames(2);
    EXPECT_FALSE(placeholder);
    ASSERT_EQ(parent->get_transform()->get_childCount(), 1);
    Ref<ZelvoEngine::Transform> vase = parent->get_transform()->GetChild(0);
    EXPECT_FLOAT_EQ(vase->get_localPosition().y, 2);
    EXPECT_FLOAT_EQ(vase->get_localScale().x, 2);
    EXPECT_FLOAT_EQ(vase->get_position().x, 11);
}

TEST_F(PresentationPlayerTest, ARealtimeSpinnerTurnsClockwiseByRealTimeEvenWhilePaused)
{
    Ref<GameObject> wheel = Object("Wheel");
    Ref<Game::RealtimeSpinner> spinner = wheel->AddComponent<Game::RealtimeSpinner>();
    // Lets the spinner start and note the real time before the game time is stopped, so the turn
    // measured below covers just the six frames.
    RunFrames(1);
    ZelvoEngine::Time::set_timeScale(0);
    const float before = wheel->get_transform()->get_eulerAngles().z;
    RunFrames(6);
    float turned = before - wheel->get_transform()->get_eulerAngles().z;
    // Euler angles stay within 0 to 360, so a clockwise turn through zero makes the difference
    // negative. From 0.5 to 351.5 degrees it is -351, and adding 360 gives the true 9.
    if (turned < 0)
        turned += 360;
    EXPECT_NEAR(turned, 90.0f * 6 / 60, 1e-2f) << "9 degrees in a tenth of a second, clockwise";
    EXPECT_NEAR(spinner->lastTime, ZelvoEngine::Time::get_realtimeSinceStartup(), 1e-4f);
}

TEST_F(PresentationPlayerTest, AnimationsPlayAtStartAndNowAndThenUnlessAlreadyPlaying)
{
    Ref<GameObject> performer = Named("Performer");
    ASSERT_TRUE(performer);
    Ref<ZelvoEngine::Animation> performance = performer->GetComponent<ZelvoEngine::Animation>();
    performer->AddComponent<Game::EffectPlayer>()->clipName = Text("Wave");
    Ref<GameObject> sparks = Object("Sparks");
    Ref<ZelvoEngine::ParticleSystem> particles = sparks->AddComponent<ZelvoEngine::ParticleSystem>();
    // Stopped first, so that the effect found playing later was started by the EffectPlayer.
    particles->Stop();
    // Has no clip name and no Animation beside it, so the particle effect must start without
    // either.
    sparks->AddComponent<Game::EffectPlayer>();
    RunFrames(1);
    EXPECT_TRUE(performance->IsPlaying(Text("Wave"))) << "its clip plays at start";
    EXPECT_TRUE(particles->get_isPlaying()) << "and its particle effect";

    Ref<GameObject> dancer = Named("Dancer");
    Ref<ZelvoEngine::Animation> dance = dancer->GetComponent<ZelvoEngine::Animation>();
    Ref<Game::RandomAnimationPlayer> repeat = dancer->AddComponent<Game::RandomAnimationPlayer>();
    repeat->clipName = Text("Wave");
    // Equal limits take the chance out of the wait: it is exactly 0.5 s, or 30 frames. The checks
    // follow after 27 and after 33 frames, three to either side.
    repeat->minDelay = repeat->maxDelay = 0.5f;
    RunFrames(27);
    EXPECT_FALSE(dance->get_isPlaying()) << "before the wait";
    RunFrames(6);
    EXPECT_TRUE(dance->IsPlaying(Text("Wave"))) << "after it";

    Ref<GameObject> source = Object("Source");
    source->AddComponent<ZelvoEngine::Animation>();
    Ref<Game::RandomAnimationPlayer> bad = source->AddComponent<Game::RandomAnimationPlayer>();
    // NaN passes ordinary range comparisons, because each of them is false for it, so it needs a
    // test of its own. It becomes the default of 2, while the negative maximum is raised to 0.
    bad->minDelay = std::nanf("");
    bad->maxDelay = -1;
    RunFrames(3);
    EXPECT_FLOAT_EQ(bad->minDelay, 2) << "not a number: the default";
    EXPECT_FLOAT_EQ(bad->maxDelay, 0);
    // The line appears once although three frames have run, so the values are corrected once and
    // not reported in each frame.
    EXPECT_EQ(m_Log.CountContaining("Source: minDelay"), 1u);
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}

TEST_F(PresentationPlayerTest, TheRenderQueueIsReadEveryFrameAndSetOnceWhenAsked)
{
    Ref<GameObject> queued = Named("Queued");
    ASSERT_TRUE(queued);
    Ref<Game::RenderQueueSetter> setter = queued->AddComponent<Game::RenderQueueSetter>();
    // A target alone changes nothing. Without applyPending the frame below just copies the
    // material's present queue into currentQueue.
    setter->targetQueue = 3100;
    RunFrames(1);
    Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(queued->get_renderer()->get_sharedMaterial());
    EXPECT_EQ(setter->currentQueue, material->get_renderQueue());
    // Works as a one-time request: the setter writes the target to the material and clears the
    // flag, so later changes to the queue from elsewhere are not overwritten.
    setter->applyPending = true;
    RunFrames(1);
    EXPECT_EQ(material->get_renderQueue(), 3100);
    EXPECT_FALSE(setter->applyPending);
    // The value read is checked a frame after the write, so the test does not depend on which of
    // the two the setter does first within a frame.
    RunFrames(1);
    EXPECT_EQ(setter->currentQueue, 3100);

    Ref<Game::SortingLayerSetter> sorting = queued->AddComponent<Game::SortingLayerSetter>();
    sorting->order = 7;
    RunFrames(1);
    EXPECT_EQ(queued->get_renderer()->get_sortingOrder(), 7);
}
}  // namespace presentationplayertests
