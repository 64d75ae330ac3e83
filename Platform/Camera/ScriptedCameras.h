#pragma once
// The script of the camera capture layer: the devices it lists and the frames they deliver. A test,
// or the headless player, adds devices, may give a device a picture, and delivers frames one at a
// time on the main thread. Without a picture a device delivers the known frame of its capture's
// size (KnownFrame). Each delivery counts a frame; a capture's latest frame keeps its count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace camera
{
struct CameraCapture;

struct Frame
{
    int width = 0;
    int height = 0;
    uint64_t counter = 0;
    // B, G, R, A; top row first.
    std::vector<uint8_t> bgra;
};

// The largest side of a scripted picture.
constexpr int kMaxScriptedFrameSide = 4096;

// The frame a device without a picture delivers: pixel (x, y), y from the top, has blue x & 255,
// green y & 255, red the low byte of the counter and alpha 255.
Frame KnownFrame(int width, int height, uint64_t counter);

// Adds a device at the end of the list; its index.
int AddScriptedCamera(const std::string& name, bool frontFacing);
// Empties the device list and stops every capture still open (their owners must not use them).
void RemoveAllScriptedCameras();
int ScriptedCameraCount();
// How many CPU copies of the device's frames its captures made; 0 for an unknown device.
int ScriptedCameraReadCount(int deviceIndex);
// Gives the device a picture: width x height pixels, B, G, R, A, top row first. False with the
// reason in error for an unknown device, a side below 1 or above kMaxScriptedFrameSide, or a byte
// count that is not width x height x 4; the device keeps what it had.
bool SetScriptedPicture(int deviceIndex, int width, int height, const uint8_t* bgra, size_t byteCount,
                        std::string& error);
// Delivers one frame to every running capture of the device: its picture, or its known frame. The
// number of captures reached; 0 for an unknown device.
int DeliverScriptedFrame(int deviceIndex);

// What a capture was opened with, and its latest frame's counter (0 before the first).
int CameraCaptureFrameRate(const CameraCapture* capture);
int CameraCaptureDeviceIndex(const CameraCapture* capture);
bool IsCameraCaptureRunning(const CameraCapture* capture);
uint64_t CameraCaptureFrameCounter(const CameraCapture* capture);
// Captures made and not yet stopped.
int OpenCameraCaptureCount();
}  // namespace camera
