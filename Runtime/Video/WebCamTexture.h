#pragma once
// WebCamTexture: the picture of a camera of the machine. Each camera frame reaches the texture as a
// GL texture that the capture layer filled, bound to this texture's ID without a CPU copy; a CPU
// copy is read from the capture only when pixels are asked for, once per frame. A texture whose
// device is missing or fails to open stays closed, and Play then only marks it playing.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Video/BaseWebCamTexture.h"

namespace camera
{
struct CameraCapture;
}

// One capture device as the device list shows it.
struct WebCamDeviceRecord
{
    std::string name;
    bool frontFacing = false;
};

class WebCamTexture : public BaseWebCamTexture
{
public:
    static constexpr int kClassID = kWebCamTextureClassID;

    explicit WebCamTexture(MemoryLabel label);
    ~WebCamTexture() override;
    int GetClassIDVirtual() const override { return kClassID; }
    // The capture goes first: its GL texture is the capture's to delete, not the device's.
    int ReleaseMainThreadResources() override;

    uint8_t* GetImageBuffer() override;
    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override;
    bool CanChangeReadable(bool readable) const override;
    bool IsCaptureOpen() const override { return m_CaptureOpen; }

    // The devices in the platform's order, a repeated name made unique by appending " 1", " 2" and
    // so on, each to the previous attempt.
    static std::vector<WebCamDeviceRecord> EnumerateDevices();
    // The index of the device of that name (the first device for an empty name), or -1 with an error.
    static int FindDevice(const std::string& name);
    // The capture layer's frame callback: the record's texture ID now draws the frame's GL texture.
    static void OnFrame(uint64_t nativeTexture, void* record);

private:
    struct CaptureRecord
    {
        camera::CameraCapture* controller = nullptr;
        uint64_t nativeTexture = 0;
        TextureID textureID = 0;
        bool newFrame = false;
        bool pixelsRead = false;
    };

    void Open();
    // Stops the capture, if any, and frees its record.
    void CloseCapture();

    bool m_CaptureOpen = false;
    CaptureRecord* m_Capture = nullptr;
};

void RegisterWebCamTextureClass();
