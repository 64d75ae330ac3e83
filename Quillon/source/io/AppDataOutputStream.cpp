#include "Quillon/source/io/AppDataOutputStream.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/SystemError.h"
#include "Quillon/source/lang/Log.h"

namespace io {

namespace {

const char* const kTag = "AppDataOutputStream";

FILE* openTemporary(const std::string& path, bool ownerOnly)
{
    const mode_t mode = ownerOnly ? 0600 : 0666;
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (descriptor < 0)
        return nullptr;
    // A temporary file left by an earlier failed save keeps its old mode.
    if (ownerOnly && ::fchmod(descriptor, 0600) != 0)
    {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return nullptr;
    }
    FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr)
    {
        const int error = errno;
        ::close(descriptor);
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
        : path(constructPath(name)), temporaryPath(path + ".tmp"), broken(false), closed(false), file(nullptr)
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
            finish(true);
    }

    static std::string constructPath(const std::string& name) { return pathBelow(getAppDataPath(), name).getFullPath(); }

    // Flushes, syncs, closes and renames into place; reports the first failure
    // and, when `logFailures`, logs each one.
    Outcome finish(bool logFailures)
    {
        closed = true;
        Outcome outcome;
        if (broken)
        {
            std::fclose(file);
            outcome.failedStep = WriteFailed;
            return outcome;
        }
        auto fail = [&outcome, this](Step step, int error) {
            broken = true;
            if (outcome.failedStep == None)
                outcome = Outcome{step, error};
        };
        if (std::fflush(file) != 0)
        {
            const int error = errno;
            if (logFailures)
                lang::log::print(kTag, __FILE__, "~Impl", __LINE__, lang::log::Error, "Failed flushing, not saving %s: %s",
                                 path.c_str(), systemErrorText(error).c_str());
            fail(Flush, error);
        }
        if (::fsync(fileno(file)) != 0)
        {
            const int error = errno;
            if (logFailures)
                lang::log::print(kTag, __FILE__, "~Impl", __LINE__, lang::log::Error, "Failed syncing, not saving %s: %s",
                                 path.c_str(), systemErrorText(error).c_str());
            fail(Sync, error);
        }
        if (std::fclose(file) != 0)
        {
            const int error = errno;
            if (logFailures)
                lang::log::print(kTag, __FILE__, "~Impl", __LINE__, lang::log::Error,
                                 "Cannot close file, not saving %s: %s", path.c_str(), systemErrorText(error).c_str());
            fail(Close, error);
        }
        if (!broken && ::rename(temporaryPath.c_str(), path.c_str()) != 0)
        {
            const int error = errno;
            if (logFailures)
                lang::log::print(kTag, __FILE__, "~Impl", __LINE__, lang::log::Error, "Failed renaming, not saving %s: %s",
                                 path.c_str(), systemErrorText(error).c_str());
            fail(Rename, error);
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
    const Impl::Outcome outcome = impl.finish(false);
    if (outcome.failedStep != Impl::None)
        impl.throwFailure(outcome);
}

}
