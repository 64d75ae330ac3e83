/*
 * Binds native functions to script method names, so that a script call on a particle system or
 * legacy emitter reaches the engine object behind its wrapper. Each particle system call goes
 * through Self, which resolves the wrapper, checks the class and finishes running jobs before the
 * setting or command is applied. The two Register functions at the end tie the names to the
 * functions.
 */
#include "Runtime/Particles/ParticleSystemInternalCalls.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
// `this` as a particle system with its jobs finished; NullReferenceException when there is none.
ParticleSystem& Self(managed::Object* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, ParticleSystem::kClassID);
    // The class is tested before the static_cast below, which checks nothing itself. The code
    // after the raise relies on it not returning.
    if (object == nullptr || !object->IsDerivedFrom(ParticleSystem::kClassID))
        RaiseNullReferenceException();
    // Waiting comes before the reference is handed out, so a setter doesn't change a system that
    // an update job is still working on.
    ParticleSystem::SyncJobs();
    return *static_cast<ParticleSystem*>(object);
}

bool GetIsPlaying(managed::Object* self) { return Self(self).IsPlaying(); }
void SetTime(managed::Object* self, float time) { Self(self).SetTime(time); }
void SetEnableEmission(managed::Object* self, bool enabled) { Self(self).SetEmissionEnabled(enabled); }
void SetEmissionRate(managed::Object* self, float rate) { Self(self).SetEmissionRate(rate); }
void SetStartSpeed(managed::Object* self, float speed) { Self(self).SetStartSpeed(speed); }
void SetStartLifetime(managed::Object* self, float lifetime) { Self(self).SetStartLifetime(lifetime); }
void InternalPlay(managed::Object* self) { Self(self).Play(true); }
void InternalStop(managed::Object* self) { Self(self).Stop(); }
void InternalEmit(managed::Object* self, int32_t count) { Self(self).Emit(count); }

// Repeats the wrapper and class checks instead of using Self, which accepts particle systems only.
// No particle system jobs are waited for here.
void EmitterSetEmit(managed::Object* self, bool emit)
{
    ::Object* object = ScriptingWrapperToObject(self, ParticleEmitter::kClassID);
    if (object == nullptr || !object->IsDerivedFrom(ParticleEmitter::kClassID))
        RaiseNullReferenceException();
    static_cast<ParticleEmitter*>(object)->SetEmit(emit);
}
}  // namespace

void RegisterParticleSystemInternalCalls()
{
    // The string has to match the script class and method exactly, and the function's parameters
    // have to match the script declaration, with the wrapper first for `this`.
    RegisterInternalCall("ZelvoEngine.ParticleSystem::get_isPlaying", &GetIsPlaying);
    RegisterInternalCall("ZelvoEngine.ParticleSystem::set_time", &SetTime);
    RegisterInternalCall("ZelvoEngine.ParticleSystem::set_enableEmission", &SetEnableEmission);
    RegisterInternalCall("ZelvoEngine.ParticleSystem::set_emissionRate", &SetEmissionRate);
    RegisterInternalCall("ZelvoEngine.ParticleSystem::set_startSpeed", &SetStartSpeed);
    RegisterInternalCall("ZelvoEngine.ParticleSystem::set_startLifetime", &SetStartLifetime);
    RegisterInternalCall("ZelvoEngine.ParticleSystem::Internal_Play", &InternalPlay);
    RegisterInternalCall("ZelvoEngine.ParticleSystem::Internal_Stop", &InternalStop);
    RegisterInternalCall("ZelvoEngine.ParticleSystem::INTERNAL_CALL_Emit", &InternalEmit);
}

void RegisterParticleEmitterInternalCalls()
{
    RegisterInternalCall("ZelvoEngine.ParticleEmitter::set_emit", &EmitterSetEmit);
}
