#pragma once
// ZelvoEngine.ParticleEmitter, the legacy particle emitter, and ZelvoEngine.Particle, one particle as
// the engine hands it to script code.
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
struct Particle
{
    MANAGED_VALUE_TYPE(Particle)
    Vector3 m_Position;
    Vector3 m_Velocity;
    float m_Size = 0;
    float m_Rotation = 0;
    float m_AngularVelocity = 0;
    // Remaining life in seconds; the particle goes at 0 or below.
    float m_Energy = 0;
    float m_StartEnergy = 0;
    Color m_Color;

    Vector3 get_position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    Vector3 get_velocity() const { return m_Velocity; }
    void set_velocity(Vector3 value) { m_Velocity = value; }
    float get_energy() const { return m_Energy; }
    void set_energy(float value) { m_Energy = value; }
    float get_startEnergy() const { return m_StartEnergy; }
    void set_startEnergy(float value) { m_StartEnergy = value; }
    float get_size() const { return m_Size; }
    void set_size(float value) { m_Size = value; }
    float get_rotation() const { return m_Rotation; }
    void set_rotation(float value) { m_Rotation = value; }
    float get_angularVelocity() const { return m_AngularVelocity; }
    void set_angularVelocity(float value) { m_AngularVelocity = value; }
    Color get_color() const { return m_Color; }
    void set_color(Color value) { m_Color = value; }
};

class ParticleEmitter final : public Component
{
    MANAGED_CLASS(ParticleEmitter, Component)
public:
    // Setting the current value again does nothing; switching off lets live particles finish.
    void set_emit(bool value);
};
}  // namespace ZelvoEngine
