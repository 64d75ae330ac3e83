#pragma once
// The per-frame particle work. The particle subsystem installs it; each call
// does nothing for a frame whose delta time is below 1e-4, and nothing at all
// while the slot is empty. The slot lives here, not with the player's: the
// cameras wait for the work too, and the particles, which the player links,
// link the cameras.

class ParticleServices
{
public:
    virtual ~ParticleServices() = default;

    // Starts one update job per particle system.
    virtual void BeginUpdateAll() = 0;
    // Waits for the jobs and finishes their work on the main thread.
    virtual void EndUpdateAll() = 0;
    // The legacy particle emitters.
    virtual void UpdateAllEmitters() = 0;
    // Waits until the particle systems' asynchronous updates have finished (before the
    // renderers' registrations are brought up to date).
    virtual void SyncJobs() = 0;
};

// Null uninstalls. Not owned.
void SetParticleServices(ParticleServices* services);
ParticleServices* GetParticleServices();
