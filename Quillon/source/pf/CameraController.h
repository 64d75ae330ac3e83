#pragma once
// A live camera preview inside the application's view, with every captured
// frame handed to a listener as 8-bit bi-planar Y'CbCr 4:2:0 in video range
// ("420v": the luma plane, then the interleaved CbCr plane), and status
// reports for start-up and errors:
//
//   0 "Camera successfully initialized"
//   1 "Setting camera resolution failed"
//   2 "Camera initialization failed, unable to add input"
//   3 "Failed at setting the output"
//
// Session changes run in order on the controller's work queue, the framework's
// event pump; frames and reports reach the listener at the pump after they
// happened, only while the controller is open. Main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/View.h"
#include "Quillon/source/pf/PumpTimer.h"

namespace camera
{
struct CameraCapture;
}

namespace pf {

class CameraListener
{
public:
    virtual ~CameraListener() = default;
    // The pixels are valid only during the call.
    virtual void onCameraFrame(const unsigned char* pixels, size_t dataSize, size_t width, size_t height) = 0;
    virtual void onCameraStatus(int status, const std::string& message) = 0;
};

namespace Camera {
struct Size
{
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};
}

class CameraController
{
public:
    // Capture devices are indexes into the platform's list; -1 is none.
    static int getCameraDeviceWithPosition(int position);
    static int convertDeviceOrientation(int orientation);
    static int convertInterfaceOrientation(int orientation);
    // The names of the presets: "352x288", "640x480", "1280x720", "1920x1080", "960x540".
    static std::vector<std::string> resolutionNames();
    // The 420v form of a B, G, R, A frame (top row first).
    static std::vector<unsigned char> toBiPlanar420(const unsigned char* bgra, int width, int height);

    // Not owned.
    explicit CameraController(CameraListener* listener);
    ~CameraController();
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    void open(int device);
    void close();
    void startCapture();
    void stopCapture();
    // Empty without a session.
    std::vector<Camera::Size> getSupportedImageResolutions() const;
    // False for a name that is not a preset; the change itself is queued.
    bool setImageResolution(const std::string& name);
    // In pixels; kept in points.
    void setPreviewBounds(uikit::Rect pixels);
    uikit::Rect previewBounds() const { return m_previewBounds; }
    uikit::View* previewLayer() const { return m_previewLayer.get(); }
    bool isOpen() const { return m_captureSession != nullptr || m_opening; }

private:
    struct Queue;

    void enqueue(std::function<void()> task);
    void cameraStatus(int status, const std::string& message);
    void pollFrames();

    camera::CameraCapture* m_captureSession = nullptr;
    std::unique_ptr<uikit::View> m_previewLayer;
    uikit::Rect m_previewBounds{0.0, 0.0, 1.0, 1.0};
    bool m_enableListener = true;
    bool m_opening = false;
    bool m_hasOutput = false;
    CameraListener* m_listener;
    int m_device = -1;
    Camera::Size m_preset{640, 480};
    unsigned long long m_lastFrame = 0;
    PumpTimer m_frameTimer;
    // Cleared when the controller goes, so queued work is dropped.
    std::shared_ptr<CameraController*> m_self;
};

}
