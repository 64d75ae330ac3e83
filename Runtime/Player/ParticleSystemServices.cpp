/*
 * Forwards the player's particle calls to the static updates of ParticleSystem and
 * ParticleEmitter, adding the time manager's delta time where a step is needed.
 */
#include "Runtime/Player/ParticleSystemServices.h"

#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Modules/ParticleServices.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
class ParticleSystemServices : public ParticleServices
{
public:
    void BeginUpdateAll() override
    {
        TimeManager* time = GetTimeManager();
        // Without a time manager the step is 0.
        ParticleSystem::BeginUpdateAll(time != nullptr ? time->GetDeltaTime() : 0.0f);
    }
    void EndUpdateAll() override { ParticleSystem::EndUpdateAll(); }
    void UpdateAllEmitters() override
    {
        TimeManager* time = GetTimeManager();
        ParticleEmitter::UpdateAllEmitters(time != nullptr ? time->GetDeltaTime() : 0.0f);
    }
    void SyncJobs() override { ParticleSystem::SyncJobs(); }
};
}  // namespace

void InstallParticleSystemServices()
{
    // A function-local static lives until program exit, so the pointer in the slot stays valid. A
    // slot that is already filled is left alone.
    static ParticleSystemServices s_Services;
    if (GetParticleServices() == nullptr)
        SetParticleServices(&s_Services);
}
