#pragma once
// Byte input streams. The base forwards to a wrapped stream; the file, app-data
// and memory streams replace every operation. Streams belong to one thread at a
// time and report failures as io::IOException.

#include <cstdint>
#include <string>
#include <vector>

#include "Quillon/source/lang/Ptr.h"

namespace io {

class InputStream : public lang::Object
{
public:
    enum Origin : int32_t
    {
        FromStart = 0,
        FromCurrent = 1,
        FromEnd = 2,
    };

    InputStream() : m_forward(this) {}
    explicit InputStream(const lang::Ptr<InputStream>& wrapped) : m_wrapped(wrapped), m_forward(this) {}

    // Fewer bytes than asked only at the end of the data.
    virtual int32_t read(void* destination, int32_t count);
    virtual int32_t skip(int32_t count);
    virtual bool seek(int32_t offset, int32_t origin);
    // Bytes left, or a negative value when unknown.
    virtual int32_t available();
    // The path or the stream's name, for messages.
    virtual std::string getName();

private:
    InputStream* target() const { return m_forward == this ? m_wrapped.get() : nullptr; }

    lang::Ptr<InputStream> m_wrapped;
    InputStream* m_forward;
};

// All remaining bytes. A stream of unknown length is read in 1024-byte steps.
std::vector<uint8_t> readAll(InputStream& source);

}
