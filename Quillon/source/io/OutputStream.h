#pragma once
// Byte output streams. The base forwards to a wrapped stream.

#include <cstdint>
#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace io {

class OutputStream : public lang::Object
{
public:
    OutputStream() : m_forward(this) {}
    explicit OutputStream(const lang::Ptr<OutputStream>& wrapped) : m_wrapped(wrapped), m_forward(this) {}

    virtual int32_t write(const void* source, int32_t count);
    virtual std::string getName();

private:
    OutputStream* target() const { return m_forward == this ? m_wrapped.get() : nullptr; }

    lang::Ptr<OutputStream> m_wrapped;
    OutputStream* m_forward;
};

}
