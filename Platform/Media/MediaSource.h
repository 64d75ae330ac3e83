#pragma once
// Random access to the bytes of a media file: a file on disk read where asked (any thread), or
// bytes held in memory (a download). Its name goes into the log lines about the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media
{
class MediaSource
{
public:
    virtual ~MediaSource() = default;
    virtual uint64_t Size() const = 0;
    // False, with nothing promised of out, when the range is not all there.
    virtual bool Read(uint64_t offset, size_t size, uint8_t* out) const = 0;
    const std::string& Name() const { return m_Name; }

protected:
    explicit MediaSource(std::string name) : m_Name(std::move(name)) {}

private:
    std::string m_Name;
};

// Null when the path names no regular file that can be opened.
std::shared_ptr<MediaSource> OpenFileSource(const std::string& path);
std::shared_ptr<MediaSource> MakeMemorySource(const std::string& name, std::vector<uint8_t> bytes);
}  // namespace media
