#pragma once
// What the player loop does to every live video texture, through the audio module: the frame's
// update, the pause at level loading and the stop at clean-up. Each walks the textures oldest first.

// Clears each texture's updated-this-frame flag and updates the playing ones.
void UpdateVideoTextures();
void PauseVideoTextures();
void StopVideoTextures();
