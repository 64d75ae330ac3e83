#pragma once
// The target of a download's write function: each received chunk goes to the
// output stream and is counted. A chunk that cannot be written is logged
// ("Write failed: %s", tag "HttpDataWriter") and answered with fewer bytes
// than given, which makes the request cancel the transfer.

#include <cstdint>

#include "Quillon/source/io/OutputStream.h"

namespace svc {

class HttpDataWriter
{
public:
    explicit HttpDataWriter(const lang::Ptr<io::OutputStream>& stream);

    // The bytes taken: the length when all were written.
    unsigned long writeFunc(const char* data, unsigned long length);
    uint64_t getBytesWritten() const { return m_bytesWritten; }

private:
    lang::Ptr<io::OutputStream> m_stream;
    uint64_t m_bytesWritten;
};

}
