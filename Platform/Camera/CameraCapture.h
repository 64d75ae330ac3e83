#pragma once
// The camera capture interface the webcam texture calls: the permission, the device list, one
// capture per opened device (start, pause, stop), the size of its frames, a CPU copy of the latest
// frame, the picture's rotation and the frame callback that hands each new frame's texture to its
// owner. Frames are 4 bytes a pixel in B, G, R, A order. The devices, the permission and the
// frames come from the scripted cameras (ScriptedCameras.h); errors go to the video layer's log
// (Platform/Video/VideoLog.h). Main thread only: frames are delivered on the thread that scripts
// them.
#include <cstdint>

namespace camera
{
struct CameraCapture;

// (context, the device's name as UTF-8, whether it faces the user)
typedef void (*DeviceCallback)(void* context, const char* name, bool frontFacing);
// (the texture holding the frame, 0 without a current GL context; the user data given to
// InitCameraCapture)
typedef void (*FrameCallback)(uint64_t nativeTexture, void* userData);
// The interface's content orientation (1 portrait, 2 upside down, 3 and 4 landscape), as the
// shell's ZelvoCurrentOrientation answers it.
typedef int (*OrientationQuery)();

// Kind 1 video, 2 audio: 0 not determined, 1 authorized, 2 denied or restricted; 2 for any other
// kind; 1 when the platform has no status to ask.
int QueryCaptureAuthorization(int kind);
// Calls the callback for every device in list order.
void EnumerateCaptureDevices(DeviceCallback callback, void* context);
// A capture of the indexed device, not yet running; null (nothing kept) for an index outside the
// list or without the camera permission. The frame rate picks the nearest of the device's
// supported ranges ("Cannot pick frame rate range" without one listed, and the frames are then
// limited to the rate itself); the preset is the usable one nearest in width to the request
// among 352 x 288, 640 x 480, 1280 x 720 and 1920 x 1080, the smaller on ties ("Cannot pick
// capture preset" and the high preset, 1280 x 720, when none is usable).
CameraCapture* InitCameraCapture(int deviceIndex, int width, int height, int frameRate, void* userData);
// Frames are delivered only while a capture runs.
void StartCameraCapture(CameraCapture* capture);
void PauseCameraCapture(CameraCapture* capture);
// Stops the capture and frees it with its textures; the handle is invalid afterwards.
void StopCameraCapture(CameraCapture* capture);
// The size of the latest frame, 0 by 0 before the first.
void CameraCaptureGetSize(const CameraCapture* capture, int* width, int* height);
// Copies the latest frame into destination (width x height x 4 bytes, bottom row first). False,
// and nothing written, when there is no frame or the size is not the frame's.
bool ZelvoCameraCaptureReadToMemory(const CameraCapture* capture, void* destination, int width, int height);
// Degrees the picture is turned by, from the content orientation and the side the camera faces;
// an orientation outside 1 to 4 is reported as a programming error and answers 0.
int ZelvoCameraCaptureVideoRotationDeg(const CameraCapture* capture);
// Whether the frame's texture is flipped: there is no cache texture here, and the sampled texture
// is upright, so never.
bool IsCameraCaptureTextureFlipped(const CameraCapture* capture);
// The shell's texture-cache flag: false on this machine, so a webcam texture stays readable.
bool IsTextureCacheSupported();
// The engine's frame callback; null drops frames.
void SetCameraFrameCallback(FrameCallback callback);
// Installed by the shell; without one the orientation is 0.
void SetOrientationQuery(OrientationQuery query);
}  // namespace camera
