#include "Runtime/Video/BaseVideoTexture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/TextureSize.h"

namespace basevideotexture_detail
{
constexpr uint32_t kFillPixel = 255;

std::vector<BaseVideoTexture*>& VideoTextureList()
{
    static std::vector<BaseVideoTexture*> s_List;
    return s_List;
}

int DeviceSize(int size)
{
    return GetDeviceCaps().npotSupport > 0 ? size : NextPowerOfTwoSize(size);
}
}  // namespace basevideotexture_detail

using namespace basevideotexture_detail;

BaseVideoTexture::BaseVideoTexture(MemoryLabel label) : Texture(label)
{
    VideoTextureList().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseVideoMemory();
    auto& list = VideoTextureList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    DeleteGfxTexture();
}

const std::vector<BaseVideoTexture*>& BaseVideoTexture::GetVideoTextures()
{
    return VideoTextureList();
}

int BaseVideoTexture::ReleaseMainThreadResources()
{
    DeleteGfxTexture();
    return Texture::ReleaseMainThreadResources();
}

void BaseVideoTexture::DeleteGfxTexture()
{
    if (GfxDevice* device = GetGfxDevice(); device != nullptr && m_TexID != 0)
        device->DeleteTexture(m_TexID);
}

int BaseVideoTexture::GetBufferTextureFormat() const
{
    return kTexFormatARGB32;
}

void BaseVideoTexture::SetReadable(bool readable)
{
    if (CanChangeReadable(readable))
        m_IsReadable = readable;
}

uint8_t* BaseVideoTexture::GetImageBuffer()
{
    return reinterpret_cast<uint8_t*>(m_ImageBuffer);
}

bool BaseVideoTexture::AllocateImageBuffer(int width, int height)
{
    const size_t pixels = size_t(width) * (size_t(height) + 1);
    auto* block = static_cast<uint32_t*>(AllocateWithLabel(pixels * 4, 16, kMemTexture,
                                                           kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (block == nullptr)
    {
        ErrorStringObject("Could not allocate " + std::to_string(pixels * 4) + " bytes for the video picture.",
                          GetInstanceID());
        return false;
    }
    std::fill(block, block + pixels, kFillPixel);
    m_ImageBlock = block;
    m_ImageBuffer = block + width;
    return true;
}

void BaseVideoTexture::FreeImageBuffer()
{
    FreeWithLabel(m_ImageBlock, kMemTexture);
    m_ImageBlock = nullptr;
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    FreeImageBuffer();
}

void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxVideoSide || height > kMaxVideoSide)
    {
        ErrorStringObject("A video picture of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels is outside 1 to " + std::to_string(kMaxVideoSide) + " a side.",
                          GetInstanceID());
        return;
    }
    FreeImageBuffer();
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_TextureWidth = DeviceSize(width);
    m_TextureHeight = DeviceSize(height);
    // One spare column and row for the repeated edge, where the texture has room.
    m_BufferWidth = width < m_TextureWidth ? width + 1 : m_TextureWidth;
    m_BufferHeight = height < m_TextureHeight ? height + 1 : m_TextureHeight;
    if (m_IsReadable && !AllocateImageBuffer(m_BufferWidth, m_BufferHeight))
        return;
    CreateGfxTexture(false);
}

void BaseVideoTexture::UploadAll(const uint8_t* pixels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    device->DeleteTexture(m_TexID);
    device->UploadTexture2D(m_TexID, kTexDim2D, pixels, m_TextureWidth * m_TextureHeight * 4, m_TextureWidth,
                            m_TextureHeight, GetBufferTextureFormat(), 1, 0, 0, 0, GetActiveColorSpace());
}

void BaseVideoTexture::CreateGfxTexture(bool uploadPicture)
{
    if (m_IsReadable && m_ImageBuffer != nullptr)
    {
        if (m_TextureWidth == m_BufferWidth && m_TextureHeight == m_BufferHeight)
            UploadAll(reinterpret_cast<const uint8_t*>(m_ImageBuffer));
        else
        {
            const std::vector<uint32_t> filled(size_t(m_TextureWidth) * size_t(m_TextureHeight), kFillPixel);
            UploadAll(reinterpret_cast<const uint8_t*>(filled.data()));
            if (uploadPicture)
                UploadPicture();
        }
        m_DidUpdateThisFrame = true;
    }
    if (GfxDevice* device = GetGfxDevice())
        device->SetTextureParams(m_TexID, kTexDim2D, kVideoFilterMode, kVideoWrapMode, 1, false);
    SetUVScale(float(m_VideoWidth) / float(m_TextureWidth), float(m_VideoHeight) / float(m_TextureHeight));
    NotifyUVScaleChanged();
}

void BaseVideoTexture::UploadPicture()
{
    if (m_ImageBuffer == nullptr)
        return;
    if (m_VideoWidth < m_BufferWidth)
        for (int y = 0; y < m_VideoHeight; ++y)
        {
            uint32_t* row = m_ImageBuffer + size_t(y) * size_t(m_BufferWidth);
            row[m_VideoWidth] = row[m_VideoWidth - 1];
        }
    if (m_VideoHeight < m_BufferHeight)
        std::memcpy(m_ImageBuffer + size_t(m_VideoHeight) * size_t(m_BufferWidth),
                    m_ImageBuffer + size_t(m_VideoHeight - 1) * size_t(m_BufferWidth), size_t(m_BufferWidth) * 4);
    if (GfxDevice* device = GetGfxDevice())
        device->UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(m_ImageBuffer), 0, 0, 0,
                                       m_BufferWidth, m_BufferHeight, GetBufferTextureFormat(), GetActiveColorSpace());
    m_DidUpdateThisFrame = true;
}

bool BaseVideoTexture::ExtractScaledImage(ImageBuffer& destination, int) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    const ImageBuffer picture(m_VideoWidth, m_VideoHeight, m_BufferWidth * 4, GetBufferTextureFormat(),
                              reinterpret_cast<uint8_t*>(m_ImageBuffer));
    destination.BlitFrom(picture, kBlitBilinear);
    return true;
}
