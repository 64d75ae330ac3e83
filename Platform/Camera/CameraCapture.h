#pragma once
// The camera capture interface the webcam texture calls: the device list, one capture per opened
// device (start, pause, stop), the size of its frames, a CPU copy of the latest frame and the frame
// callback that hands each new frame's GL texture to its owner. Frames are 4 bytes a pixel in
// B, G, R, A order. The devices and their frames come from the scripted cameras
// (ScriptedCameras.h). Main thread only: frames are delivered on the thread that scripts them.
#include <cstdint>

namespace camera
{
struct CameraCapture;

// (context, the device's name as UTF-8, whether it faces the user)
typedef void (*DeviceCallback)(void* context, const char* name, bool frontFacing);
// (the GL texture name holding the frame, or 0 without a current GL context; the user data given
// to InitCameraCapture)
typedef void (*FrameCallback)(uint64_t nativeTexture, void* userData);

// Calls the callback for every device in list order.
void EnumerateCaptureDevices(DeviceCallback callback, void* context);
// A capture of the indexed device, not yet running; null for an index outside the list. The frame
// size is picked from the requested width, as a camera picks its preset: the nearest of 352, 640,
// 1280 and 1920 wide (the smaller on ties, so 0 gives 352 x 288). The frame rate is clamped to the
// device's 1 to 60 frames a second.
CameraCapture* InitCameraCapture(int deviceIndex, int width, int height, int frameRate, void* userData);
// Frames are delivered only while a capture runs.
void StartCameraCapture(CameraCapture* capture);
void PauseCameraCapture(CameraCapture* capture);
// Stops the capture and frees it with its GL texture; the handle is invalid afterwards.
void StopCameraCapture(CameraCapture* capture);
// The size of the latest frame, 0 by 0 before the first.
void CameraCaptureGetSize(const CameraCapture* capture, int* width, int* height);
// Copies the latest frame into destination (width x height x 4 bytes, bottom row first). False,
// and nothing written, when there is no frame or the size is not the frame's.
bool ZelvoCameraCaptureReadToMemory(const CameraCapture* capture, void* destination, int width, int height);
// The desktop screen has one orientation and frames come upright: always 0.
int ZelvoCameraCaptureVideoRotationDeg(const CameraCapture* capture);
// The GL texture holds the frame bottom row first, as GL counts rows: never flipped.
bool IsCameraCaptureTextureFlipped(const CameraCapture* capture);
// Frames reach GL without a CPU copy the engine could read: true, so a webcam texture may stay
// unreadable.
bool IsTextureCacheSupported();
// The engine's frame callback; null drops frames.
void SetCameraFrameCallback(FrameCallback callback);
}  // namespace camera
