// AddForce plus a velocity read on 1,000 bodies from script level, through
// the internal calls, against the same two calls on the engine Rigidbody, in
// the same run. Each iteration does the whole set both ways, interleaved, and
// reports both times and the script level's ratio (the aim is at most 2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "ScriptApi/Core/ScriptApiCore.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Physics/ScriptApiPhysics.h"
#include "TestSupport/Scripting/ScriptingEngine.h"
#include "bench/AlternatingPair.h"

namespace
{
constexpr int kBodies = 1000;

// The loader handed to the script manager's setup. It registers the physics script classes before
// it opens the engine assembly.
managed::Image* OpenEngineAssemblyWithPhysics()
{
    RegisterScriptApiPhysicsClasses();
    return OpenEngineAssembly();
}

// Both vectors are filled in the same loop, so engine[i] and script[i] stand for the same body.
struct Bodies
{
    std::vector<::Rigidbody*> engine;
    std::vector<managed::Ref<ZelvoEngine::Rigidbody>> script;
};

// The scripting engine with the physics module, as the player starts them.
const Bodies& StartEngine()
{
    // Built on the first call and kept until exit, so later repetitions reuse the same bodies and
    // no setup falls inside the timed passes.
    static const Bodies bodies = []
    {
        RegisterMeshClasses();
        // Both factories are in place before the physics manager is created further down, and that
        // manager is in the context before the first Rigidbody is made.
        physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
        physics3d::SetCookingFactory(physics3d::CreateBulletCooking);
        GetPhysicsEngineModule().registerClasses();
        StartScriptingEngineOnce();
        GetPhysicsEngineModule().registerInternalCalls();
        // Set before CreateScriptManager, which is given the same assembly name.
        SetScriptAssemblyLoader(kEngineAssemblyName, &OpenEngineAssemblyWithPhysics);
        CreateScriptManager({kEngineAssemblyName});
        auto* manager = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kPhysicsManager, manager);
        Bodies made;
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject& object = CreateGameObjectWithComponents("body", {"Transform", "Rigidbody"});
            auto* body = static_cast<::Rigidbody*>(object.QueryComponentExactClass(kRigidbodyClassID));
            // With gravity off, the benchmark's own force is the only push these bodies are given
            // here.
            body->SetUseGravity(false);
            made.engine.push_back(body);
            made.script.push_back(
                managed::Cast<ZelvoEngine::Rigidbody>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(body))));
        }
        return made;
    }();
    return bodies;
}

// Receives one value per repetition. It dereferences the smallest element, so the list must not be
// empty.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void ScriptAgainstEngineBodies(benchmark::State& state)
{
    const Bodies& bodies = StartEngine();
    // Both passes add to this sum, and it is handed to DoNotOptimize after the timing, which gives
    // each velocity read a use and keeps the compiler from dropping it.
    float sum = 0.0f;
    auto scriptPass = [&] {
        for (const auto& body : bodies.script)
        {
            body->AddForce(ZelvoEngine::Vector3(0, 0, 1e-6f), ZelvoEngine::ForceMode::Force);
            sum += body->get_velocity().z;
        }
    };
    auto enginePass = [&] {
        for (::Rigidbody* body : bodies.engine)
        {
            // The same force as in the script pass, with the mode given as a plain 0 where the
            // script names ForceMode::Force.
            body->AddForce(Vector3f(0, 0, 1e-6f), 0);
            sum += body->GetVelocity().z;
        }
    };
    // The order of the arguments decides the result: first holds the script time and second the
    // engine time. Swapping the passes would turn the ratio upside down.
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, scriptPass, enginePass);
    benchmark::DoNotOptimize(sum);
    const double scriptMicroseconds = times.first * 1e6;
    const double engineMicroseconds = times.second * 1e6;
    state.counters["script_us"] = scriptMicroseconds;
    state.counters["engine_us"] = engineMicroseconds;
    // For example, 150 microseconds against 100 gives 1.5, which is within the aim.
    state.counters["ratio"] = scriptMicroseconds / engineMicroseconds;
}
}  // namespace

// The min row takes the smallest value of each column on its own, so its ratio need not equal its
// script_us divided by its engine_us.
BENCHMARK(ScriptAgainstEngineBodies)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
