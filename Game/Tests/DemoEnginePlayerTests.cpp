// The demo's contraption level in the player, in this process: its preset machine (built in place of
// the level's lone core) runs, and its engine, switched by the HUD's engine control (kind 16), plays
// its loop and emits its exhaust; one press of the rocket's control (kind 33) fires the rocket, and the
// hook's (kind 34) shoots the hook forward and up. The fired rocket throws sparks and keeps its nozzle
// cap until ignition, then throws the cap off, burns with its flame's particles and fades its cold
// look, its drawn flame shown; once the burn is over its sparks and flame are gone.
#include <gtest/gtest.h>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/FlyingDebris.h"
#include "Game/Contraption/GrapplingHook.h"
#include "Game/Contraption/RocketPart.h"
#include "Game/Framework/GameState.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptApi/Core/AudioClip.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextAsset.h"

namespace demoengineplayertests
{
using Game::GameState;
using managed::Ref;

class DemoEngineTest : public directortest::DirectorPlayerTest
{
protected:
    // The demo level played up to its build screen.
    void StartDemo()
    {
        ASSERT_NO_FATAL_FAILURE(CompileFile(LEVEL_DESCRIPTION));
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
        // The level starts with its core alone: the demo's preset machine is built in its place.
        Ref<ZelvoEngine::TextAsset> preset =
            managed::As<ZelvoEngine::TextAsset>(ZelvoEngine::Resources::Load(S("contraptions/democontraption")));
        ASSERT_TRUE(preset) << "the preset stays in the level's resources";
        director->PlacePresetContraption(Game::DocumentStore::LoadContraptionFromAsset(preset));
        ASSERT_EQ(director->get_DesignContraption()->parts->get_Count(), 7);
    }
    // What the HUD's engine button sends.
    void PressEngineControl() { PressControl(16); }
    void PressControl(int32_t kind) { Game::TypedEventHub<Game::PartControlEvent>::Send(Game::PartControlEvent(kind, 0)); }
    // The running machine's first part of a class.
    template <typename PartClass>
    Ref<PartClass> RunPart()
    {
        Ref<Game::Contraption> run = director->get_Contraption();
        for (int32_t i = 0; run && i < run->parts->get_Count(); ++i)
            if (Ref<PartClass> part = managed::As<PartClass>(run->parts->get_Item(i)))
                return part;
        return nullptr;
    }
};

// The live particle count of the engine side of a script-level particle system.
size_t LiveParticles(const Ref<ZelvoEngine::ParticleSystem>& effect)
{
    auto* system = static_cast<::ParticleSystem*>(ScriptingWrapperToObject(effect.Get(), ::ParticleSystem::kClassID));
    return system != nullptr ? system->GetParticleCount() : 0;
}
}  // namespace demoengineplayertests

using demoengineplayertests::DemoEngineTest;
using demoengineplayertests::LiveParticles;
using managed::Ref;

TEST_F(DemoEngineTest, TheRunningEngineLoopsItsSoundAndEmitsItsExhaustUntilSwitchedOff)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    Send(Game::UiEvent::Play);
    RunFrames(2);
    Ref<Game::Contraption> run = director->get_Contraption();
    ASSERT_TRUE(run);
    ASSERT_TRUE(run->IsRunning());
    Ref<Game::EnginePart> engine;
    for (int32_t i = 0; i < run->parts->get_Count() && !engine; ++i)
        engine = managed::As<Game::EnginePart>(run->parts->get_Item(i));
    ASSERT_TRUE(engine) << "the preset machine has an engine";
    ASSERT_TRUE(engine->effectA) << "the engine prefab names its exhaust";
    ASSERT_TRUE(engine->effectB) << "and its second stack";
    const Ref<ZelvoEngine::ParticleSystem> effects[] = {engine->effectA, engine->effectB};
    EXPECT_FALSE(engine->IsOn());
    for (const Ref<ZelvoEngine::ParticleSystem>& effect : effects)
        EXPECT_FALSE(effect->get_isPlaying());
    EXPECT_FALSE(engine->loopObject);

    PressEngineControl();
    RunFrames(30);
    ASSERT_TRUE(engine->IsOn());
    ASSERT_TRUE(engine->loopObject) << "the loop started";
    Ref<ZelvoEngine::AudioSource> loop = engine->loopObject->GetComponent<ZelvoEngine::AudioSource>();
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->get_isPlaying());
    EXPECT_TRUE(loop->get_loop());
    ASSERT_TRUE(loop->get_clip());
    EXPECT_EQ(loop->get_clip()->get_name()->ToUtf8(), "EngineLoop");
    EXPECT_FLOAT_EQ(loop->get_pitch(), 0.9f) << "one engine at work";
    EXPECT_EQ(engine->loopObject->get_transform()->get_parent().Get(), engine->get_transform().Get());
    for (const Ref<ZelvoEngine::ParticleSystem>& effect : effects)
    {
        EXPECT_TRUE(effect->get_isPlaying());
        EXPECT_GT(LiveParticles(effect), 0u) << "half a second of exhaust";
        EXPECT_EQ(effect->get_transform()->get_parent().Get(), engine->get_transform().Get())
            << "the run's own clone of the effect";
    }

    PressEngineControl();
    RunFrames(2);
    EXPECT_FALSE(engine->IsOn());
    EXPECT_FALSE(engine->loopObject) << "the loop went back to the sound player";
    // The exhaust stops emitting; what it emitted lives out its 0.8 s.
    RunFrames(60);
    for (const Ref<ZelvoEngine::ParticleSystem>& effect : effects)
    {
        EXPECT_FALSE(effect->get_isPlaying());
        EXPECT_EQ(LiveParticles(effect), 0u);
    }

    QuitApplication();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u) << "nothing throws, up to the player quitting";
}

TEST_F(DemoEngineTest, OnePressFiresThePresetsRocketAndTheHookShootsForwardAndUp)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    Send(Game::UiEvent::Play);
    RunFrames(2);
    Ref<Game::RocketPart> rocket = RunPart<Game::RocketPart>();
    Ref<Game::GrapplingHook> hook = RunPart<Game::GrapplingHook>();
    ASSERT_TRUE(rocket) << "the preset machine has a rocket";
    ASSERT_TRUE(hook) << "and a grappling hook";
    EXPECT_FALSE(rocket->fired);
    PressControl(33);
    RunFrames(1);
    EXPECT_TRUE(rocket->fired);
    EXPECT_TRUE(rocket->IsOn());

    ASSERT_TRUE(hook->hookObject) << "the hook was made at the run's start";
    const ZelvoEngine::Vector3 from = hook->get_transform()->get_position();
    PressControl(34);
    RunFrames(3);
    EXPECT_EQ(hook->state, Game::GrapplingHook::kFlying);
    const ZelvoEngine::Vector3 at = hook->hookObject->get_transform()->get_position();
    EXPECT_GT(at.x, from.x + 0.1) << "the hook flies forward";
    EXPECT_GT(at.y, from.y + 0.1) << "and up";

    ASSERT_TRUE(rocket->sparks && rocket->flame && rocket->coldLook && rocket->nozzleCap) << "the rocket's looks are set up";
    EXPECT_TRUE(rocket->sparks->get_isPlaying()) << "sparks before ignition";
    EXPECT_GT(LiveParticles(rocket->sparks), 0u);
    EXPECT_FALSE(rocket->flame->get_isPlaying()) << "no flame before ignition";
    Ref<ZelvoEngine::Transform> cap = rocket->nozzleCap->get_transform()->Find(S(Game::RocketPart::kCapPieceName));
    ASSERT_TRUE(cap) << "the cap stays on until ignition";
    const auto coldLevel = [&rocket] {
        Ref<ZelvoEngine::Renderer> renderer = rocket->coldLook->GetComponent<ZelvoEngine::Renderer>();
        return managed::As<ZelvoEngine::Material>(renderer->get_material())->get_color().a;
    };
    EXPECT_LT(coldLevel(), 1.0f) << "the cold look fades from the press";
    for (int frame = 0; frame < 600 && ZelvoEngine::Time::get_time() - rocket->fireTime < rocket->ignitionDelay + 0.1f; ++frame)
        RunFrames(1);
    EXPECT_FALSE(rocket->sparks->get_isPlaying()) << "sparks after ignition";
    EXPECT_TRUE(rocket->flame->get_isPlaying()) << "the flame burns";
    EXPECT_GT(LiveParticles(rocket->flame), 0u);
    {
        // The hot look is the flame's drawing from the atlas, as large as the flame it replaced.
        ASSERT_TRUE(rocket->hotLook);
        Ref<Game::AtlasSprite> look = rocket->hotLook->GetComponent<Game::AtlasSprite>();
        ASSERT_TRUE(look);
        EXPECT_EQ(look->get_SpriteId()->ToUtf8(), "rocket_flame");
        EXPECT_NEAR(look->WorldSize().x, 0.5f, 1e-4f);
        EXPECT_NEAR(look->WorldSize().y, 0.4f, 1e-4f);
    }
    EXPECT_NE(cap->get_parent(), rocket->nozzleCap->get_transform()) << "the cap was thrown off";
    EXPECT_TRUE(cap->get_gameObject()->GetComponent<Game::FlyingDebris>()->isLaunched);
    for (int frame = 0; frame < 2000 && ZelvoEngine::Time::get_time() - rocket->fireTime < rocket->TotalTime() + 0.1f; ++frame)
        RunFrames(1);
    RunFrames(2);
    EXPECT_FALSE(rocket->sparks) << "the sparks outlive the burn";
    EXPECT_FALSE(rocket->flame) << "the flame outlives the burn";
    EXPECT_FALSE(cap) << "the thrown cap outlives its flight";
    EXPECT_EQ(coldLevel(), 0.0f);

    QuitApplication();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u) << "nothing throws, up to the player quitting";
}
