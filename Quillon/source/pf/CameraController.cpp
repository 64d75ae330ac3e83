#include "Quillon/source/pf/CameraController.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Camera/CameraCapture.h"
#include "Platform/Camera/ScriptedCameras.h"
#include "Platform/UIKit/Screen.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/RootView.h"

namespace pf {

namespace {

struct Preset
{
    Camera::Size size;
    // Whether a capture device of this platform can use it.
    bool capturable;
};

const Preset kPresets[] = {{{352, 288}, true},
                           {{640, 480}, true},
                           {{1280, 720}, true},
                           {{1920, 1080}, true},
                           {{960, 540}, false}};

std::string nameOf(const Camera::Size& size)
{
    char name[32];
    std::snprintf(name, sizeof name, "%dx%d", size.width, size.height);
    return name;
}

struct DeviceList
{
    std::vector<bool> frontFacing;
};

void collectDevice(void* context, const char*, bool frontFacing)
{
    static_cast<DeviceList*>(context)->frontFacing.push_back(frontFacing);
}

unsigned char clampByte(int value)
{
    return static_cast<unsigned char>(std::min(255, std::max(0, value)));
}

}

int CameraController::getCameraDeviceWithPosition(int position)
{
    DeviceList devices;
    camera::EnumerateCaptureDevices(&collectDevice, &devices);
    if (devices.frontFacing.empty())
        return -1;
    if (position == 0)
        return 0;
    // 1 the back, 2 the front.
    for (size_t i = 0; i < devices.frontFacing.size(); ++i)
        if ((position == 2) == devices.frontFacing[i])
            return static_cast<int>(i);
    return static_cast<int>(devices.frontFacing.size()) - 1;
}

int CameraController::convertDeviceOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 4 ? orientation : 1;
}

int CameraController::convertInterfaceOrientation(int orientation)
{
    return convertDeviceOrientation(orientation);
}

std::vector<std::string> CameraController::resolutionNames()
{
    std::vector<std::string> names;
    for (const Preset& preset : kPresets)
        names.push_back(nameOf(preset.size));
    return names;
}

std::vector<unsigned char> CameraController::toBiPlanar420(const unsigned char* bgra, int width, int height)
{
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    std::vector<unsigned char> planes(static_cast<size_t>(width) * height + static_cast<size_t>(chromaWidth) * chromaHeight * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned char* p = bgra + (static_cast<size_t>(y) * width + x) * 4;
            planes[static_cast<size_t>(y) * width + x] = clampByte(16 + ((66 * p[2] + 129 * p[1] + 25 * p[0] + 128) >> 8));
        }
    unsigned char* chroma = planes.data() + static_cast<size_t>(width) * height;
    for (int cy = 0; cy < chromaHeight; ++cy)
        for (int cx = 0; cx < chromaWidth; ++cx)
        {
            int b = 0, g = 0, r = 0, count = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    const int x = cx * 2 + dx;
                    const int y = cy * 2 + dy;
                    if (x >= width || y >= height)
                        continue;
                    const unsigned char* p = bgra + (static_cast<size_t>(y) * width + x) * 4;
                    b += p[0], g += p[1], r += p[2], ++count;
                }
            b /= count, g /= count, r /= count;
            chroma[(static_cast<size_t>(cy) * chromaWidth + cx) * 2] = clampByte(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
            chroma[(static_cast<size_t>(cy) * chromaWidth + cx) * 2 + 1] = clampByte(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
        }
    return planes;
}

CameraController::CameraController(CameraListener* listener)
    : m_listener(listener), m_self(std::make_shared<CameraController*>(this))
{
    m_frameTimer.setCallback([this]() { pollFrames(); });
}

CameraController::~CameraController()
{
    m_self.reset();
    m_frameTimer.stop();
    if (m_captureSession != nullptr)
        camera::StopCameraCapture(m_captureSession);
}

void CameraController::enqueue(std::function<void()> task)
{
    std::weak_ptr<CameraController*> self = m_self;
    lang::event::post(lang::event::processEvent, std::function<void()>([self, task]() {
                          if (self.lock())
                              task();
                      }));
}

void CameraController::cameraStatus(int status, const std::string& message)
{
    enqueue([this, status, message]() {
        if (m_listener != nullptr && m_enableListener)
            m_listener->onCameraStatus(status, message);
    });
}

void CameraController::open(int device)
{
    m_enableListener = true;
    m_device = device;
    m_opening = true;
    enqueue([this]() {
        m_opening = false;
        m_captureSession = camera::InitCameraCapture(m_device, m_preset.width, m_preset.height, 30, nullptr);
        if (m_captureSession != nullptr)
            cameraStatus(0, "Camera successfully initialized");
        else
            cameraStatus(2, "Camera initialization failed, unable to add input");
    });
    startCapture();
}

void CameraController::close()
{
    stopCapture();
    m_enableListener = false;
    enqueue([this]() {
        if (m_captureSession != nullptr)
            camera::StopCameraCapture(m_captureSession);
        m_captureSession = nullptr;
        m_hasOutput = false;
    });
}

void CameraController::startCapture()
{
    if (!m_previewLayer)
        m_previewLayer.reset(new uikit::View(m_previewBounds));
    m_previewLayer->SetFrame(m_previewBounds);
    if (uikit::View* host = rootView())
        host->AddSubview(m_previewLayer.get());
    enqueue([this]() {
        // Without a capture there is nothing to run; the input's failure was reported.
        if (m_captureSession == nullptr)
            return;
        if (m_hasOutput)
        {
            cameraStatus(3, "Failed at setting the output");
            return;
        }
        m_hasOutput = true;
        camera::StartCameraCapture(m_captureSession);
        m_lastFrame = camera::CameraCaptureFrameCounter(m_captureSession);
        m_frameTimer.start(0.0f, true);
    });
}

void CameraController::stopCapture()
{
    if (!m_previewLayer)
        return;
    m_previewLayer.reset();
    enqueue([this]() {
        m_hasOutput = false;
        m_frameTimer.stop();
        if (m_captureSession != nullptr && camera::IsCameraCaptureRunning(m_captureSession))
            camera::PauseCameraCapture(m_captureSession);
    });
}

std::vector<Camera::Size> CameraController::getSupportedImageResolutions() const
{
    std::vector<Camera::Size> sizes;
    if (m_captureSession == nullptr)
        return sizes;
    for (const Preset& preset : kPresets)
        if (preset.capturable)
            sizes.push_back(preset.size);
    return sizes;
}

bool CameraController::setImageResolution(const std::string& name)
{
    const Preset* chosen = nullptr;
    for (const Preset& preset : kPresets)
        if (nameOf(preset.size) == name)
            chosen = &preset;
    if (chosen == nullptr)
        return false;
    const Preset preset = *chosen;
    enqueue([this, preset]() {
        if (!preset.capturable)
        {
            cameraStatus(1, "Setting camera resolution failed");
            return;
        }
        m_preset = preset.size;
        if (m_captureSession == nullptr)
            return;
        // A new preset needs a new capture; a running one runs on at the new size.
        const bool running = camera::IsCameraCaptureRunning(m_captureSession);
        camera::StopCameraCapture(m_captureSession);
        m_captureSession = camera::InitCameraCapture(m_device, m_preset.width, m_preset.height, 30, nullptr);
        if (m_captureSession != nullptr && running)
        {
            camera::StartCameraCapture(m_captureSession);
            m_lastFrame = camera::CameraCaptureFrameCounter(m_captureSession);
        }
    });
    return true;
}

void CameraController::setPreviewBounds(uikit::Rect pixels)
{
    const double scale = uikit::Screen::Main().GetScale();
    m_previewBounds = uikit::Rect{pixels.x / scale, pixels.y / scale, pixels.width / scale, pixels.height / scale};
    if (m_previewLayer)
        m_previewLayer->SetFrame(m_previewBounds);
}

void CameraController::pollFrames()
{
    if (m_captureSession == nullptr || !m_enableListener || m_listener == nullptr)
        return;
    const unsigned long long counter = camera::CameraCaptureFrameCounter(m_captureSession);
    if (counter == m_lastFrame)
        return;
    m_lastFrame = counter;
    int width = 0;
    int height = 0;
    camera::CameraCaptureGetSize(m_captureSession, &width, &height);
    std::vector<unsigned char> bgra(static_cast<size_t>(width) * height * 4);
    if (width <= 0 || height <= 0 || !camera::ZelvoCameraCaptureReadToMemory(m_captureSession, bgra.data(), width, height))
        return;
    // The capture's copy is bottom row first; a camera's buffer is top row first.
    std::vector<unsigned char> topFirst(bgra.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bgra.data() + static_cast<size_t>(height - 1 - y) * row, row, topFirst.data() + static_cast<size_t>(y) * row);
    const std::vector<unsigned char> planes = toBiPlanar420(topFirst.data(), width, height);
    m_listener->onCameraFrame(planes.data(), planes.size(), static_cast<size_t>(width), static_cast<size_t>(height));
}

}
