#pragma once
// A side file of a serialized object file ("resG", "res" or "resS") whose bytes
// objects refer to by offset instead of holding them in the object stream.
// A streamed image keeps only its path; the others are read whole into memory.

#include <cstdint>
#include <string>

enum ResourceImageGroup
{
    kResourceImageGPU = 0,      // "resG"
    kResourceImage = 1,         // "res"
    kStreamingResourceImage = 2, // "resS", streamed
    kResourceImageGroupCount = 3,
};

// Where a class finds bytes that stay in a side file.
struct StreamingInfo
{
    uint64_t offset = 0;
    uint64_t size = 0;
    std::string path;
};

class ResourceImage
{
public:
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    // Null for a streamed image.
    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    // Kept only for a streamed image.
    const std::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    std::string m_Path;
};
