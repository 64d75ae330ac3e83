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

// The procedural generation queue as the preload step reaches it: whether the
// current batch has work left, and one update of the queue (stop when the
// loading thread shuts down). The procedural library installs it; empty
// members mean no queue.
struct ProceduralMaterialWork
{
    bool (*hasWork)() = nullptr;
    void (*update)(bool stop) = nullptr;
};
void SetProceduralMaterialWork(const ProceduralMaterialWork& work);
