// The part behaviours of the rocket, the grappling hook and the pilot over the physics, in the same
// run:
//
// - BurningStep: a running contraption of 40 parts on the ground with 4 rockets burning, 2 hooks
//   attached and reeling in and the pilot's face updating (its state switcher and eye tracker), one
//   fixed step with those parts' fixed and frame steps and every part's frame step, against the
//   physics step of the same bodies and joints with the rockets' thrust applied as constant forces
//   and no part behaviours. Aim: the part behaviours add at most 25%.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Game/Contraption/EyeTracker.h"
#include "Game/Contraption/GrapplingHook.h"
#include "Game/Contraption/HookProjectile.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/RocketPart.h"
#include "Game/Contraption/VisualStateSwitcher.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "TestSupport/GameMachine/GameMachine.h"
#include "bench/AlternatingPair.h"

namespace
{
using managed::Ref;
using ZelvoEngine::Vector3;

constexpr int kWidth = 8, kHeight = 5;

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void EnsureDirector()
{
    if (!Game::SceneRefs::gameplayDirector)
    {
        Ref<Game::GameplayDirector> director =
            gamemachine::MakeObject("Director", false)->AddComponent<Game::GameplayDirector>();
        director->gameState = 6;
        Game::SceneRefs::gameplayDirector = director;
    }
}

Ref<ZelvoEngine::GameObject> HookPrefab()
{
    Ref<ZelvoEngine::GameObject> prefab = gamemachine::MakeObject("HookPrefab", false);
    prefab->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.2f);
    prefab->AddComponent<ZelvoEngine::Rigidbody>()->set_useGravity(false);
    prefab->AddComponent<Game::HookProjectile>();
    prefab->SetActive(false);
    return prefab;
}

// The pilot's face: a state switcher with a blink and an eye tracker with two pupils.
void GiveFace(const Ref<Game::Pilot>& pilot)
{
    Ref<ZelvoEngine::GameObject> face = gamemachine::MakeObject("Face", false);
    face->get_transform()->set_parent(pilot->get_transform());
    Ref<Game::VisualStateSwitcher> switcher = face->AddComponent<Game::VisualStateSwitcher>();
    switcher->states = managed::Array<Ref<Game::VisualState>>::New(2);
    for (int i = 0; i < 2; ++i)
    {
        Ref<Game::VisualState> state = managed::New<Game::VisualState>();
        state->name = managed::String::FromUtf8(i == 0 ? "Idle" : "Blink");
        (*switcher->states)[i] = state;
    }
    Ref<ZelvoEngine::GameObject> eyes = gamemachine::MakeObject("Eyes", false);
    eyes->get_transform()->set_parent(face->get_transform());
    Ref<Game::EyeTracker> tracker = eyes->AddComponent<Game::EyeTracker>();
    tracker->eyes = managed::New<managed::List<Ref<Game::EyeEntry>>>();
    for (int i = 0; i < 2; ++i)
    {
        Ref<ZelvoEngine::GameObject> pupil = gamemachine::MakeObject(i == 0 ? "Pupil" : "PupilB", false);
        pupil->get_transform()->set_parent(eyes->get_transform());
        Ref<Game::EyeEntry> eye = managed::New<Game::EyeEntry>();
        eye->pupil = pupil->get_transform();
        eye->restPosition = Vector3(i == 0 ? -0.2f : 0.2f, 0.1f, -0.3f);
        tracker->eyes->Add(eye);
    }
    pilot->faceAnimator = switcher;
    pilot->eyeController = tracker;
    pilot->face = face->get_transform();
}

struct Machine
{
    Ref<Game::Contraption> contraption;
    std::vector<Ref<Game::RocketPart>> rockets;
    std::vector<Ref<Game::GrapplingHook>> hooks;
    Ref<Game::Pilot> pilot;
};

Machine BuildMachine(const Ref<ZelvoEngine::GameObject>& hookPrefab)
{
    Machine machine;
    machine.contraption = gamemachine::MakeContraption();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            Ref<ZelvoEngine::GameObject> object = gamemachine::MakeObject("Part", true);
            const int index = y * kWidth + x;
            Ref<Game::PartBase> part;
            if (index == 0)
            {
                machine.pilot = object->AddComponent<Game::Pilot>();
                part = machine.pilot, part->kind = 10;
            }
            else if (index >= 1 && index <= 4)
            {
                Ref<Game::RocketPart> rocket = object->AddComponent<Game::RocketPart>();
                rocket->speedLimit = 3;
                rocket->ignitionDelay = 0;
                rocket->burnTime = 1.0e6f;
                machine.rockets.push_back(rocket);
                part = rocket, part->kind = 33;
            }
            else if (index == 5 || index == 6)
            {
                Ref<Game::GrapplingHook> hook = object->AddComponent<Game::GrapplingHook>();
                hook->hookPrefab = hookPrefab;
                hook->minRopeLength = 0.5f;
                hook->maxRopeLength = 1.0e5f;
                hook->reelSpeed = 1.0e-4f;
                machine.hooks.push_back(hook);
                part = hook, part->kind = 34;
            }
            else
                part = object->AddComponent<Game::PlainPartA>(), part->kind = 5;
            part->connectionType = 1;
            part->weight = 1;
            machine.contraption->PlacePartAt(x, y, part, false);
        }
    GiveFace(machine.pilot);
    return machine;
}

void BurningStep(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    EnsureDirector();
    Ref<ZelvoEngine::GameObject> ground = gamemachine::MakeGround(200, -0.5f);
    Ref<ZelvoEngine::GameObject> prefab = HookPrefab();
    Machine machine = BuildMachine(prefab);
    machine.contraption->PrepareForRun();
    for (const Ref<Game::RocketPart>& rocket : machine.rockets)
    {
        rocket->Toggle();
        rocket->fireTime = ZelvoEngine::Time::get_time() - 1;
    }
    for (const Ref<Game::GrapplingHook>& hook : machine.hooks)
    {
        // Stuck 10 above the launcher, reeling in slowly for the whole run.
        hook->isFired = true;
        hook->state = Game::GrapplingHook::kAttached;
        hook->hookObject->SetActive(true);
        hook->hook->isAttached = true;
        hook->hook->Body()->set_isKinematic(true);
        hook->hookObject->get_transform()->set_localPosition(Vector3(0, 10, 0));
        ZelvoEngine::SoftJointLimit limit = hook->ropeJoint->get_linearLimit();
        limit.limit = 10;
        hook->ropeJoint->set_linearLimit(limit);
    }
    for (int i = 0; i < 20; ++i)
        gamemachine::StepPhysics();

    auto withBehaviours = [&] {
        for (const Ref<Game::RocketPart>& rocket : machine.rockets)
            rocket->FixedUpdate();
        for (const Ref<Game::GrapplingHook>& hook : machine.hooks)
        {
            hook->FixedUpdate();
            hook->hook->FixedUpdate();
        }
        machine.pilot->FixedUpdate();
        gamemachine::UpdateGame(*machine.contraption);
        for (const Ref<Game::RocketPart>& rocket : machine.rockets)
            rocket->LateUpdate();
        machine.pilot->eyeController->Update();
        gamemachine::StepPhysics();
    };
    auto constantForces = [&] {
        for (const Ref<Game::RocketPart>& rocket : machine.rockets)
            rocket->body->AddForceAtPosition(Vector3(0, 10, 0), rocket->get_transform()->get_position());
        gamemachine::StepPhysics();
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, withBehaviours, constantForces);
    state.counters["behaviours_step_us"] = times.first * 1e6;
    state.counters["constant_step_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
    state.counters["burning"] = static_cast<double>(std::count_if(machine.rockets.begin(), machine.rockets.end(),
                                                                  [](const Ref<Game::RocketPart>& r) { return r->burning; }));
    state.counters["reeling"] = static_cast<double>(std::count_if(machine.hooks.begin(), machine.hooks.end(), [](const Ref<Game::GrapplingHook>& h) {
        return h->state == Game::GrapplingHook::kAttached;
    }));
    for (int32_t i = 0; i < machine.contraption->parts->get_Count(); ++i)
        gamemachine::DestroyNow(machine.contraption->parts->get_Item(i)->get_gameObject());
    gamemachine::DestroyNow(machine.contraption->get_gameObject());
    gamemachine::DestroyNow(ground);
    gamemachine::DestroyNow(prefab);
}
}  // namespace

BENCHMARK(BurningStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
