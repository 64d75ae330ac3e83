#pragma once
// The texture system as the rest of the engine reaches it: the class callbacks
// of its classes, and its installation into the services that wait for it (the
// quality settings' texture target, the device's resource reload, the preload
// step's upload of textures read in the background, the screen's blit texture).

// Texture, Texture2D, Cubemap, Texture3D, RenderTexture and Sprite; run before the
// classes are registered.
void RegisterTextureClasses();

void InstallTextureSystem();
void UninstallTextureSystem();
