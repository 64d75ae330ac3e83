#include "Quillon/source/io/AtomicFileOutputStream.h"

#include "Platform/Files/AtomicFile.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/SystemError.h"

namespace io {

class AtomicFileOutputStream::Impl : public lang::Object
{
public:
    Impl(const std::string& fullPath, bool ownerOnly) : path(fullPath)
    {
        files::AtomicFileOptions options;
        if (ownerOnly)
            options.mode = 0600;
        if (!file.Open(path, options))
        {
            const int error = file.Error().error;
            throw IOException(lang::Format("Failed to open {0} for writing, with errno {1} ({2})", path,
                                           static_cast<double>(error), systemErrorText(error)));
        }
    }

    [[noreturn]] void throwFailure() const
    {
        const char* message = "Writing to {0} failed, stream state broken";
        switch (file.Error().step)
        {
        case files::FileStep::Flush: message = "Failed flushing, not saving {0}: {1}"; break;
        case files::FileStep::Sync: message = "Failed syncing, not saving {0}: {1}"; break;
        case files::FileStep::Close: message = "Cannot close file, not saving {0}: {1}"; break;
        case files::FileStep::Publish: message = "Failed renaming, not saving {0}: {1}"; break;
        case files::FileStep::SyncFolder: message = "Failed syncing the folder of {0}: {1}"; break;
        default: break;
        }
        throw IOException(lang::Format(message, path, systemErrorText(file.Error().error)));
    }

    std::string path;
    files::AtomicFile file;
    bool closed = false;
};

AtomicFileOutputStream::AtomicFileOutputStream(const std::string& path, bool ownerOnly) : m_impl(new Impl(path, ownerOnly)) {}
AtomicFileOutputStream::~AtomicFileOutputStream() = default;

int32_t AtomicFileOutputStream::write(const void* source, int32_t count)
{
    Impl& impl = *m_impl;
    if (impl.closed)
        throw IOException(lang::Format("Writing to {0} failed, stream closed", impl.path, static_cast<double>(count)));
    if (impl.file.Error().Failed())
        throw IOException(lang::Format("Writing to {0} failed, stream state broken", impl.path, static_cast<double>(count)));
    if (count <= 0)
        return 0;
    if (!impl.file.Write(source, static_cast<size_t>(count)))
        throw IOException(lang::Format("Failed to write {1} bytes to {0}", impl.path, static_cast<double>(count)));
    return count;
}

std::string AtomicFileOutputStream::getName()
{
    return m_impl->path;
}

void AtomicFileOutputStream::close()
{
    Impl& impl = *m_impl;
    if (impl.closed)
        return;
    impl.closed = true;
    if (!impl.file.Commit())
        impl.throwFailure();
}

}
