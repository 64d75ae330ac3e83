#include "Quillon/source/io/AppDataOutputStream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/SystemError.h"

namespace io {

namespace {

// The process's file-creation mask, read without changing it (umask() would
// change it for every thread for a moment).
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field)
    {
        if (field == "Umask:")
        {
            std::string octal;
            status >> octal;
            return static_cast<mode_t>(std::strtoul(octal.c_str(), nullptr, 8));
        }
    }
    return 077;  // unknown: the strictest
}

// Makes a new temporary file from the template (its last six characters are
// replaced); the name is unique, so no other writer can share or truncate it.
FILE* openTemporary(std::string& temporaryPath, bool ownerOnly)
{
    int descriptor = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    // mkostemp makes the file readable by the owner alone; others keep the usual mode.
    if (!ownerOnly && ::fchmod(descriptor, 0666 & ~currentUmask()) != 0)
    {
        const int error = errno;
        ::close(descriptor);
        ::unlink(temporaryPath.c_str());
        errno = error;
        return nullptr;
    }
    FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr)
    {
        const int error = errno;
        ::close(descriptor);
        ::unlink(temporaryPath.c_str());
        errno = error;
    }
    return file;
}

}

class AppDataOutputStream::Impl : public lang::Object
{
public:
    enum Step
    {
        None,
        WriteFailed,
        Flush,
        Sync,
        Close,
        Rename,
    };

    struct Outcome
    {
        Step failedStep = None;
        int error = 0;
    };

    Impl(const std::string& name, bool ownerOnly)
        : path(constructPath(name)), temporaryPath(path + ".tmp.XXXXXX"), broken(false), closed(false), file(nullptr)
    {
        file = openTemporary(temporaryPath, ownerOnly);
        if (file == nullptr)
        {
            const int error = errno;
            throw IOException(lang::Format("Failed to open {0} for writing, with errno {1} ({2})", path,
                                           static_cast<double>(error), systemErrorText(error)));
        }
    }

    ~Impl() override
    {
        if (!closed)
            discard();
    }

    static std::string constructPath(const std::string& name) { return pathBelow(getAppDataPath(), name).getFullPath(); }

    void discard()
    {
        closed = true;
        std::fclose(file);
        ::unlink(temporaryPath.c_str());
    }

    // Flushes, syncs, closes and renames into place; reports the first
    // failure, after which the temporary file is gone.
    Outcome finish()
    {
        if (broken)
        {
            discard();
            return Outcome{WriteFailed, 0};
        }
        closed = true;
        Outcome outcome;
        auto fail = [&outcome](Step step, int error) {
            if (outcome.failedStep == None)
                outcome = Outcome{step, error};
        };
        if (std::fflush(file) != 0)
            fail(Flush, errno);
        if (::fsync(fileno(file)) != 0)
            fail(Sync, errno);
        if (std::fclose(file) != 0)
            fail(Close, errno);
        if (outcome.failedStep == None && ::rename(temporaryPath.c_str(), path.c_str()) != 0)
            fail(Rename, errno);
        if (outcome.failedStep != None)
        {
            broken = true;
            ::unlink(temporaryPath.c_str());
        }
        return outcome;
    }

    [[noreturn]] void throwFailure(const Outcome& outcome) const
    {
        const char* message = "Writing to {0} failed, stream state broken";
        switch (outcome.failedStep)
        {
        case Flush: message = "Failed flushing, not saving {0}: {1}"; break;
        case Sync: message = "Failed syncing, not saving {0}: {1}"; break;
        case Close: message = "Cannot close file, not saving {0}: {1}"; break;
        case Rename: message = "Failed renaming, not saving {0}: {1}"; break;
        default: break;
        }
        throw IOException(lang::Format(message, path, systemErrorText(outcome.error)));
    }

    std::string path;
    std::string temporaryPath;
    bool broken;
    bool closed;
    FILE* file;
};

AppDataOutputStream::AppDataOutputStream(const std::string& name, bool ownerOnly) : m_impl(new Impl(name, ownerOnly)) {}
AppDataOutputStream::~AppDataOutputStream() = default;

int32_t AppDataOutputStream::write(const void* source, int32_t count)
{
    Impl& impl = *m_impl;
    if (impl.closed)
        throw IOException(lang::Format("Writing to {0} failed, stream closed", impl.path, static_cast<double>(count)));
    if (impl.broken)
        throw IOException(lang::Format("Writing to {0} failed, stream state broken", impl.path, static_cast<double>(count)));
    if (count <= 0)
        return 0;
    const size_t written = std::fwrite(source, 1, static_cast<size_t>(count), impl.file);
    if (written == static_cast<size_t>(count))
        return count;
    if (std::ferror(impl.file))
    {
        impl.broken = true;
        throw IOException(lang::Format("Failed to write {1} bytes to {0}", impl.path, static_cast<double>(count)));
    }
    return 0;
}

std::string AppDataOutputStream::getName()
{
    return m_impl->path;
}

void AppDataOutputStream::close()
{
    Impl& impl = *m_impl;
    if (impl.closed)
        return;
    const Impl::Outcome outcome = impl.finish();
    if (outcome.failedStep != Impl::None)
        impl.throwFailure(outcome);
}

}
