#pragma once
// BaseVideoTexture: a texture whose pixels come from a moving picture. It sizes the device texture to
// the picture (rounded up to powers of two on a device without non-power-of-two textures, with the
// UV scale telling shaders how much of it is picture), keeps an optional CPU copy with one spare row
// and column that repeat the picture's edge for filtering, and uploads it. Every video texture is in
// one process-wide list, in order of construction, that the audio module drives each frame
// (VideoTextures.h). Main thread only.
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/Texture.h"

class BaseVideoTexture : public Texture
{
public:
    // The largest picture side taken; larger pictures are refused with an error.
    static constexpr int kMaxVideoSide = 8192;

    explicit BaseVideoTexture(MemoryLabel label);
    ~BaseVideoTexture() override;

    int ReleaseMainThreadResources() override;
    size_t GetRuntimeMemorySize() const override { return size_t(m_TextureWidth) * size_t(m_TextureHeight) * 4; }

    // ---- the texture operations ----
    int GetDimension() const override { return kTexDim2D; }
    // The picture scaled into the destination; false without a CPU copy.
    bool ExtractScaledImage(ImageBuffer& destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    // The picture is uploaded as it arrives; nothing to unload or reload.
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // ---- the video operations ----
    // Sizes the texture and its CPU copy to a w x h picture and makes the device texture.
    virtual void InitVideoMemory(int width, int height);
    virtual void ReleaseVideoMemory();
    // The CPU copy of the picture (B, G, R, A or A, R, G, B by the format), null without one.
    virtual uint8_t* GetImageBuffer();
    // The frame's work while playing.
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    // The texture format of the CPU copy.
    virtual int GetBufferTextureFormat() const;
    // Whether readability may change to the value.
    virtual bool CanChangeReadable(bool readable) const { return readable; }

    // Uploads the CPU copy into the device texture; the upload repeats the edge pixels first.
    void UploadPicture();
    // Makes the device texture (filled with 255 outside the picture), with the picture when asked.
    void CreateGfxTexture(bool uploadPicture);

    void SetReadable(bool readable);
    bool IsReadable() const { return m_IsReadable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    void ClearDidUpdateThisFrame() { m_DidUpdateThisFrame = false; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }

    // Every live video texture, oldest first.
    static const std::vector<BaseVideoTexture*>& GetVideoTextures();

protected:
    // The sampler every video texture gets: bilinear, clamped.
    static constexpr int kVideoFilterMode = 1;
    static constexpr int kVideoWrapMode = 1;

    // Frees the CPU copy's block (with its spare row) and forgets the buffer.
    void FreeImageBuffer();
    // A block of w x (h + 1) pixels; the buffer starts one row in. Null, with an error logged, when
    // it cannot be had.
    bool AllocateImageBuffer(int width, int height);
    void DeleteGfxTexture();
    void SetPlaying(bool playing) { m_IsPlaying = playing; }
    void SetDidUpdateThisFrame() { m_DidUpdateThisFrame = true; }

    uint32_t* m_ImageBuffer = nullptr;
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_TextureWidth = 16;
    int m_TextureHeight = 16;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;

private:
    void UploadAll(const uint8_t* pixels);

    uint32_t* m_ImageBlock = nullptr;
};
