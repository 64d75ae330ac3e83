// The currency counter in the player: the step sizes for a difference, snapping and counting with
// the looping sound's pitch, the two-second hold after it becomes interactive, the coins it spawns
// and the configuration's string switch, which hides it and spawns nothing.
#include <gtest/gtest.h>

#include "Game/Contraption/CoinSpawner.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/CurrencyCounter.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"

namespace currencycounterplayertests
{
// Holds the counting sound's prefab for the test to put into the game data.
class CountingSoundBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CountingSoundBank, ZelvoEngine::MonoBehaviour)
public:
    // The prefab can be referenced from scene data only by a component's field, so this one
    // carries it: the scene fills it with "Count.source" and SetUp copies it into the sound
    // library.
    managed::Ref<ZelvoEngine::AudioSource> counting;
};
}  // namespace currencycounterplayertests

// The class name given here has to match the script name in the fixture's Compile list and in its
// "Bank" object, and the field name has to match the scene's "counting" key.
MANAGED_REGISTER(currencycounterplayertests::CountingSoundBank, Game::kGameImage, "", "CountingSoundBank")
{
    MANAGED_FIELD(counting);
}

namespace currencycounterplayertests
{
using Game::CurrencyCounter;
using Game::ProgressStore;
using managed::Ref;
using managed::String;

// Gives every test a freshly started player whose counter shows 250 coins, so the differences in
// the tests are worked out from 250.
class CurrencyCounterPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Labels is wired by reference, while Sparkle and ClickArea appear only as named children.
        // The BoxCollider is there for the test that switches interactivity, and the label needs
        // the digits font.
        const std::string counterObject = R"({"name": "Counter", "components": [{"class": "Transform"}, {"class": "BoxCollider"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "CurrencyCounter.script"},
                "Labels": [{"ref": "counterLabel"}]}},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "CoinSpawner.script"}}}],
          "children": [
            {"name": "Label", "id": "counterLabel", "components": [{"class": "MeshRenderer"}, {"class": "TextMesh", "fields": {"m_Font": {"ref": "digits"}}}]},
            {"name": "Sparkle"}, {"name": "ClickArea"}]})";
        // Origin stands at x = 4, y = 0; the coin tests spawn from it and the placement test
        // measures its offsets against it.
        const std::string scene = gametest::ScriptObject("Config", "GameConfig") + "," +
                                  gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Sound", "SoundPlayer") + "," +
                                  gametest::ScriptObject("Bank", "CountingSoundBank", R"("counting": {"ref": "Count.source"})") +
                                  "," + R"({"name": "Origin", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [4, 0, 0]}}]},)" +
                                  counterObject;
        // An ASSERT inside a helper leaves only that helper. This wrapper makes SetUp return as
        // well, and googletest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameConfig", "SaveFileStoreHost", "SoundPlayer", "CountingSoundBank", "CurrencyCounter", "CoinSpawner"}, scene, {},
            gametest::SilentClip("Count.clip", "count", 1) + "," + menutest::FontAsset("digits", 16), gametest::SoundPrefab("Count"))));
        // The store is opened and filled before Start because the counter takes its first amount
        // from it as it starts.
        ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        ProgressStore::SetCoins(250);
        ASSERT_NO_FATAL_FAILURE(Start());
        // This frame counts toward timings measured from the start, such as the sparkle's.
        RunFrames(1);
        counter = CurrencyCounter::Instance;
        ASSERT_TRUE(counter);
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->soundLibrary = managed::New<Game::SoundLibrary>();
        data->soundLibrary->countingLoop = Find<CountingSoundBank>("Bank")->counting;
        Game::SceneRefs::gameData = data;
    }
    // Runs even when SetUp failed halfway. The log is checked after quitting so that exceptions
    // thrown during shutdown count too, and the statics are cleared last because they outlive the
    // player and would reach the next test.
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        CurrencyCounter::ResetStatics();
        ProgressStore::Store = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::GameConfig::instance = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }
    // Reads the text on the first label, which the tests compare separately from ShownValue.
    std::string Label() { return (*counter->Labels)[0]->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(); }
    // Frames until the shown value changes (at most `limit`); the frames run.
    int FramesUntilAStep(int limit)
    {
        // Counting starts from the value at the call, so a result of 1 means the very next frame
        // made the step. No change within the limit gives -1, which fails the callers' checks.
        const int32_t before = counter->ShownValue;
        for (int frame = 1; frame <= limit; ++frame)
        {
            RunFrames(1);
            if (counter->ShownValue != before)
                return frame;
        }
        return -1;
    }

    Ref<CurrencyCounter> counter;
};

TEST_F(CurrencyCounterPlayerTest, AStepGrowsWithTheDifference)
{
    struct Case
    {
        int32_t difference, low, high;
    };
    // The rows sit on both sides of each threshold: 1001 and 1000, 101 and 100, 21 and 20, 6 and
    // 5. In every row the largest step is no more than the difference, so a step cannot overshoot.
    const Case cases[] = {{1001, 500, 999}, {1000, 50, 99}, {101, 50, 99}, {100, 10, 19}, {21, 10, 19},
                          {20, 1, 4},       {6, 1, 4},      {5, 1, 1},     {1, 1, 1}};
    // Steps vary within a range, so each row is drawn 200 times. This checks the bounds, not that
    // both ends are reached.
    for (const Case& c : cases)
        for (int draw = 0; draw < 200; ++draw)
        {
            const int32_t step = CurrencyCounter::StepFor(c.difference);
            ASSERT_GE(step, c.low) << c.difference;
            ASSERT_LE(step, c.high) << c.difference;
        }
}

TEST_F(CurrencyCounterPlayerTest, ARefreshWithSnapShowsTheAmountAtOnceWithoutSound)
{
    EXPECT_EQ(Label(), "250") << "the start shows the stored amount";
    ProgressStore::SetCoins(1234);
    counter->Refresh(true);
    EXPECT_EQ(counter->ShownValue, 1234);
    EXPECT_EQ(Label(), "1234");
    // Gives a count a few frames in which to begin; neither the sound nor the value may move.
    RunFrames(3);
    EXPECT_FALSE(counter->CountingSound);
    EXPECT_EQ(counter->ShownValue, 1234);
}

TEST_F(CurrencyCounterPlayerTest, WithoutSnapItCountsInStepsWithTheLoopsPitchMovingUpOrDown)
{
    // A difference of 1001 falls in the largest band. Its first step is at most 999, so at least 2
    // coins remain and a second step must follow.
    ProgressStore::SetCoins(250 + 1001);
    counter->Refresh(false);
    ASSERT_EQ(FramesUntilAStep(2), 1) << "the refresh lets counting start at once";
    const int32_t first = counter->ShownValue - 250;
    EXPECT_GE(first, 500);
    EXPECT_LE(first, 999);
    ASSERT_TRUE(counter->CountingSound) << "the loop plays while counting";
    // The next step waits for 0.02 s: one frame of a sixtieth of a second is too soon.
    EXPECT_EQ(FramesUntilAStep(3), 2);
    const float upPitch = counter->CountingSound->get_pitch();
    EXPECT_GT(upPitch, 1.0f);
    EXPECT_LE(upPitch, 1.5f);
    // Keeps the source reachable after the counter drops its own reference, so its reset pitch and
    // stopped state can still be checked.
    Ref<ZelvoEngine::AudioSource> sound = counter->CountingSound;
    // Two seconds, room for about sixty steps at one step every two frames.
    RunFrames(120);
    EXPECT_EQ(counter->ShownValue, 1251) << "settled on the amount, never past it";
    EXPECT_EQ(Label(), "1251");
    EXPECT_FALSE(counter->CountingSound) << "stopped once the amount is shown";
    EXPECT_EQ(sound->get_pitch(), 1.0f);
    EXPECT_FALSE(sound->get_isPlaying());

    // Now 251 down from 1251. Steps here are 50 to 99, and four frames fit two of them, at most
    // 198, so the loop is still playing when its pitch is read.
    ProgressStore::SetCoins(1000);
    counter->Refresh(false);
    RunFrames(4);
    ASSERT_TRUE(counter->CountingSound);
    EXPECT_LT(counter->CountingSound->get_pitch(), 1.0f) << "counting down";
    EXPECT_GE(counter->CountingSound->get_pitch(), 0.8f);
}

TEST_F(CurrencyCounterPlayerTest, AfterBecomingInteractiveNoStepRunsForTwoSeconds)
{
    Ref<ZelvoEngine::GameObject> clickArea = counter->ClickArea->get_gameObject();
    counter->SetInteractive(false);
    EXPECT_FALSE(clickArea->get_activeSelf());
    EXPECT_FALSE(counter->get_collider()->get_enabled());

    // The hold is started last, after a refresh that by itself would let a step run in the next
    // frame.
    ProgressStore::SetCoins(300);
    counter->Refresh(false);
    counter->SetInteractive(true);
    EXPECT_TRUE(clickArea->get_activeSelf());
    EXPECT_TRUE(counter->get_collider()->get_enabled());
    // The limit lies well beyond the expected 120 frames, so a late step is reported with its real
    // frame count.
    const int frames = FramesUntilAStep(200);
    EXPECT_GE(frames, 119) << "2 s at 60 frames a second";
    EXPECT_LE(frames, 121);
}

TEST_F(CurrencyCounterPlayerTest, SpawnedCoinsFlyInAndTheCounterRefreshesWhenTheLastArrives)
{
    Ref<ZelvoEngine::Transform> origin = ZelvoEngine::GameObject::Find(String::FromUtf8("Origin"))->get_transform();
    Ref<Game::CoinSpawner> spawner = counter->get_CoinSpawner();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->owner.Get(), counter.Get());
    // Zero and negative amounts must spawn nothing and leave the in-flight count at 0.
    counter->SpawnCoins(origin, 0, 0);
    counter->SpawnCoins(origin, -3, 0);
    EXPECT_EQ(spawner->get_CoinsInFlight(), 0);

    // The stored amount is set first and equals 250 plus the three coins, so arrivals and store
    // agree on 253.
    ProgressStore::SetCoins(253);
    counter->SpawnCoins(origin, 3, 0);
    EXPECT_EQ(spawner->get_CoinsInFlight(), 3);
    // The two halves bracket the flight: all three coins are still flying after 0.5 s and all have
    // landed after 1 s.
    RunFrames(30);
    EXPECT_EQ(spawner->get_CoinsInFlight(), 3) << "half a second into their flight";
    RunFrames(30);
    EXPECT_EQ(spawner->get_CoinsInFlight(), 0);
    EXPECT_EQ(counter->TargetValue, 253) << "three arrivals, then the stored amount";
}

TEST_F(CurrencyCounterPlayerTest, TheStringSwitchKeepsTheCounterHiddenAndSpawnsNothing)
{
    // Shows that SetVisible works both ways before the string is changed.
    counter->SetVisible(false);
    EXPECT_FALSE(counter->get_gameObject()->get_activeSelf());
    counter->SetVisible(true);
    EXPECT_TRUE(counter->get_gameObject()->get_activeSelf());

    Game::GameConfig::get_Instance()->Data->StringA = String::FromUtf8("variant");
    // The counter is active at this point, so asking to show it must itself hide it.
    counter->SetVisible(true);
    EXPECT_FALSE(counter->get_gameObject()->get_activeSelf());
    Ref<ZelvoEngine::Transform> origin = ZelvoEngine::GameObject::Find(String::FromUtf8("Origin"))->get_transform();
    // A positive amount, which would otherwise put coins in flight.
    counter->SpawnCoins(origin, 5, 0);
    EXPECT_EQ(counter->get_CoinSpawner()->get_CoinsInFlight(), 0);
}

TEST_F(CurrencyCounterPlayerTest, TheSparkleSpinsForASecondAndHidesWhenTheCounterIsDisabled)
{
    Ref<ZelvoEngine::Transform> sparkle = counter->Sparkle;
    ASSERT_TRUE(sparkle);
    EXPECT_TRUE(counter->SparkleRunning);
    // With the frame run in SetUp this makes 30, or half a second.
    RunFrames(29);
    EXPECT_NEAR(sparkle->get_localScale().x, 1.0f, 0.1f) << "about full size at half a second";
    // About 70 frames since the start, past the one-second spin and into the pause, where the
    // sparkle keeps running at its hidden scale.
    RunFrames(40);
    EXPECT_FLOAT_EQ(sparkle->get_localScale().x, CurrencyCounter::kHiddenScale) << "popped, waiting";
    EXPECT_TRUE(counter->SparkleRunning);
    counter->get_gameObject()->SetActive(false);
    EXPECT_FALSE(counter->SparkleRunning);
}

TEST_F(CurrencyCounterPlayerTest, PlaceAtPutsTheCounterAboveOrBelowTheAnchor)
{
    Ref<ZelvoEngine::Transform> anchor = ZelvoEngine::GameObject::Find(String::FromUtf8("Origin"))->get_transform();
    // The flag picks the side: false puts the counter 1 above the anchor's y of 0, true puts it 2
    // below. The x comes from the anchor.
    EXPECT_EQ(CurrencyCounter::PlaceAt(anchor, 1, false).Get(), counter.Get());
    EXPECT_EQ(counter->get_transform()->get_position().y, 1.0f);
    EXPECT_EQ(counter->get_transform()->get_position().x, 4.0f);
    CurrencyCounter::PlaceAt(anchor, 2, true);
    EXPECT_EQ(counter->get_transform()->get_position().y, -2.0f);
    // An offset of 0 reuses the previous 2, so the counter stays at -2 instead of moving onto the
    // anchor.
    CurrencyCounter::PlaceAt(anchor, 0, true);
    EXPECT_EQ(counter->get_transform()->get_position().y, -2.0f) << "the offset used last";
    EXPECT_TRUE(counter->ClickArea->get_gameObject()->get_activeSelf());
}
}  // namespace currencycounterplayertests
