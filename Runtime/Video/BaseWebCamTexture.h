#pragma once
// BaseWebCamTexture: a video texture fed by a capture device: which device (by name; empty takes
// the first) and the picture size and frame rate asked of it. The device may deliver another size.
#include <string>

#include "Runtime/Video/BaseVideoTexture.h"

class BaseWebCamTexture : public BaseVideoTexture
{
public:
    explicit BaseWebCamTexture(MemoryLabel label) : BaseVideoTexture(label) {}

    // Whether a capture of the device is open.
    virtual bool IsCaptureOpen() const = 0;

    const std::string& GetDevice() const { return m_DeviceName; }
    void SetDevice(const std::string& name) { m_DeviceName = name; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }

protected:
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0;
    std::string m_DeviceName;
};
