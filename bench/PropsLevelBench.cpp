// The level machines of the props level over the physics, in the same run:
//
// - PropsStep: a contraption of 12 parts driving over a ground with 40 loose props, a 20-link chain,
//   2 force zones pushing the contraption and a blower fan blowing every prop; one fixed step with the
//   zones', the fan's (without strength curves) and the chain's steps and the contraption's frame step, against the physics
//   step of the same bodies and joints with the contraption's frame step and no level behaviours.
//   Aim: the level behaviours add at most 25%.
// - CrateBlast: one crate's blast over 200 bodies (its pushes by the share and mass rule) against
//   OverlapSphere and one AddForce per body found, written plainly. Aim: at most 1.5 times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Game/Contraption/LevelObjects/BlowerFan.h"
#include "Game/Contraption/LevelObjects/ExplosiveCrate.h"
#include "Game/Contraption/LevelObjects/ForceZone.h"
#include "Game/Contraption/LevelObjects/LinkChain.h"
#include "Game/Contraption/LevelObjects/PhysicsProp.h"
#include "Game/Contraption/PlainPartA.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/HingeJoint.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "TestSupport/GameMachine/GameMachine.h"
#include "bench/AlternatingPair.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Vector3;

// Dereferences the smallest element, so it needs at least one value; the five repetitions
// registered below provide them.
double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Fills a grid of 4 by 3 cells, which makes the 12 parts. PrepareForRun comes after the last part
// has been placed, so that it sees the whole machine.
Ref<Game::Contraption> DrivingMachine()
{
    Ref<Game::Contraption> contraption = gamemachine::MakeContraption();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            Ref<Game::PartBase> part = gamemachine::MakeObject("Part", true)->AddComponent<Game::PlainPartA>();
            part->kind = 5;
            part->connectionType = 1;
            part->weight = 1;
            contraption->PlacePartAt(x, y, part, false);
        }
    contraption->PrepareForRun();
    return contraption;
}

std::vector<Ref<Rigidbody>> Props(int count)
{
    std::vector<Ref<Rigidbody>> bodies;
    for (int i = 0; i < count; ++i)
    {
        Ref<GameObject> object = gamemachine::MakeObject("Prop", true);
        // Rows of 20, spaced 1.5 apart from x = 10 and stacked one unit higher per row. Prop 25,
        // for instance, stands at (17.5, 1.5).
        object->get_transform()->set_position(Vector3(10.0f + 1.5f * static_cast<float>(i % 20), 0.5f + static_cast<float>(i / 20), 0));
        Ref<Rigidbody> body = object->AddComponent<Rigidbody>();
        // Without this the props could be held still, and the physics would have less to do than
        // in a running level.
        object->AddComponent<Game::PhysicsProp>()->freezeWhileBuilding = false;
        bodies.push_back(body);
    }
    return bodies;
}

// The link count only sets how far away the end anchor stands; Build makes the links from that
// layout. The benchmark therefore reports the real number in its links counter.
Ref<Game::LinkChain> Chain(int links)
{
    Ref<GameObject> prefab = gamemachine::MakeObject("LinkPrefab", true);
    // The prefab is a live object with a body of its own, so it is parked far below the ground and
    // made kinematic to keep it from falling or touching anything.
    prefab->get_transform()->set_position(Vector3(0, -40, 0));
    prefab->AddComponent<Rigidbody>()->set_isKinematic(true);
    prefab->AddComponent<ZelvoEngine::HingeJoint>();
    Ref<GameObject> root = gamemachine::MakeObject("Chain", false);
    root->get_transform()->set_position(Vector3(-5, 4, 0));
    // The container and the end anchor carry the names that the chain's own constants define, and
    // both must hang under the root before Build runs.
    Ref<GameObject> container = gamemachine::MakeObject(Game::LinkChain::kLinkContainerName, false);
    container->get_transform()->SetParent(root->get_transform(), false);
    Ref<GameObject> end = gamemachine::MakeObject(Game::LinkChain::kEndAnchorName, true);
    end->get_transform()->SetParent(root->get_transform(), false);
    // Set after the parenting, because this is a world position. For 20 links the end stands at x
    // = -5 + 24 + 0.1 = 19.1, level with the root.
    end->get_transform()->set_position(Vector3(-5 + 1.2f * static_cast<float>(links) + 0.1f, 4, 0));
    end->AddComponent<Rigidbody>()->set_isKinematic(true);
    end->AddComponent<ZelvoEngine::HingeJoint>();
    Ref<Game::LinkChain> chain = root->AddComponent<Game::LinkChain>();
    chain->linkPrefab = prefab;
    chain->connectorPrefab = gamemachine::MakeObject("ConnectorPrefab", false);
    chain->Build();
    prefab->get_transform()->set_position(Vector3(0, -400, 0));
    return chain;
}

Ref<Game::ForceZone> Zone(const Ref<Game::Contraption>& contraption, Vector3 at)
{
    Ref<Game::ForceZone> zone = gamemachine::MakeObject("Zone", false)->AddComponent<Game::ForceZone>();
    zone->get_transform()->set_position(at);
    zone->isRunning = true;
    // The parts are entered by hand, since the zone has no collider here to notice them. Both
    // zones thus push all 12 parts wherever the contraption drives.
    for (int32_t i = 0; i < contraption->parts->get_Count(); ++i)
        zone->partsInside->Add(contraption->parts->get_Item(i));
    return zone;
}

Ref<Game::BlowerFan> Fan(const std::vector<Ref<Rigidbody>>& blown)
{
    Ref<GameObject> object = gamemachine::MakeObject("Fan", false);
    object->get_transform()->set_position(Vector3(25, -1, 0));
    Ref<ZelvoEngine::BoxCollider> box = object->AddComponent<ZelvoEngine::BoxCollider>();
    box->set_isTrigger(true);
    // With the object at (25, -1) and the centre 5 higher, the box spans x from 5 to 45 and y from
    // -1 to 9, which takes in the whole field of props.
    box->set_size(Vector3(40, 10, 1));
    box->set_center(Vector3(0, 5, 0));
    Ref<Game::BlowerFan> fan = object->AddComponent<Game::BlowerFan>();
    // The bodies list used below must exist. Awake is called by hand only if adding the component
    // has not already created it.
    if (!fan->bodies)
        fan->Awake();
    // The bench machine has no animation module for the strength curves: the fan works out every
    // body's force as in a level and pushes it by nothing.
    fan->spinSpeed = 2;
    fan->isSpinning = true;
    for (const Ref<Rigidbody>& body : blown)
        fan->bodies->Add(body);
    return fan;
}

void PropsStep(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    Ref<GameObject> ground = gamemachine::MakeGround(400, -0.5f);
    Ref<Game::Contraption> machine = DrivingMachine();
    const std::vector<Ref<Rigidbody>> props = Props(40);
    Ref<Game::LinkChain> chain = Chain(20);
    Ref<Game::ForceZone> zones[2] = {Zone(machine, Vector3(0, 0, 0)), Zone(machine, Vector3(30, 0, 0))};
    Ref<Game::BlowerFan> fan = Fan(props);
    // Lets the props, the chain and the contraption settle first, so that the timing does not
    // start on the initial drop and contacts.
    for (int i = 0; i < 20; ++i)
        gamemachine::StepPhysics();

    // The level behaviours run before the physics step, so that their pushes are taken up by the
    // step measured with them.
    auto withBehaviours = [&] {
        for (const Ref<Game::ForceZone>& zone : zones)
            zone->FixedUpdate();
        fan->FixedUpdate();
        chain->Update();
        gamemachine::UpdateGame(*machine);
        gamemachine::StepPhysics();
    };
    // The same last two calls on the same world, so the difference between the sides is the
    // behaviours alone.
    auto physicsOnly = [&] {
        gamemachine::UpdateGame(*machine);
        gamemachine::StepPhysics();
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, withBehaviours, physicsOnly);
    state.counters["behaviours_step_us"] = times.first * 1e6;
    state.counters["physics_step_us"] = times.second * 1e6;
    // Behaviours and physics over physics alone: the aim of at most 25% extra means a ratio of up
    // to 1.25.
    state.counters["ratio"] = times.first / times.second;
    state.counters["links"] = chain->links ? chain->links->get_Count() : 0;
    state.counters["blown"] = fan->bodies->get_Count();
    // The physics world outlives this function, which runs again for every repetition. Whatever
    // stayed behind would be simulated in later runs and distort their times.
    for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
        gamemachine::DestroyNow(machine->parts->get_Item(i)->get_gameObject());
    gamemachine::DestroyNow(machine->get_gameObject());
    for (const Ref<Rigidbody>& body : props)
        gamemachine::DestroyNow(body->get_gameObject());
    // Both prefabs are reached through the chain, so they are destroyed before the chain's own
    // object.
    gamemachine::DestroyNow(chain->linkPrefab);
    gamemachine::DestroyNow(chain->connectorPrefab);
    gamemachine::DestroyNow(chain->get_gameObject());
    for (const Ref<Game::ForceZone>& zone : zones)
        gamemachine::DestroyNow(zone->get_gameObject());
    gamemachine::DestroyNow(fan->get_gameObject());
    gamemachine::DestroyNow(ground);
}

void CrateBlast(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    std::vector<Ref<GameObject>> bodies;
    for (int i = 0; i < 200; ++i)
    {
        Ref<GameObject> object = gamemachine::MakeObject("Body", false);
        object->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.2f);
        // A grid of 20 by 10 centred on the origin, from (-9.5, -4.5) to (9.5, 4.5). The farthest
        // body is about 10.5 units out, well inside the radius of 20, so both sides find all 200.
        object->get_transform()->set_position(Vector3(static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) - 4.5f, 0));
        Ref<Rigidbody> body = object->AddComponent<Rigidbody>();
        // Without gravity the grid keeps its shape through the physics step below.
        body->set_useGravity(false);
        // Every third body is light, 67 of the 200, so that the crate's mass rule meets both
        // kinds.
        body->set_mass(i % 3 == 0 ? 0.2f : 1.0f);
        bodies.push_back(object);
    }
    // One step brings the new bodies into the physics world before the first overlap query.
    gamemachine::StepPhysics();
    Ref<Game::ExplosiveCrate> crate = gamemachine::MakeObject("Crate", false)->AddComponent<Game::ExplosiveCrate>();
    // Force 1 and radius 20 match the unit impulse and the sphere in the plain version; changing
    // one side alone would spoil the comparison.
    crate->force = 1;
    crate->radius = 20;
    const Vector3 at = crate->get_transform()->get_position();

    auto blast = [&] { crate->PushBodiesInRange(); };
    // Neither side steps the physics, so the pushes do not move the bodies between rounds and
    // every round finds the same set. Colliders without a body are passed over.
    auto plain = [&] {
        Ref<managed::Array<Ref<ZelvoEngine::Collider>>> found = ZelvoEngine::Physics::OverlapSphere(at, 20);
        for (int32_t i = 0; i < found->GetLength(); ++i)
            if (Ref<Rigidbody> body = (*found)[i]->GetComponent<Rigidbody>())
                body->AddForce((body->get_transform()->get_position() - at).get_normalized(), ZelvoEngine::ForceMode::Impulse);
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, blast, plain);
    state.counters["blast_us"] = times.first * 1e6;
    state.counters["plain_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
    for (const Ref<GameObject>& object : bodies)
        gamemachine::DestroyNow(object);
    gamemachine::DestroyNow(crate->get_gameObject());
}
}  // namespace

// Manual time is used because each round runs both sides, and the loop's own clock would add them
// together. The smallest of the five repetitions is reported as the run least disturbed by other
// work on the machine.
BENCHMARK(PropsStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(CrateBlast)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
