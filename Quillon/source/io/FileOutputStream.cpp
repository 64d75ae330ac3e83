#include "Quillon/source/io/FileOutputStream.h"

#include <cerrno>
#include <cstdio>

#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/Path.h"
#include "Quillon/source/io/SystemError.h"

namespace io {

class FileOutputStream::Impl : public lang::Object
{
public:
    explicit Impl(const std::string& fullPath) : path(Path(fullPath).getFullPath()), file(std::fopen(path.c_str(), "wb"))
    {
        if (file == nullptr)
        {
            const int error = errno;
            throw IOException(lang::Format("Failed to open {0} for writing with errno {1} ({2})", path,
                                           static_cast<double>(error), systemErrorText(error)));
        }
    }
    ~Impl() override { std::fclose(file); }

    std::string path;
    FILE* file;
};

FileOutputStream::FileOutputStream(const std::string& path) : m_impl(new Impl(path)) {}
FileOutputStream::~FileOutputStream() = default;

int32_t FileOutputStream::write(const void* source, int32_t count)
{
    if (count <= 0)
        return 0;
    const size_t written = std::fwrite(source, 1, static_cast<size_t>(count), m_impl->file);
    if (written == static_cast<size_t>(count))
        return count;
    if (std::ferror(m_impl->file))
        throw IOException(lang::Format("Failed to write {0} bytes to {1}", static_cast<double>(count), m_impl->path));
    return 0;
}

std::string FileOutputStream::getName()
{
    return m_impl->path;
}

}
