#pragma once
// The step that draws one culled camera: binds its viewport, clears as its
// clear flags say, sets its view and projection on the device and runs the
// forward render loop over its visible renderers.

class Camera;
class CameraCullOutput;

void RenderCamera(Camera& camera, CameraCullOutput& output, int renderFlags);
