#include "Quillon/source/io/FileInputStream.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/Path.h"
#include "Quillon/source/io/SystemError.h"

namespace io {

class FileInputStream::Impl : public lang::Object
{
public:
    explicit Impl(const std::string& fullPath) : path(Path(fullPath).getFullPath()), file(nullptr)
    {
        if (!path.empty() && path.back() == '/')
            throw IOException(lang::Format("Failed to open {0} with errno {1}", path, static_cast<double>(EINVAL)));
        file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            const int error = errno;
            throw IOException(lang::Format("Failed to open {0} with errno {1} ({2})", path, static_cast<double>(error),
                                           systemErrorText(error)));
        }
    }
    ~Impl() override
    {
        if (file != nullptr)
            std::fclose(file);
    }

    std::string path;
    FILE* file;
};

FileInputStream::FileInputStream(const std::string& path) : m_impl(new Impl(path)) {}
FileInputStream::~FileInputStream() = default;

int32_t FileInputStream::read(void* destination, int32_t count)
{
    if (count <= 0)
        return 0;
    const size_t got = std::fread(destination, 1, static_cast<size_t>(count), m_impl->file);
    if (got < static_cast<size_t>(count) && std::ferror(m_impl->file))
        throw IOException(lang::Format("Failed to read {0} bytes from {1}", static_cast<double>(count), m_impl->path));
    return static_cast<int32_t>(got);
}

int32_t FileInputStream::skip(int32_t count)
{
    if (std::fseek(m_impl->file, count, SEEK_CUR) != 0)
        throw IOException(lang::Format("Failed to skip {0} bytes from {1}", static_cast<double>(count), m_impl->path));
    return count;
}

bool FileInputStream::seek(int32_t offset, int32_t origin)
{
    const int whence = origin == FromStart ? SEEK_SET : origin == FromCurrent ? SEEK_CUR : origin == FromEnd ? SEEK_END : -1;
    return whence >= 0 && std::fseek(m_impl->file, offset, whence) == 0;
}

int32_t FileInputStream::available()
{
    FILE* file = m_impl->file;
    const long position = std::ftell(file);
    const bool atEnd = position >= 0 && std::fseek(file, 0, SEEK_END) == 0;
    const long end = atEnd ? std::ftell(file) : -1;
    const bool back = position >= 0 && std::fseek(file, position, SEEK_SET) == 0;
    if (!atEnd || !back || end < 0 || std::ferror(file))
        throw IOException(lang::Format("Failed to seek {0}", m_impl->path));
    const long left = end - position;
    return left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left);
}

std::string FileInputStream::getName()
{
    return m_impl->path;
}

}
