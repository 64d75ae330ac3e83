#include "Runtime/Player/ParticleSystemServices.h"

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/ParticleServices.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
class ParticleSystemServices : public ParticleServices
{
public:
    void BeginUpdateAll() override
    {
        TimeManager* time = GetTimeManager();
        ParticleSystem::BeginUpdateAll(time != nullptr ? time->GetDeltaTime() : 0.0f);
    }
    void EndUpdateAll() override { ParticleSystem::EndUpdateAll(); }
    // The legacy emitters are not part of this player yet.
    void UpdateAllEmitters() override {}
    void SyncJobs() override { ParticleSystem::SyncJobs(); }
};
}  // namespace

void InstallParticleSystemServices()
{
    static ParticleSystemServices s_Services;
    if (GetParticleServices() == nullptr)
        SetParticleServices(&s_Services);
}
