#pragma once

#include "Quillon/source/io/OutputStream.h"

namespace io {

// Writes a file by its full path without ever leaving it half-written: the
// bytes go to a temporary file of its own beside it ("<path>.tmp." and a
// unique suffix, so that writers never share one), which replaces the file
// only on an explicit close after everything was written, flushed and synced.
// While the stream is open the old contents stay readable. After a failed
// write every write throws and the old file stays as it was.
class AtomicFileOutputStream : public OutputStream
{
public:
    class Impl;

    // Throws io::IOException. With `ownerOnly` the file is readable and
    // writable by the user alone.
    explicit AtomicFileOutputStream(const std::string& path, bool ownerOnly = false);
    // Without a successful close the file stays as it was: the temporary file
    // is discarded, so a write that stopped midway never replaces a good file.
    ~AtomicFileOutputStream() override;

    int32_t write(const void* source, int32_t count) override;
    std::string getName() override;

    // Publishes the file now; throws io::IOException when it was not put in
    // place (a failed write, flush, sync, close or rename), and the temporary
    // file is discarded.
    void close();

private:
    lang::Ptr<Impl> m_impl;
};

}
