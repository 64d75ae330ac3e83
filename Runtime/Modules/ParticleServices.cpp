/*
 * Keeps the installed particle services in one plain pointer, which each set replaces outright
 * without deleting the old object.
 */
#include "Runtime/Modules/ParticleServices.h"

namespace particleservices_detail
{
ParticleServices* g_Particles = nullptr;
}  // namespace particleservices_detail

using namespace particleservices_detail;

void SetParticleServices(ParticleServices* services) { g_Particles = services; }
ParticleServices* GetParticleServices() { return g_Particles; }
