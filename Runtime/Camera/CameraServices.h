#pragma once
// What the cameras publish to the code below them: the camera manager itself, the
// current camera and window viewport for the textures, and the screen height the
// back-buffer flip uses. The graphics settings' class start-up and shutdown run these.

void StartCameraServices();
void StopCameraServices();

// The class callbacks of every class of the cameras and renderers: Camera, Renderer,
// SceneSettings and GraphicsSettings; and the script-level Camera's internal calls.
void RegisterCameraClasses();
