/*
 * Forwards script calls on a particle system to the engine through internal calls bound by
 * signature strings, and builds the play and stop of a whole effect on top of them. Play and Stop
 * with children first gather the systems through CollectSystems, which walks the hierarchy
 * recursively with CollectChildSystems, and then start or stop them one by one. The walk ends
 * before the first system is touched, so the set to act on is fixed by then. No state is kept on
 * the C++ side.
 */
#include "ScriptApi/Core/ParticleSystem.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Transform.h"

namespace
{
using ZelvoEngine::ParticleSystem;
using PlayWithChildren = void (ParticleSystem::*)(bool);
using PlayAll = void (ParticleSystem::*)();

const InternalCall<bool(managed::Object*)> s_GetIsPlaying("ZelvoEngine.ParticleSystem::get_isPlaying()");
const InternalCall<void(managed::Object*, float)> s_SetTime("ZelvoEngine.ParticleSystem::set_time(System.Single)");
const InternalCall<void(managed::Object*, bool)> s_SetEnableEmission(
    "ZelvoEngine.ParticleSystem::set_enableEmission(System.Boolean)");
const InternalCall<void(managed::Object*, float)> s_SetEmissionRate(
    "ZelvoEngine.ParticleSystem::set_emissionRate(System.Single)");
const InternalCall<void(managed::Object*, float)> s_SetStartSpeed(
    "ZelvoEngine.ParticleSystem::set_startSpeed(System.Single)");
const InternalCall<void(managed::Object*, float)> s_SetStartLifetime(
    "ZelvoEngine.ParticleSystem::set_startLifetime(System.Single)");
const InternalCall<void(managed::Object*)> s_InternalPlay("ZelvoEngine.ParticleSystem::Internal_Play()");
const InternalCall<void(managed::Object*)> s_InternalStop("ZelvoEngine.ParticleSystem::Internal_Stop()");
// The script-side method is static, so its signature lists the system as an explicit first
// parameter; in the instance calls above, the object is passed but not named in the string.
const InternalCall<void(managed::Object*, int32_t)> s_Emit(
    "ZelvoEngine.ParticleSystem::INTERNAL_CALL_Emit(ZelvoEngine.ParticleSystem,System.Int32)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::ParticleSystem, ZelvoEngine::kEngineImage, "ZelvoEngine", "ParticleSystem")
{
    MANAGED_METHOD(get_isPlaying);
    MANAGED_METHOD(set_time);
    MANAGED_METHOD(set_enableEmission);
    MANAGED_METHOD(set_emissionRate);
    MANAGED_METHOD(set_startSpeed);
    MANAGED_METHOD(set_startLifetime);
    // Play and Stop are overloaded, so the member pointer alias selects which overload each
    // registration takes.
    MANAGED_METHOD_OVERLOAD(Play, PlayWithChildren);
    MANAGED_METHOD_OVERLOAD(Play, PlayAll);
    MANAGED_METHOD_OVERLOAD(Stop, PlayWithChildren);
    MANAGED_METHOD_OVERLOAD(Stop, PlayAll);
    MANAGED_METHOD(Emit);
    MANAGED_METHOD(INTERNAL_CALL_Emit);
}

namespace ZelvoEngine
{
bool ParticleSystem::get_isPlaying() { return s_GetIsPlaying(this); }
void ParticleSystem::set_time(float value) { s_SetTime(this, value); }
void ParticleSystem::set_enableEmission(bool value) { s_SetEnableEmission(this, value); }
void ParticleSystem::set_emissionRate(float value) { s_SetEmissionRate(this, value); }
void ParticleSystem::set_startSpeed(float value) { s_SetStartSpeed(this, value); }
void ParticleSystem::set_startLifetime(float value) { s_SetStartLifetime(this, value); }
void ParticleSystem::Internal_Play() { s_InternalPlay(this); }
void ParticleSystem::Internal_Stop() { s_InternalStop(this); }
void ParticleSystem::INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count) { s_Emit(self, count); }
void ParticleSystem::Emit(int32_t count) { INTERNAL_CALL_Emit(this, count); }

void ParticleSystem::Play(bool withChildren)
{
    // A single system goes straight to the engine with no check for a gone object here; only the
    // path with children filters that out.
    if (!withChildren)
    {
        Internal_Play();
        return;
    }
    // The array is null for a null or gone root, and the call then does nothing.
    if (auto systems = CollectSystems(this))
        for (managed::Ref<ParticleSystem>& system : *systems)
            system->Internal_Play();
}

void ParticleSystem::Play() { Play(true); }

void ParticleSystem::Stop(bool withChildren)
{
    if (!withChildren)
    {
        Internal_Stop();
        return;
    }
    if (auto systems = CollectSystems(this))
        for (managed::Ref<ParticleSystem>& system : *systems)
            system->Internal_Stop();
}

void ParticleSystem::Stop() { Stop(true); }

managed::Ref<managed::Array<managed::Ref<ParticleSystem>>> ParticleSystem::CollectSystems(ParticleSystem* root)
{
    // Tests the engine object as well as the reference, so get_transform is not asked of a gone
    // root.
    if (!Object::op_Implicit(root))
        return nullptr;
    std::vector<managed::Ref<ParticleSystem>> list;
    // The root goes in first, so a non-null result holds at least one element and a parent comes
    // before its descendants.
    list.emplace_back(root);
    CollectChildSystems(root->get_transform().Get(), list);
    auto systems = managed::Array<managed::Ref<ParticleSystem>>::New(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        (*systems)[static_cast<int32_t>(i)] = list[i];
    return systems;
}

void ParticleSystem::CollectChildSystems(Transform* parent, std::vector<managed::Ref<ParticleSystem>>& list)
{
    // The child count is read again every step, as the transform's child walk does.
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        managed::Ref<Transform> child = parent->GetChild(i);
        managed::Ref<ParticleSystem> system = child->get_particleSystem();
        // A child without a system ends its branch, because the recursion below is skipped too.
        // With root > A > B and root > C > D, where only C lacks a system, the list becomes root,
        // A, B, and D is not reached.
        if (!Object::op_Implicit(system.Get()))
            continue;
        list.push_back(system);
        CollectChildSystems(child.Get(), list);
    }
}
}  // namespace ZelvoEngine
