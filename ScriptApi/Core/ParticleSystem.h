#pragma once
// ZelvoEngine.ParticleSystem: the proxy of the engine's particle system component. It lives with the
// core classes because the components' accessors return it. Play and Stop act on the whole effect by
// default: the system and its particle-system descendants, found in pre-order through children that
// have a particle system themselves.
#include <vector>

#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/Component.h"

namespace ZelvoEngine
{
class Transform;

class ParticleSystem : public Component
{
    MANAGED_CLASS(ParticleSystem, Component)
public:
    bool get_isPlaying();
    void set_time(float value);
    void set_enableEmission(bool value);
    void set_emissionRate(float value);
    void set_startSpeed(float value);
    void set_startLifetime(float value);

    void Play(bool withChildren);
    void Play();
    void Stop(bool withChildren);
    void Stop();
    void Emit(int32_t count);
    static void INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count);

private:
    void Internal_Play();
    void Internal_Stop();
    // The root and its particle-system descendants in pre-order; null for a null or destroyed root.
    static managed::Ref<managed::Array<managed::Ref<ParticleSystem>>> CollectSystems(ParticleSystem* root);
    static void CollectChildSystems(Transform* parent, std::vector<managed::Ref<ParticleSystem>>& list);
};
}  // namespace ZelvoEngine
