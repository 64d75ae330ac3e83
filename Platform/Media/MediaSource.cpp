/*
 * Serves a media file's bytes from an open descriptor or from a vector in memory, behind the one
 * MediaSource interface. Both kinds check a range against the size first, so a read either fills
 * the whole buffer or returns false. A file's size is taken once, at opening, and its descriptor
 * belongs to the source, which closes it when the last shared pointer goes.
 */
#include "Platform/Media/MediaSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace media
{
namespace
{
class FileSource : public MediaSource
{
public:
    FileSource(const std::string& path, int descriptor, uint64_t size) : MediaSource(path), m_Descriptor(descriptor), m_Size(size) {}
    ~FileSource() override { close(m_Descriptor); }

    uint64_t Size() const override { return m_Size; }

    bool Read(uint64_t offset, size_t size, uint8_t* out) const override
    {
        // Subtracting keeps offset + size from wrapping round: in a file of 100 bytes, offset 90
        // and size 20 fail because 20 > 10.
        if (offset > m_Size || size > m_Size - offset)
            return false;
        size_t done = 0;
        while (done < size)
        {
            // pread leaves the descriptor's own position alone, so threads can read at once; it
            // may give fewer bytes than asked, hence the loop.
            const ssize_t got = pread(m_Descriptor, out + done, size - done, off_t(offset + done));
            if (got <= 0)
                return false;
            done += size_t(got);
        }
        return true;
    }

private:
    int m_Descriptor;
    uint64_t m_Size;
};

class MemorySource : public MediaSource
{
public:
    MemorySource(const std::string& name, std::vector<uint8_t> bytes) : MediaSource(name), m_Bytes(std::move(bytes)) {}

    uint64_t Size() const override { return m_Bytes.size(); }

    bool Read(uint64_t offset, size_t size, uint8_t* out) const override
    {
        if (offset > m_Bytes.size() || size > m_Bytes.size() - offset)
            return false;
        if (size > 0)
            std::memcpy(out, m_Bytes.data() + offset, size);
        return true;
    }

private:
    std::vector<uint8_t> m_Bytes;
};
}  // namespace

std::shared_ptr<MediaSource> OpenFileSource(const std::string& path)
{
    if (path.empty())
        return nullptr;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        close(descriptor);
        return nullptr;
    }
    return std::make_shared<FileSource>(path, descriptor, uint64_t(status.st_size));
}

std::shared_ptr<MediaSource> MakeMemorySource(const std::string& name, std::vector<uint8_t> bytes)
{
    return std::make_shared<MemorySource>(name, std::move(bytes));
}
}  // namespace media
