#pragma once
// The step that draws one culled camera: draws the depth textures it asks for,
// binds its viewport, clears as its clear flags say, sets its view and
// projection on the device, culls its lights and runs its path's render loop
// over its visible renderers, with the sky after the opaque items. A camera with image filters draws its scene into
// a texture and the filters write its target.

class Camera;
class CameraCullOutput;

void RenderCamera(Camera& camera, CameraCullOutput& output, int renderFlags);
