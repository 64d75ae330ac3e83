#pragma once
// The camera's clear of its target by its clear flags: skybox and solid colour clear colour, depth
// and stencil, depth-only clears depth and stencil, nothing clears nothing, and any other value
// clears everything. A colour-only clear keeps just the colour of that. The background is given in
// sRGB and cleared with its linear value in a linear project. The clear stays inside the camera's
// viewport (a camera covering part of its target leaves the rest to the cameras drawn before it),
// and the scissor is put back as it was.

class Camera;
class GfxDevice;

void ClearCameraTarget(GfxDevice& device, Camera& camera, bool colorOnly);
