#pragma once
// Registers, once per test program, the classes the render-loop tests create:
// the object model, settings, textures, shaders, materials and render settings.

void StartRenderLoopTestClasses();
