/*
 * Registers the particle value type with its fields and accessors, and the emitter with its one
 * switch. Particle accessors work on the struct's own memory without an engine call, whereas
 * set_emit goes to the engine.
 */
#include "ScriptApi/Rendering/ParticleEmitter.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<void(managed::Object*, bool)> s_EmitterSetEmit("ZelvoEngine.ParticleEmitter::set_emit(System.Boolean)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Particle, ZelvoEngine::kEngineImage, "ZelvoEngine", "Particle")
{
    // Particle is a value type, so a setter changes just the copy it is called on; a script that
    // edits one must store it back wherever it came from.
    MANAGED_FIELD(m_Position);
    MANAGED_FIELD(m_Velocity);
    MANAGED_FIELD(m_Size);
    MANAGED_FIELD(m_Rotation);
    MANAGED_FIELD(m_AngularVelocity);
    MANAGED_FIELD(m_Energy);
    MANAGED_FIELD(m_StartEnergy);
    MANAGED_FIELD(m_Color);
    MANAGED_METHOD(get_position);
    MANAGED_METHOD(set_position);
    MANAGED_METHOD(get_velocity);
    MANAGED_METHOD(set_velocity);
    MANAGED_METHOD(get_energy);
    MANAGED_METHOD(set_energy);
    MANAGED_METHOD(get_startEnergy);
    MANAGED_METHOD(set_startEnergy);
    MANAGED_METHOD(get_size);
    MANAGED_METHOD(set_size);
    MANAGED_METHOD(get_rotation);
    MANAGED_METHOD(set_rotation);
    MANAGED_METHOD(get_angularVelocity);
    MANAGED_METHOD(set_angularVelocity);
    MANAGED_METHOD(get_color);
    MANAGED_METHOD(set_color);
}

MANAGED_REGISTER(ZelvoEngine::ParticleEmitter, ZelvoEngine::kEngineImage, "ZelvoEngine", "ParticleEmitter")
{
    builder.Sealed();
    MANAGED_METHOD(set_emit);
}

namespace ZelvoEngine
{
void ParticleEmitter::set_emit(bool value) { s_EmitterSetEmit(this, value); }
}  // namespace ZelvoEngine
