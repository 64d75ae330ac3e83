#pragma once
// Fills the player's particle slot with the particle systems' frame update.

void InstallParticleSystemServices();
