#pragma once
// Texture2D: the two-dimensional image asset. Pixels are kept in memory in one
// texture format, optionally with a full mip chain and several images of the
// same size back to back (the cube map keeps its six faces so). They reach the
// device as they are when the device can take their size, otherwise as a copy
// scaled to a size it can take plus, for pixel-exact use, a copy padded to that
// size under a second (unscaled) texture ID. Textures read on the loading
// thread are queued and uploaded in batches by the main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Textures/Texture.h"

class ImageBuffer;

// Creation flags of InitTexture.
enum TextureCreationFlags
{
    kTextureInitNone = 0,
    kTextureInitMipMaps = 1,
    // The previous pixel buffer and device images are not released.
    kTextureInitKeepPrevious = 4,
    // Handed to every upload as upload flag bit 1.
    kTextureInitUploadFlag = 8,
};

// Upload flags of the device.
enum TextureUploadFlags
{
    kUploadTextureFull = 1,
    kUploadTextureCreationFlag = 2,
};

// lightmap format value that makes the padded copy the main image.
inline constexpr int kLightmapFormatPaddedMain = 6;

class Texture2D : public Texture
{
public:
    static constexpr int kClassID = kTexture2DClassID;
    // Largest side InitTexture takes and a stored texture may have.
    static constexpr int kMaxDimension = 10000;

    explicit Texture2D(MemoryLabel label);
    ~Texture2D() override;

    // Deletes both device images and frees the unscaled ID, then the base.
    int ReleaseMainThreadResources() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // On the loading thread: queues the texture for the main thread's upload.
    void AwakeFromLoadThreaded() override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override { return sizeof(*this); }
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractScaledImage(ImageBuffer& destination, int imageIndex) const override
    {
        return ExtractImageInto(destination, true, imageIndex);
    }
    TextureID GetUnscaledTextureID() const override { return m_UnscaledUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool IsNonPowerOfTwoUsable() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    // Unless unreloadable and not forced: both device images deleted.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    // A texture whose pixels were dropped after upload is read again from its file.
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool forceFullUpload);
    // Logs and returns false for a side outside 0..10000 or an invalid format; a
    // size that overflows returns false silently.
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount, uint64_t nativeTexture);
    // Rebuilds mip levels 1 and up of every image from level 0 (uncompressed formats).
    virtual void RebuildMipMap();
    void UpdateImageData();
    void UpdateImageDataDontTouchMipmap();

    // A view of one mip level of one image in the texture's own memory; false
    // without pixels, for compressed formats and for levels or images it lacks.
    bool ExtractImage(ImageBuffer& image, int imageIndex, int mipLevel) const;
    // Copies the image into a destination of any size: scaled bilinearly from the
    // smallest level still at least its size, or unscaled with its edges repeated.
    bool ExtractImageInto(ImageBuffer& destination, bool scale, int imageIndex) const;
    // Mip levels of the stored pixels.
    int CountDataMipmaps() const;
    // Writes a level as RGBA32 pixels (width x height x 4 bytes), decoding compressed levels.
    bool DecodeMipToRGBA32(int mipLevel, uint8_t* destination) const;
    // Readable textures only, to an uncompressed format; the pixels are discarded.
    bool Resize(int width, int height, int format, bool mipMaps);
    // Uploads the pixels; with makeNoLongerReadable they are dropped for good.
    void Apply(bool updateMipMaps, bool makeNoLongerReadable);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBA* colors,
                   int mipLevel, int imageIndex);
    // Opaque white when the pixels cannot be read.
    ColorRGBA GetPixelBilinear(int imageIndex, float u, float v) const;
    // True when pixels exist; otherwise logs why scripts cannot read them.
    bool CheckReadable() const;

    // Main thread, every preload step: uploads the textures the loading thread queued.
    static void UploadQueuedTextures();
    // Queued textures waiting for upload.
    static size_t GetUploadQueueSize();

    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    uint8_t* GetRawImageData() const { return m_Pixels; }
    size_t GetRawImageDataSize() const { return m_PixelBytes; }
    // Byte offset of a mip level inside one image.
    size_t GetMipLevelOffset(int mipLevel) const;
    TextureID GetUnscaledTextureIDValue() const { return m_UnscaledTexID; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }

    // Resolves the built-in white and black textures.
    static Texture2D* GetWhiteTexture();
    static Texture2D* GetBlackTexture();

protected:
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    // The stored nodes inside the root that names the class.
    void TransferTypeTreeFields(TypeTreeTransfer& transfer);
    // The stored fields agree with each other and with the byte count read.
    bool IsStoredDataConsistent(size_t byteCount) const;
    void ReleasePixels();
    // The device images of both IDs.
    void DeleteGfxTextures();
    // Device size, texel size and power-of-two flag (with its wrap rule) for the stored size.
    void UpdateSizeDependentState();
    uint8_t* AllocatePixels(size_t size) const;
    // Drops the pixels after upload unless the texture is readable.
    void DropPixelsIfUnreadable();

    uint8_t* m_Pixels = nullptr;
    size_t m_PixelBytes = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = 5;
    int m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID = 0;
    int m_ImageCount = 0;
    int m_TextureDimension = 0;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    int m_CreationFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;

private:
    void UploadScaledAndPadded(bool forceFullUpload);
    // A texture destroyed before the main thread's upload leaves the queue.
    void RemoveFromUploadQueue();
    // The blocks of the fitting level copied to the top-left of a zero-filled grid.
    void CopyCompressedLevelPadded(int imageIndex, uint8_t* target, int targetWidth, int targetHeight) const;
    // The smallest stored level still at least the destination's size (by powers of two).
    int PickSourceLevel(int destinationWidth, int destinationHeight) const;

    // A buffer kept alive by kTextureInitKeepPrevious; freed with the texture.
    uint8_t* m_RetainedPixels = nullptr;
};

// The device size of one side: raised to the format's block size, then to a power
// of two where the device needs one.
int GetTextureDeviceSize(int size, bool mipMap, int format);

// Made by code, registered, reset and awake (mode 4).
Texture2D* CreateTexture2DObject(AwakeFromLoadMode mode, MemoryLabel label);

void RegisterTexture2DClass();
