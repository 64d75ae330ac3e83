#pragma once
// The least of a 2D texture that atlas packing needs: pixel storage for one or
// more images with an optional mip chain, its format, readability flags and the
// hand-over to the graphics device. The textures subsystem grows this into the
// engine's texture object.

#include <cstddef>
#include <cstdint>
#include <string>

class ImageBuffer;

// InitTexture options.
enum TextureInitOptions
{
    kTextureInitNone = 0,
    kTextureInitMipMaps = 1,
    // The previous pixel buffer and device texture are not released by the re-initialisation.
    kTextureInitKeepPrevious = 4,
};

class Texture
{
public:
    virtual ~Texture() = default;
    // Size of the pixel data.
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool HasMipMap() const { return false; }

    // Mip levels of the texture; 1 without a mip chain.
    static int CountMipmaps(const Texture& texture);

    const char* GetName() const { return m_Name.c_str(); }
    void SetName(const char* name) { m_Name = name ? name : ""; }

private:
    std::string m_Name;
};

class Texture2D;
// Installed by the graphics device: uploads a texture's pixels.
typedef void (*TextureUploadCallback)(Texture2D& texture);
void SetTextureUploadCallback(TextureUploadCallback callback);

class Texture2D : public Texture
{
public:
    Texture2D() = default;
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipCount > 1; }

    // Re-initialises the pixel storage (cleared to zero) for a new size and format.
    // Logs and returns false for a size above 10000 or an unknown format.
    virtual bool InitTexture(int width, int height, int format, int options, int imageCount, intptr_t nativeTexture);
    // Rebuilds mip levels 1 and up of every image from level 0 (uncompressed formats only).
    virtual void RebuildMipMap();
    // Mode 0: hands the texture to the device; a texture that is not readable then
    // drops its pixels, which from then on exist only on the device.
    virtual void AwakeFromLoad(int mode);
    // Decodes and scales the pixels into the image from the mip level that fits it.
    virtual bool CopyPixelsToImage(ImageBuffer& image, int imageIndex) const;

    // Points the image at a mip level's pixels; false without pixels or for compressed formats.
    static bool GetImageReference(const Texture2D& texture, ImageBuffer& image, int imageIndex, int mipLevel);

    int GetTextureFormat() const { return m_Format; }
    int GetMipCount() const { return m_MipCount; }
    int GetImageCount() const { return m_ImageCount; }
    uint8_t* GetRawImageData() const { return m_Pixels; }
    // Bytes of all mip levels of one image.
    size_t GetImageByteSize() const { return m_ImageByteSize; }
    // Byte offset of a mip level inside one image.
    size_t GetMipLevelOffset(int mipLevel) const;
    int GetMipLevelWidth(int mipLevel) const;
    int GetMipLevelHeight(int mipLevel) const;

    bool m_IsReadable = true;
    // The pixels exist only on the device.
    bool m_IsUnreloadable = false;

private:
    void ReleasePixels();

    int m_Width = 0;
    int m_Height = 0;
    int m_Format = 0;
    int m_MipCount = 1;
    int m_ImageCount = 0;
    size_t m_ImageByteSize = 0;
    uint8_t* m_Pixels = nullptr;
    // A buffer kept alive by kTextureInitKeepPrevious; freed with the texture.
    uint8_t* m_RetainedPixels = nullptr;
};
