#pragma once
// The built-in shader values of the camera being drawn, written once its matrices are on the device:
// its position and axes, the world clip planes, the clocks ("_Time", "_SinTime", "_CosTime",
// "_PiTime", "zelvo_DeltaTime" with the frame times held to [0.005, 0.2]), the projection's planes,
// the pixel size, the depth-buffer terms and the grey of the project's colour space.

class Camera;
class GfxDevice;

void SetCameraShaderProps(GfxDevice& device, Camera& camera);
