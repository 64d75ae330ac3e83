// The demo's dark level in the player, in this process: a noise critter sits on a perch above the
// route with its slingshot beyond it. It sleeps while the player builds; once a machine with an engine
// runs, the engine's loop (loudness 3) is heard at 3 / (distance + 0.1), and after the run's first
// second the critter listens (announcing it once) and then wakes, showing its alert.
#include <gtest/gtest.h>

#include "Game/Contraption/LauncherBands.h"
#include "Game/Contraption/LevelObjects/NoiseCritter.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Utility/AudioLoudness.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Transform.h"

namespace demodarkcritterplayertests
{
using Game::GameState;
using managed::Ref;
using AlertHub = Game::TypedEventHub<Game::PartAlerted>;

class DemoDarkCritterTest : public directortest::DirectorPlayerTest
{
protected:
    void TearDown() override { AlertHub::handlers = nullptr; }

    // The dark level up to its build screen, with the contraption level's preset machine in place.
    void StartDark()
    {
        ASSERT_NO_FATAL_FAILURE(CompileFile(DARK_LEVEL_DESCRIPTION));
        ASSERT_NO_FATAL_FAILURE(Start());
        for (int frame = 0; frame < 600 && !director; ++frame)
        {
            RunFrames(1);
            director = Game::SceneRefs::gameplayDirector;
        }
        ASSERT_TRUE(director) << "the level's director woke";
        director->LeaveIntro();
        RunFrames(2);
        ASSERT_EQ(director->get_GameState(), GameState::Building);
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
