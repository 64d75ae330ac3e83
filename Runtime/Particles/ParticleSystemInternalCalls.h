#pragma once
// The internal calls behind the script-level ParticleSystem class.

void RegisterParticleSystemInternalCalls();
