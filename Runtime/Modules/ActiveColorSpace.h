#pragma once
// The colour space the renderers work in, as the player settings choose it
// for this device: 0 gamma, 1 linear; -1 while no player settings exist.
// Cameras, renderers, materials and textures read it.

int PlayerSettingsIntOrMinusOne();
