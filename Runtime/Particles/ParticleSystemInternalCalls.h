#pragma once
// The internal calls behind the script-level ParticleSystem and legacy ParticleEmitter classes.

void RegisterParticleSystemInternalCalls();
void RegisterParticleEmitterInternalCalls();
