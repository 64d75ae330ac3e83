// The demo's dark level in the player, in this process: a noise critter sits on a perch above the
// route with its slingshot beyond it. It sleeps while the player builds; once a machine with an engine
// runs, the engine's loop (loudness 3) is heard at 3 / (distance + 0.1), and after the run's first
// second the critter listens (announcing it once) and then wakes, showing its alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Game/Contraption/LauncherBands.h"
#include "Game/Contraption/LevelObjects/NoiseCritter.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Tests/DemoLevelTest.h"
#include "Game/Utility/AudioLoudness.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Transform.h"

namespace demodarkcritterplayertests
{
using Game::GameState;
using managed::Ref;
using AlertHub = Game::TypedEventHub<Game::PartAlerted>;

class DemoDarkCritterTest : public demoleveltest::DemoLevelTest
{
protected:
    void TearDown() override { AlertHub::handlers = nullptr; }

    // The dark level up to its build screen, with the contraption level's preset machine in place.
    void StartDark()
    {
        ASSERT_NO_FATAL_FAILURE(StartLevel(DARK_LEVEL_DESCRIPTION));
        Ref<Game::ContraptionDataset> machine = managed::New<Game::ContraptionDataset>();
        machine->AddUnit(0, 1, 10, 0, false);
        machine->AddUnit(-1, 1, 16, 0, false);
        machine->AddUnit(1, 1, 5, 0, false);
        machine->AddUnit(-1, 0, 23, 0, false);
        machine->AddUnit(1, 0, 23, 0, false);
        director->PlacePresetContraption(machine);
        critter = ZelvoEngine::Object::FindObjectOfType<Game::NoiseCritter>();
        ASSERT_TRUE(critter) << "the level has its critter";
    }
    void PressControl(int32_t kind) { Game::TypedEventHub<Game::PartControlEvent>::Send(Game::PartControlEvent(kind, 0)); }
    // The first playing loop of the sound player, with its loudness.
    Ref<ZelvoEngine::AudioSource> PlayingLoop()
    {
        Ref<Game::SoundPlayer::SourceList> loops = Game::SoundPlayer::get_Instance()->get_LoopSources();
        for (int32_t i = 0; loops && i < loops->get_Count(); ++i)
            if (Ref<ZelvoEngine::AudioSource> source = loops->get_Item(i); source && source->GetComponent<Game::AudioLoudness>())
                return source;
        return nullptr;
    }

    Ref<Game::NoiseCritter> critter;
};
}  // namespace demodarkcritterplayertests

using demodarkcritterplayertests::DemoDarkCritterTest;
using managed::Ref;

TEST_F(DemoDarkCritterTest, TheEnginesLoopWakesTheCritterAfterTheRunsFirstSecondAndItAnnouncesItOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartDark());
    int alerts = 0;
    demodarkcritterplayertests::AlertHub::AddListener(demodarkcritterplayertests::AlertHub::Handler::FromCallable(
        this, [&alerts](Game::PartAlerted alerted) { alerts += alerted.actor ? 1 : 0; }));
    ASSERT_TRUE(critter->slingshot) << "the critter found its slingshot";
    RunFrames(30);
    EXPECT_EQ(critter->state, 0) << "asleep while building";
    EXPECT_FALSE(critter->alertMarker->get_activeSelf());

    Send(Game::UiEvent::Play);
    RunFrames(2);
    PressControl(16);
    PressControl(23);
    RunFrames(2);
    Ref<ZelvoEngine::AudioSource> loop = PlayingLoop();
    ASSERT_TRUE(loop) << "the engine's loop plays with its loudness";
    // By hand: the loop's loudness 3 at its authored volume over the distance plus 0.1; the wheels'
    // sounds carry no loudness.
    const ZelvoEngine::Vector3 at = critter->get_transform()->get_position();
    const float distance = (loop->get_transform()->get_position() - at).get_magnitude();
    EXPECT_NEAR(Game::NoiseCritter::NoiseAt(at), 3.0f / (distance + 0.1f), 1e-4f);
    // The run's first second is its start's bustle: the noise stays at 0.
    for (int frame = 0; frame < 600 && director->get_RunTime() <= 1; ++frame)
    {
        EXPECT_EQ(critter->noise, 0.0f) << "at run time " << director->get_RunTime();
        RunFrames(1);
    }
    for (int frame = 0; frame < 1500 && critter->state == 0; ++frame)
        RunFrames(1);
    EXPECT_EQ(critter->state, 1) << "the critter woke and watches";
    EXPECT_EQ(alerts, 1) << "listening is announced once";
    EXPECT_TRUE(critter->alertMarker->get_activeSelf()) << "its alert shows as it wakes";

    QuitApplication();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    EXPECT_EQ(m_Log.CountContaining("critter"), 0u) << "the critter reported a problem";
}

// Once it has watched the core long enough the critter jumps into its sling along its authored
// clip: its x moves evenly from its perch to the pouch over the clip's half second, it hops up off
// the perch before it drops into the pouch, and it lands in the sling when the clip ends.
TEST_F(DemoDarkCritterTest, TheAwakeCritterJumpsIntoItsSlingAlongItsClip)
{
    ASSERT_NO_FATAL_FAILURE(StartDark());
    Send(Game::UiEvent::Play);
    RunFrames(2);
    PressControl(16);
    PressControl(23);
    for (int frame = 0; frame < 3000 && critter->state < 2; ++frame)
        RunFrames(1);
    ASSERT_EQ(critter->state, 2) << "the critter jumps";
    const ZelvoEngine::Vector3 start = critter->startPosition, pouch = critter->pouchPosition;
    ASSERT_GT(std::fabs(pouch.x - start.x), 0.5f) << "the sling is away from the perch";
    float highest = -1e9f;
    int jumpFrames = 0;
    for (; jumpFrames < 200 && critter->state == 2; ++jumpFrames)
    {
        RunFrames(1);
        if (critter->state != 2)
            break;
        const ZelvoEngine::Vector3 at = critter->get_transform()->get_position();
        // By hand: the clip's x keys lie on one line over 0.5 s.
        const float u = std::min(critter->stateTime / 0.5f, 1.0f);
        EXPECT_NEAR(at.x, start.x + u * (pouch.x - start.x), 1e-3f) << "at clip time " << critter->stateTime;
        EXPECT_FLOAT_EQ(at.z, Game::NoiseCritter::kCritterZ);
        highest = std::max(highest, at.y);
    }
    EXPECT_EQ(critter->state, 3) << "in the sling once the clip ends";
    EXPECT_GE(jumpFrames, 20) << "the jump takes the clip's half second, not one frame";
    EXPECT_GT(highest, start.y + 0.2f) << "it hops up off its perch first";
    QuitApplication();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}
