#include "Runtime/Serialize/ResourceImage.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Files/FileUtilities.h"

ResourceImage::ResourceImage(const std::string& path, bool streamed)
{
    if (streamed)
    {
        m_Path = path;
        return;
    }
    int64_t length = GetFileLength(path);
    if (length <= 0 || length > static_cast<int64_t>(UINT32_MAX))
    {
        // An empty file is a valid empty image; a missing or unreadable one is not.
        if (length != 0 || !IsFileCreated(path))
            ErrorString("Resource image couldn't be loaded completely");
        return;
    }
    m_Data = static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(length), 16, kMemResource,
                                                     kAllocateOptionReturnNullIfOutOfMemory));
    if (m_Data == nullptr)
    {
        ErrorString("Resource image couldn't be loaded completely");
        return;
    }
    m_Size = static_cast<uint32_t>(length);
    if (!ReadFilePrefix(path, m_Data, m_Size))
    {
        // The buffer is kept: zeros, never leftover heap bytes, for what was not read.
        std::memset(m_Data, 0, m_Size);
        ErrorString("Resource image couldn't be loaded completely");
    }
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemResource);
}
