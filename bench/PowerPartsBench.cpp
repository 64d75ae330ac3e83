// The newer part kinds under power, in the same run:
//
// - FixedStep: a running contraption of 40 parts holding every newer kind among frames (pulse
//   thrusters, single pulse thrusters, wings, tilt wings, shape switches, stretch parts, holdable
//   parts, pushers, propellers of both classes, spring pushers, rolling and pressing wheels, tethered
//   lifts, balloons, holders, decouplers, suspension struts and ropes), with its engine on, its
//   thrusters, propellers and wheels switched on, its pusher pushing and its spring pusher out: one
//   fixed step, every part's fixed-step work and the physics step, against the same bodies (the
//   parts' and those their parts made: rope segments, the pusher's head) pushed by plain forces (one
//   AddForce each) and the same physics step. Aim: at most 1.3 times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Game/Contraption/BalloonPart.h"
#include "Game/Contraption/DecouplerPart.h"
#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/HolderPart.h"
#include "Game/Contraption/MotorWheelPart.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/PlainTruePart.h"
#include "Game/Contraption/Propeller.h"
#include "Game/Contraption/PropellerLite.h"
#include "Game/Contraption/PulseThrusterPart.h"
#include "Game/Contraption/PusherPart.h"
#include "Game/Contraption/RollingWheelPart.h"
#include "Game/Contraption/RopePart.h"
#include "Game/Contraption/ShapeSwitchPart.h"
#include "Game/Contraption/SinglePulseThrusterPart.h"
#include "Game/Contraption/SpringPusherPart.h"
#include "Game/Contraption/StretchPart.h"
#include "Game/Contraption/SuspensionStrutPart.h"
#include "Game/Contraption/TetheredLiftPart.h"
#include "Game/Contraption/TiltWingPart.h"
#include "Game/Contraption/WingPart.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "TestSupport/GameMachine/GameMachine.h"
#include "bench/AlternatingPair.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The machine, bottom row first: wheels on the ground, the core and engine, the pushers and
// propellers, the thrusters and wings, and on top the switch parts, lifts and balloons.
enum Cell
{
    Frame,
    Core,
    Engine,
    PulseThruster,
    SinglePulse,
    Wing,
    TiltWing,
    ShapeSwitch,
    Stretch,
    Pusher,
    PropellerA,
    PropellerB,
    SpringPusher,
    RollingWheel,
    PressingWheel,
    Lift,
    Balloon,
    Holder,
    Decoupler,
    Strut,
    Rope,
    Empty,
    HeldPart,
};
constexpr int kWidth = 8;
constexpr int kHeight = 5;
constexpr Cell kLayout[kHeight][kWidth] = {
    {RollingWheel, Frame, PressingWheel, Frame, Frame, Frame, RollingWheel, PressingWheel},
    {Core, Engine, Frame, Decoupler, Strut, Holder, Rope, Holder},
    {Frame, Pusher, Frame, PropellerA, Frame, PropellerB, Frame, SpringPusher},
    {PulseThruster, Frame, SinglePulse, Frame, Wing, Balloon, TiltWing, Frame},
    {ShapeSwitch, Stretch, Lift, Frame, Frame, Frame, Lift, Empty},
};

// One part of the machine and what the engine would do with it: switch it on once, keep it on
// (a single thruster stops after each phase), and its fixed-step work.
struct BuiltPart
{
    Ref<Game::PartBase> part;
    std::function<void()> powerOn;
    bool refire = false;
    std::function<void()> fixedStep;
};

// What the parts' prefabs would bring: the rope's segment and the spring pusher's head.
struct Prefabs
{
    Ref<GameObject> segment;
    Ref<GameObject> head;
};

Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name)
{
    Ref<GameObject> child = GameObject::Create(managed::String::FromUtf8(name));
    child->get_transform()->set_parent(parent->get_transform());
    child->get_transform()->set_localPosition(Vector3(0, 0, 0));
    return child;
}

Prefabs MakePrefabs()
{
    Prefabs prefabs;
    prefabs.segment = gamemachine::MakeObject("SegmentPrefab", false);
    prefabs.segment->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.1f);
    prefabs.segment->AddComponent<ZelvoEngine::Rigidbody>()->set_mass(0.1f);
    prefabs.segment->get_transform()->set_position(Vector3(0, 100, 0));
    prefabs.head = gamemachine::MakeObject("HeadPrefab", false);
    prefabs.head->SetActive(false);
    prefabs.head->AddComponent<ZelvoEngine::BoxCollider>()->set_size(Vector3(0.5f, 0.5f, 0.5f));
    prefabs.head->AddComponent<ZelvoEngine::Rigidbody>();
    Child(prefabs.head, Game::SpringPusherPart::kBodyVisualName);
    return prefabs;
}

template <class T>
Ref<T> AddPart(const Ref<GameObject>& object, int32_t kind)
{
    Ref<T> part = object->AddComponent<T>();
    part->kind = kind;
    return part;
}

// A toggleable part switched on, the way its HUD button does.
void SwitchOn(Game::PartBase& part)
{
    if (part.IsToggleable() && part.CanActivate() && !part.IsOn())
        part.Toggle();
}

template <class T>
void RunsFixedSteps(BuiltPart& built, const Ref<T>& part)
{
    built.part = part;
    built.fixedStep = [part] { part->FixedUpdate(); };
}

BuiltPart MakePart(Cell cell, const Prefabs& prefabs)
{
    // Parts whose children their Awake looks for are built inactive and woken once complete.
    Ref<GameObject> object = gamemachine::MakeObject("Part", cell != PressingWheel);
    object->SetActive(false);
    BuiltPart built;
    bool switchedOn = true;
    switch (cell)
    {
    case Core: built.part = AddPart<Game::PlainPartA>(object, 10); break;
    case Engine:
        built.part = AddPart<Game::EnginePart>(object, 16);
        built.part->power = 4;
        break;
    case PulseThruster:
    {
        Child(object, Game::PulseThrusterPart::kShapeName);
        Ref<Game::PulseThrusterPart> thruster = AddPart<Game::PulseThrusterPart>(object, 35);
        thruster->forceSetting = 20;
        RunsFixedSteps(built, thruster);
        break;
    }
    case SinglePulse:
    {
        Ref<Game::SinglePulseThrusterPart> thruster = AddPart<Game::SinglePulseThrusterPart>(object, 37);
        thruster->forceSetting = 20;
        RunsFixedSteps(built, thruster);
        built.refire = true;
        break;
    }
    case Wing: RunsFixedSteps(built, AddPart<Game::WingPart>(object, 39)); break;
    case TiltWing:
    {
        Ref<Game::TiltWingPart> wing = AddPart<Game::TiltWingPart>(object, 21);
        wing->liftFactor = 0.8f;
        RunsFixedSteps(built, wing);
        break;
    }
    case ShapeSwitch: built.part = AddPart<Game::ShapeSwitchPart>(object, 29); break;
    case Stretch: built.part = AddPart<Game::StretchPart>(object, 44); break;
    case Pusher:
    {
        Ref<Game::PusherPart> pusher = AddPart<Game::PusherPart>(object, 40);
        pusher->pushForce = 60;
        RunsFixedSteps(built, pusher);
        // The game's clock stands still between these steps: the push is held a quarter second in,
        // at its full ramp's three quarters, rather than at its first instant, where it is nothing.
        built.powerOn = [pusher] {
            pusher->Toggle();
            pusher->lastFireTime = ZelvoEngine::Time::get_time() - 0.25f;
        };
        break;
    }
    case PropellerA:
    case PropellerB:
    {
        Ref<Game::Propeller> propeller = cell == PropellerA ? AddPart<Game::Propeller>(object, 4)
                                                            : AddPart<Game::PropellerLite>(object, 22);
        // The first blows sideways and feels for a surface behind it; the second brakes above its limit.
        propeller->thrustDirection = cell == PropellerA ? 2 : 1;
        propeller->thrustPerPower = 6;
        propeller->maxSpeedPerPower = 2;
        propeller->rotor = Child(object, "Rotor")->get_transform();
        RunsFixedSteps(built, propeller);
        break;
    }
    case SpringPusher:
    {
        Child(object, Game::SpringPusherPart::kRodName);
        Child(object, Game::SpringPusherPart::kBodyVisualName);
        Ref<Game::SpringPusherPart> pusher = AddPart<Game::SpringPusherPart>(object, 24);
        pusher->headPrefab = prefabs.head;
        RunsFixedSteps(built, pusher);
        break;
    }
    case RollingWheel:
    {
        Ref<GameObject> hub = Child(object, Game::RollingWheelPart::kSpinVisualName);
        hub->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.5f);
        Ref<Game::RollingWheelPart> wheel = AddPart<Game::RollingWheelPart>(object, 7);
        // As after its first contact with the ground below.
        wheel->groundDirection = Vector3(0, -1, 0);
        RunsFixedSteps(built, wheel);
        break;
    }
    case PressingWheel:
    {
        object->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.5f);
        Child(object, Game::MotorWheelPart::kHubName);
        Ref<Game::MotorWheelPart> wheel = AddPart<Game::MotorWheelPart>(object, 41);
        wheel->driveSetting = 20;
        wheel->contactDirection = Vector3(0, -1, 0);
        RunsFixedSteps(built, wheel);
        break;
    }
    case Lift:
        RunsFixedSteps(built, AddPart<Game::TetheredLiftPart>(object, 1));
        switchedOn = false;  // its button pops it
        break;
    case Balloon:
        built.part = AddPart<Game::BalloonPart>(object, 12);
        switchedOn = false;  // its button lets it go
        break;
    case Holder:
        built.part = AddPart<Game::HolderPart>(object, 13);
        switchedOn = false;
        break;
    case Decoupler:
        built.part = AddPart<Game::DecouplerPart>(object, 15);
        switchedOn = false;  // its button cuts its joints
        break;
    case Strut:
        built.part = AddPart<Game::SuspensionStrutPart>(object, 28);
        built.part->sideMaskB = 4;  // hangs the part below
        switchedOn = false;
        break;
    case Rope:
    {
        Ref<Game::RopePart> rope = AddPart<Game::RopePart>(object, 30);
        rope->segmentPrefab = prefabs.segment;
        rope->sideMaskA = 7;
        rope->sideMaskB = 5;
        RunsFixedSteps(built, rope);
        switchedOn = false;  // a tap cuts it
        break;
    }
    case HeldPart: built.part = AddPart<Game::PlainTruePart>(object, 31); break;
    case Frame:
    default: built.part = AddPart<Game::PlainPartA>(object, 5); break;
    }
    if (switchedOn && !built.powerOn)
        built.powerOn = [part = built.part] { SwitchOn(*part); };
    built.part->connectionType = cell == Lift || cell == Balloon ? 0 : 1;
    built.part->weight = 0.25f;
    object->SetActive(true);
    return built;
}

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

// The parts whose first frame looks around them, as the engine's Start would before the run's
// first fixed step.
void StartParts(const std::vector<BuiltPart>& built)
{
    for (const BuiltPart& b : built)
    {
        if (Ref<Game::WingPart> wing = managed::As<Game::WingPart>(b.part))
            wing->Start();
        else if (Ref<Game::TiltWingPart> tilt = managed::As<Game::TiltWingPart>(b.part))
            tilt->Start();
        else if (Ref<Game::MotorWheelPart> wheel = managed::As<Game::MotorWheelPart>(b.part))
            wheel->Start();
        else if (Ref<Game::RopePart> rope = managed::As<Game::RopePart>(b.part))
            rope->Start();
    }
}

// Why the machine is not what the benchmark claims to time, or empty when it is.
std::string CheckUnderPower(const std::vector<BuiltPart>& built)
{
    for (const BuiltPart& b : built)
    {
        if (b.powerOn && !b.part->IsOn() && (b.part->IsToggleable() || managed::As<Game::PusherPart>(b.part)))
            return "a part was not switched on: kind " + std::to_string(b.part->kind);
        if (Ref<Game::RopePart> rope = managed::As<Game::RopePart>(b.part); rope && rope->segments->get_Count() == 0)
            return "the rope has no segments";
        if (Ref<Game::TetheredLiftPart> lift = managed::As<Game::TetheredLiftPart>(b.part); lift && !lift->tether)
            return "a lift is not tied";
        if (Ref<Game::BalloonPart> balloon = managed::As<Game::BalloonPart>(b.part); balloon && !balloon->IsAttached())
            return "the balloon has no carrier";
    }
    return {};
}

void FixedStep(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    EnsureDirector();
    Ref<GameObject> ground = gamemachine::MakeGround(200, -0.5f);
    Ref<Game::Contraption> machine = gamemachine::MakeContraption();
    Game::SceneRefs::gameplayDirector->runContraption = machine;
    const Prefabs prefabs = MakePrefabs();
    std::vector<BuiltPart> built;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (kLayout[y][x] != Empty)
            {
                built.push_back(MakePart(kLayout[y][x], prefabs));
                machine->PlacePart(x, y, built.back().part);
            }
    // The holder on the right holds a holdable part in its cell: the fortieth part.
    built.push_back(MakePart(HeldPart, prefabs));
    machine->PlacePart(kWidth - 1, 1, built.back().part);
    machine->PrepareForRun();
    StartParts(built);
    machine->ToggleEngines();
    for (const BuiltPart& b : built)
        if (b.powerOn)
            b.powerOn();

    std::vector<Ref<ZelvoEngine::Rigidbody>> bodies;
    Ref<managed::Array<Ref<ZelvoEngine::Rigidbody>>> found = ZelvoEngine::Object::FindObjectsOfType<ZelvoEngine::Rigidbody>();
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
        if (Ref<ZelvoEngine::Rigidbody> body = (*found)[i]; body && body->get_gameObject().Get() != prefabs.segment.Get())
            bodies.push_back(body);
    prefabs.segment->SetActive(false);
    for (int i = 0; i < 50; ++i)  // settle on the ground
        gamemachine::StepPhysics();

    auto underPower = [&] {
        for (const BuiltPart& b : built)
        {
            if (b.refire && b.part->CanActivate() && !b.part->IsOn())
                b.part->Toggle();
            if (b.fixedStep)
                b.fixedStep();
        }
        gamemachine::StepPhysics();
    };
    auto plainForces = [&] {
        for (const Ref<ZelvoEngine::Rigidbody>& body : bodies)
            body->AddForce(Vector3(0, 5, 0));
        gamemachine::StepPhysics();
    };
    underPower();  // the pusher pushes from its first step on
    if (const std::string wrong = CheckUnderPower(built); !wrong.empty())
        state.SkipWithError(wrong.c_str());
    else
    {
        const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, underPower, plainForces);
        state.counters["parts_step_us"] = times.first * 1e6;
        state.counters["plain_step_us"] = times.second * 1e6;
        state.counters["ratio"] = times.first / times.second;
    }
    state.counters["parts"] = static_cast<double>(machine->parts->get_Count());
    state.counters["bodies"] = static_cast<double>(bodies.size());
    // Everything this pass made: the machine with its parts, the bodies its parts made, the prefabs.
    for (const Ref<ZelvoEngine::Rigidbody>& body : bodies)
        if (body)
            gamemachine::DestroyNow(body->get_gameObject());
    gamemachine::DestroyNow(machine->get_gameObject());
    gamemachine::DestroyNow(prefabs.segment);
    gamemachine::DestroyNow(prefabs.head);
    gamemachine::DestroyNow(ground);
}
}  // namespace

BENCHMARK(FixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
